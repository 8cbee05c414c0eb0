#!/usr/bin/env bash
# Configures and builds Velmora. Usage: scripts/build.sh [--sanitize]
#   --sanitize  a clang build with AddressSanitizer and UndefinedBehaviorSanitizer
# The build goes to build/ (build-asan/ with --sanitize), or $VELMORA_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "build.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

scripts/setup.sh >&2
if [ "$sanitize" = 1 ]; then
  build=${VELMORA_BUILD_DIR:-build-asan}
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >&2
else
  build=${VELMORA_BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build" >&2
echo "$build"
