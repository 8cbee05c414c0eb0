#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it in a window.
# Any arguments go to the game (see: scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/build.sh --game | tail -n 1)
exec "$build/app/velmora" "$@"
