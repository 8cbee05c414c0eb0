#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test.
# Usage: scripts/test.sh [--sanitize]
# The plain run also checks the C++ changed since main (or, on main, in the
# last commit) against .clang-format and .clang-tidy: scripts/check-style.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/build.sh "$@" | tail -n 1)
style=""
if [ $# -eq 0 ]; then
  # Beside the tests, so the check adds little to the run's time.
  VELMORA_BUILD_DIR=$build scripts/check-style.sh --tidy &
  style=$!
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?
if [ -n "$style" ]; then
  wait "$style" || status=1
fi
exit $status
