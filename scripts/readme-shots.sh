#!/usr/bin/env bash
# Remakes the README's pictures in docs/ from the headless game: the first
# fixed deal a few moves in, the how-to page, the settings and the home
# screen, in portrait (720x1280) and landscape (1280x720).
# Usage: scripts/readme-shots.sh   (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${VELMORA_BUILD_DIR:-build}/app/velmora
docs=$PWD/docs

run() {  # run SCREEN, the script on standard input
  "$game" --headless --seed 1 --screen "$1" --script - >/dev/null
}

# The same few moves of the first deal in both shapes: a king, two pairs, and
# a card left selected.
moves='tap slot 21
wait 1.8
tap slot 22
tap slot 23
wait 1.8
drag slot 15 to slot 24
wait 1.8
tap slot 16
wait 0.3'

run 720x1280 <<SCRIPT
set FirstTime 0
wait 3.6
shot $docs/home-portrait.png
click PlayBtn
wait 2.4
$moves
shot $docs/table-portrait.png
click SettingsBtn
wait 0.6
shot $docs/settings-portrait.png
back
wait 0.6
click HowToBtn
wait 0.6
shot $docs/howto-portrait.png
SCRIPT

run 1280x720 <<SCRIPT
set FirstTime 0
orientation landscape-left
wait 3.6
shot $docs/home-landscape.png
click PlayBtn
wait 2.4
$moves
shot $docs/table-landscape.png
SCRIPT
echo "docs/: $(ls docs | tr '\n' ' ')"
