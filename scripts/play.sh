#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts it in a window.
# Any arguments go to the game (see: scripts/play.sh --help).
#   --web  instead builds the browser version and serves it on http://localhost:8080/
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/build.sh --game | tail -n 1)
if [ "${1:-}" = "--web" ]; then
  cmake --build "$build" --target velmora_web_icons >&2 ||
    { echo "play.sh: no browser build here (scripts/setup.sh installs clang-16 and its wasm32 libraries)" >&2; exit 1; }
  echo "Velmora is at http://localhost:8080/ (Ctrl+C ends it)"
  exec /usr/bin/python3 -m http.server 8080 --bind localhost --directory "$build/web/site"
fi
exec "$build/app/velmora" "$@"
