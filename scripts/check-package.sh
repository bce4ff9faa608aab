#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, desktop-file-validate and
# appstreamcli, installs it on this machine, tries the installed programs as
# a user would, and removes it again. Fails on the first error; the checkers'
# own output is always printed.
#
#   scripts/check-package.sh
#
# The installed window is started under Xvfb with a window manager (openbox)
# as an unprivileged user (uid 65534; the superuser could write /usr/bin)
# whose settings folder is a fresh $XDG_CONFIG_HOME, started in a folder that
# user may enter (the checkout may be out of its reach); it is closed with Esc,
# and its size must then be in $XDG_CONFIG_HOME/sumora/sumora_setting.ini.
#
# Needs root (apt-get, setpriv) and the tools of
# scripts/install-deps.sh --package.
set -euo pipefail

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
user_id=65534

fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}
step() { echo "== check-package: $*"; }

[[ $(id -u) -eq 0 ]] || fail "needs root (apt-get install, setpriv)"

work="$(mktemp -d /tmp/sumora-check-package.XXXXXX)"
chmod 755 "$work"
installed=false
xvfb_pid=""
openbox_pid=""
cleanup() {
  local status=$?
  [[ -z "$openbox_pid" ]] || kill "$openbox_pid" 2>/dev/null || true
  [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
  if $installed; then
    apt-get remove --purge -y -qq sumora >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# 1. Build.
step "building the package"
bash "$source_dir/scripts/build-package.sh"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
  "${SUMORA_PACKAGE_BUILD:-$source_dir/build/package}/CMakeCache.txt")"
deb="$source_dir/build/sumora_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "$deb was not built"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] ||
  fail "$deb is not version $version"


# 2. The checkers, on the package and on the files it holds.
step "lintian $(basename "$deb")"
# lintian warns that it runs as root; that is not about the package.
lintian_status=0
lintian --fail-on error --info --pedantic "$deb" >"$work/lintian.txt" 2>&1 ||
  lintian_status=$?
grep -v '^running with root privileges is not recommended!$' \
  "$work/lintian.txt" || true
echo "(lintian --info --pedantic: exit status $lintian_status)"
((lintian_status == 0)) || fail "lintian reports errors"

dpkg-deb -x "$deb" "$work/contents"
desktop="$work/contents/usr/share/applications/sumora.desktop"
metainfo=("$work"/contents/usr/share/metainfo/*.metainfo.xml)
step "desktop-file-validate ${desktop#"$work/contents"}"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
step "appstreamcli validate --no-net ${metainfo[0]#"$work/contents"}"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"

for file in /usr/bin/sumora /usr/bin/sumora-calc \
  /usr/share/man/man1/sumora.1.gz /usr/share/man/man1/sumora-calc.1.gz \
  /usr/share/icons/hicolor/scalable/apps/sumora.svg \
  /usr/share/icons/hicolor/16x16/apps/sumora.png \
  /usr/share/icons/hicolor/256x256/apps/sumora.png; do
  [[ -f "$work/contents$file" ]] || fail "the package lacks $file"
done
[[ -n "$(dpkg-deb -f "$deb" Depends)" ]] || fail "the package has no Depends"
for part in fdlibm fast_float fmt; do
  grep -q "^Files: third_party/$part/" \
    "$work/contents/usr/share/doc/sumora/copyright" ||
    fail "the copyright file does not list $part"
done

# 3. Install it.
step "apt-get install $(basename "$deb")"
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get install"
}
dpkg-query -W -f='${Status} ${Version}\n' sumora

# 4. The filter and the version.
step "/usr/bin/sumora-calc"
printf '1+2\nlunch 35.5 + drinks 12\n2*(3+4\n1/3\n' >"$work/lines.txt"
printf '1+2=3\n35.5+12=47.5\n2*(3+4)=14\n1/3=0.3333333333333\n' \
  >"$work/expected.txt"
/usr/bin/sumora-calc "$work/lines.txt" >"$work/out.txt" ||
  fail "sumora-calc exited with $?"
diff -u "$work/expected.txt" "$work/out.txt" || fail "sumora-calc's output"
printf 'sqrt(16)+2^3\n' | /usr/bin/sumora-calc --scientific --decimals 1 \
  >"$work/out.txt"
[[ "$(cat "$work/out.txt")" == "sqrt(16)+2^3=12.0" ]] ||
  fail "sumora-calc --scientific: $(cat "$work/out.txt")"

step "/usr/bin/sumora --version"
version_line="$(/usr/bin/sumora --version)"
echo "$version_line"
[[ "$version_line" == "sumora $version" ]] || fail "sumora --version"

# 5. The window, as a user, under Xvfb and openbox.
step "/usr/bin/sumora under Xvfb and openbox, as uid $user_id"
# Xvfb picks a free display number itself and writes it once it is ready;
# other X servers may come and go on this machine meanwhile.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || {
  cat "$work/xvfb.log" >&2
  fail "Xvfb did not start"
}
display=":$(head -1 "$work/display")"
export DISPLAY="$display"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
# A window mapped while the window manager is still starting can stay
# unmapped: wait until it manages the screen (it names the desktops).
for _ in $(seq 100); do
  xdotool get_desktop >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool get_desktop >/dev/null 2>&1 || fail "openbox did not start"

home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
chown -R "$user_id:$user_id" "$home"
config="$home/config"  # missing: the program makes it
setpriv --reuid="$user_id" --regid="$user_id" --clear-groups \
  env -i -C "$work" PATH=/usr/bin:/bin DISPLAY="$display" HOME="$home" \
  XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$home/runtime" \
  /usr/bin/sumora >"$work/sumora.log" 2>&1 &
sumora_pid=$!

window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^Sumora$' 2>/dev/null |
    head -1 || true)"
  [[ -n "$window" ]] && break
  kill -0 "$sumora_pid" 2>/dev/null || break
  sleep 0.2
done
[[ -n "$window" ]] || {
  cat "$work/sumora.log" >&2
  xdotool search --name 'Sumora' >&2 || true
  fail "the window did not appear within a minute"
}
sleep 1  # the window manager's frame, the first layout
xdotool windowactivate --sync "$window" key Escape
for _ in $(seq 50); do
  kill -0 "$sumora_pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$sumora_pid" 2>/dev/null; then
  kill "$sumora_pid"
  fail "the window did not close on Esc"
fi
wait "$sumora_pid" || {
  cat "$work/sumora.log" >&2
  fail "sumora exited with status $?"
}
settings="$config/sumora/sumora_setting.ini"
[[ -f "$settings" ]] || {
  ls -lR "$home" >&2
  fail "no settings file in \$XDG_CONFIG_HOME/sumora/"
}
echo "$settings:"
cat "$settings"
echo
grep -Eq '^hieght=[0-9]+' "$settings" && grep -Eq '^width=[0-9]+' "$settings" ||
  fail "the settings file holds no size"
[[ ! -e /usr/bin/sumora_setting.ini ]] ||
  fail "a settings file was written to /usr/bin"

# 6. Remove it.
step "apt-get remove sumora"
DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq sumora \
  >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get remove"
}
installed=false
[[ ! -e /usr/bin/sumora && ! -e /usr/bin/sumora-calc ]] ||
  fail "the programs are still there after removal"

echo "check-package: OK: $(basename "$deb") builds, is lintian-clean," \
  "installs, runs and keeps its size in \$XDG_CONFIG_HOME/sumora/, and" \
  "is removed"
