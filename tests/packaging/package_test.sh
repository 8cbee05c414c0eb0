#!/usr/bin/env bash
# Installs the build as `cmake --install` would on a desktop, checks what it
# put there with the freedesktop validators, then makes the Debian package,
# installs it with dpkg into an empty root and starts the installed game
# headless. Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
id=example.velmora.Velmora
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- cmake --install ---
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
usr="$work/stage/usr"
[ -x "$usr/bin/velmora" ] || fail "no binary installed"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  file -b "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "$png: $(file -b "$png")"
done
svg="$usr/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "the scalable icon is not an SVG document"
grep -q '<path d="M' "$svg" || fail "the scalable icon draws nothing"
man="$usr/share/man/man6/velmora.6"
grep -q 'headless' "$man" || fail "the man page lacks the options of --help"
grep -q '^\.TH VELMORA "6"' "$man" || fail "the man page has no title line"

desktop="$usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q "^Icon=$id$" "$desktop" || fail "the desktop entry names another icon"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
[ "$(grep -c '<caption>' "$metainfo")" -eq "$(grep -cE '<screenshot( |>)' "$metainfo")" ] || fail "a screenshot without a caption"

# --- the Debian package ---
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >/dev/null
deb=$(ls "$work"/pkg/velmora_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
# Each shared library the binary names comes from a package it depends on.
grep -q fonts-dejavu-core <<<"$depends" || fail "the package does not depend on the font: $depends"
for soname in $(objdump -p "$usr/bin/velmora" | awk '$1 == "NEEDED" {print $2}'); do
  path=$(ldd "$usr/bin/velmora" | awk -v s="$soname" '$1 == s {print $3}')
  [ -n "$path" ] || fail "the binary needs $soname, which is not found"
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [ -n "$owner" ] || continue  # the loader's own file
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -Fxq "$owner" ||
    fail "the binary needs $soname of $owner, not in: $depends"
done
# Every dependency is one this Debian release has (no download: only resolved).
apt-get install -s "$deb" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt" >&2; fail "apt cannot resolve the package"; }

# An empty root with its own dpkg database: nothing is there but the package.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-not-root --force-depends --log=/dev/null -i "$deb" >"$work/dpkg.txt" 2>&1 ||
  { cat "$work/dpkg.txt" >&2; fail "dpkg -i"; }
dpkg --root="$root" -s velmora | grep -q '^Status: install ok installed' || fail "dpkg does not list the package"
for f in usr/bin/velmora usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/512x512/apps/$id.png; do
  [ -e "$root/$f" ] || fail "the package does not install $f"
done
# The menu starts the program the entry names.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$id.desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "the entry's Exec= ($exec_name) is not installed"

"$root/usr/bin/velmora" --version | grep -q '^velmora ' || fail "the installed binary has no version"
printf 'set FirstTime 0\nwait 3.6\nclick PlayBtn\nwait 2.5\ndump\n' >"$work/play.txt"
"$root/usr/bin/velmora" --headless --seed 0 --script "$work/play.txt" >"$work/dump.txt" ||
  fail "the installed binary did not play"
grep -q "\"GamePanel\": *true" "$work/dump.txt" || fail "the installed game did not reach the table: $(head -c 300 "$work/dump.txt")"
echo "installed, validated, packaged and started"
