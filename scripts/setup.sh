#!/usr/bin/env bash
# Installs what building, running and testing Velmora needs on Debian 12,
# skipping the packages that are already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config clang-format clang-tidy
  libsdl2-dev libsdl2-ttf-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  zlib1g-dev nlohmann-json3-dev libspng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xauth xdotool x11-apps x11-utils
  help2man desktop-file-utils appstream dpkg-dev fakeroot file
  libsqlite3-dev libdbus-1-dev dbus python3-dbus python3-gi
  clang-16 lld-16 libc++-16-dev-wasm32 libc++abi-16-dev-wasm32 libclang-rt-16-dev-wasm32 wasi-libc
  chromium python3-websocket woff2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
