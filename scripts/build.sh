#!/usr/bin/env bash
# Configures and builds Velmora. Usage: scripts/build.sh [--sanitize] [--game]
#   --sanitize  a clang build with AddressSanitizer and UndefinedBehaviorSanitizer
#   --game      build only the game, not the tests and benchmarks
# The build goes to build/ (build-asan/ with --sanitize), or $VELMORA_BUILD_DIR.
# In CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
targets=()
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    --game) targets=(--target velmora) ;;
    *) echo "build.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

scripts/setup.sh >&2
scripts/check-listed.sh
werror=OFF
[ "${CI:-}" = true ] && werror=ON
if [ "$sanitize" = 1 ]; then
  build=${VELMORA_BUILD_DIR:-build-asan}
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$werror >&2
else
  build=${VELMORA_BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$werror >&2
fi
cmake --build "$build" "${targets[@]}" >&2
echo "$build"
