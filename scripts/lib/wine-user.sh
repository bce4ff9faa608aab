# Sourced by the Windows checks. Root under Wine may write every folder, so a
# check that needs a folder the program cannot write runs Wine as the
# unprivileged user 65534 (when this is root), with a home and a Wine prefix
# of its own.

# Makes the home and the prefix, gives them to that user, and sets
# wine_user: the command words that run what follows as that user in that
# environment, e.g. timeout 60 "${wine_user[@]}" "$wine" wineboot --init.
wine_user_init() {
  local home="$1" prefix="$2"
  mkdir -p "$home" "$prefix"
  wine_user=(env HOME="$home" WINEPREFIX="$prefix" WINEDEBUG=-all)
  if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || {
      echo "wine-user: setpriv not found (util-linux)" >&2
      return 1
    }
    chown -R 65534:65534 "$home" "$prefix"
    wine_user=(setpriv --reuid=65534 --regid=65534 --clear-groups
      "${wine_user[@]}")
  fi
}
