#!/bin/sh
# Makes the Debian package of a build, installs it into this machine with dpkg -i, plays a level
# scenario with the installed program from another working folder, and removes the package again.
#   install_test.sh BUILD_DIR SCENARIO
# Needs root (dpkg -i); exits 77 (skipped) without it, or when a hexpop package is already
# installed, which this test must not replace.
set -eu
build=$(cd "$1" && pwd)
scenario=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

if [ "$(id -u)" -ne 0 ]; then echo "skipped: dpkg -i needs root"; exit 77; fi
if dpkg-query -W -f='${Status}' hexpop 2>/dev/null | grep -q "install ok installed"; then
  echo "skipped: a hexpop package is already installed here"; exit 77
fi

work=$(mktemp -d /tmp/hexpop-install-XXXXXX)
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then dpkg -r hexpop > "$work/remove.log" 2>&1 || cat "$work/remove.log"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Another dpkg run (a parallel test, an upgrade) holds the lock for a while: wait for it.
dpkg_retry() {
  i=0
  until dpkg "$@" > "$work/dpkg.log" 2>&1; do
    i=$((i + 1))
    if [ $i -ge 30 ] || ! grep -q "lock" "$work/dpkg.log"; then cat "$work/dpkg.log"; return 1; fi
    sleep 2
  done
}

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/pkg/hexpop_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image libsdl2-mixer libsdl2-ttf libsqlite3-0; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done
dpkg-deb -c "$deb" > "$work/contents"
for f in ./usr/bin/hexpop ./usr/share/hexpop/res/strings/strings_EN.plist ./usr/share/hexpop/res/config/level1.json \
         ./usr/share/applications/hexpop.desktop ./usr/share/icons/hicolor/256x256/apps/hexpop.png \
         ./usr/share/icons/hicolor/48x48/apps/hexpop.png; do
  grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done
if command -v desktop-file-validate > /dev/null; then
  dpkg-deb -x "$deb" "$work/root"
  desktop-file-validate "$work/root/usr/share/applications/hexpop.desktop" || fail "desktop entry"
fi

dpkg_retry -i "$deb" || fail "dpkg -i"
installed=1
[ -x /usr/bin/hexpop ] || fail "no /usr/bin/hexpop after dpkg -i"

# From a working folder with no assets in it: the program finds /usr/share/hexpop by itself.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
/usr/bin/hexpop --offscreen --level 1 --scenario "$scenario" --out "$work/out" > "$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed program failed"; }
ls "$work"/out/*.png > /dev/null 2>&1 || { cat "$work/run.log"; fail "no screenshots"; }
if grep -E "not found in the search paths|cannot (open|load)" "$work/run.log"; then fail "missing assets"; fi
echo "played: $(ls "$work"/out/*.png | wc -l) screenshots from /usr/bin/hexpop"
cd /

dpkg_retry -r hexpop || fail "dpkg -r"
installed=0
[ ! -e /usr/bin/hexpop ] && [ ! -e /usr/share/hexpop ] || fail "files left after dpkg -r"
echo "removed"
