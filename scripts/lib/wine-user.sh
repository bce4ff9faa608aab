# Sourced by the Windows checks. Root under Wine may write every folder, so a
# check that needs a folder the program cannot write runs Wine as the
# unprivileged user 65534 (when this is root), with a home and a Wine prefix
# of its own in a scratch folder of its own.
#
# That user may be unable to reach the checkout at all (a clone in root's
# home, or in any folder of mode 700): everything it runs or reads is copied
# into the scratch folder first (wine_user_copy), and its commands start
# there, never in the caller's folder.

# Makes the scratch folder SCRATCH (which must not be inside the checkout:
# take a fresh mktemp -d) with home/ and prefix/ in it, gives them to that
# user, and sets
#   wine_user          the command words that run what follows as that user,
#                      from SCRATCH, in that environment, e.g.
#                      timeout 60 "${wine_user[@]}" "$wine" wineboot --init
#   wine_user_scratch  SCRATCH
wine_user_init() {
  wine_user_scratch="$1"
  mkdir -p "$wine_user_scratch/home" "$wine_user_scratch/prefix"
  # Everyone may pass through and read; only the owner writes.
  chmod 755 "$wine_user_scratch"
  wine_user=(env -C "$wine_user_scratch" HOME="$wine_user_scratch/home"
    WINEPREFIX="$wine_user_scratch/prefix" WINEDEBUG=-all)
  if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || {
      echo "wine-user: setpriv not found (util-linux)" >&2
      return 1
    }
    chown -R 65534:65534 "$wine_user_scratch/home" \
      "$wine_user_scratch/prefix"
    wine_user=(setpriv --reuid=65534 --regid=65534 --clear-groups
      "${wine_user[@]}")
  fi
}

# wine_user_copy FILE FOLDER: copies FILE into FOLDER (made when missing,
# relative to the scratch folder unless absolute) where that user may read
# and run it, and prints the copy's path.
wine_user_copy() {
  local file="$1" folder="$2"
  [[ "$folder" == /* ]] || folder="$wine_user_scratch/$folder"
  mkdir -p "$folder"
  chmod 755 "$folder"
  cp "$file" "$folder/" || return 1
  chmod a+r "$folder/$(basename "$file")"
  [[ -x "$file" ]] && chmod a+x "$folder/$(basename "$file")"
  echo "$folder/$(basename "$file")"
}
