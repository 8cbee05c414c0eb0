#!/usr/bin/env bash
# Checks the C++ changed since BASE against .clang-format (changed lines only)
# and .clang-tidy (changed files, with the build's compile commands).
# Usage: scripts/check-style.sh [--tidy] [BASE]
#   BASE defaults to where this branch left main, or the last commit when on main.
#   --tidy also runs clang-tidy, with the compile commands of $VELMORA_BUILD_DIR (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 0

tidy=0
base=""
for arg in "$@"; do
  case "$arg" in
    --tidy) tidy=1 ;;
    *) base=$arg ;;
  esac
done
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
    base=$(git merge-base HEAD main)
  elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
  else
    exit 0
  fi
fi

mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
[ ${#changed[@]} -gt 0 ] || exit 0

status=0
format=$(git clang-format --diff --extensions cpp,h "$base" -- "${changed[@]}" 2>&1 || true)
case "$format" in
  *"no modified files"*|*"did not modify"*|"") ;;
  *)
    echo "$format" >&2
    echo "check-style: the changed lines above are not formatted; run: git clang-format $base" >&2
    status=1 ;;
esac

if [ "$tidy" = 1 ]; then
  sources=()
  for f in "${changed[@]}"; do
    case "$f" in *.cpp) [ -f "$f" ] && sources+=("$f") ;; esac
  done
  if [ ${#sources[@]} -gt 0 ]; then
    if ! run-clang-tidy -p "${VELMORA_BUILD_DIR:-build}" -j"$(nproc)" -quiet "${sources[@]}" >/tmp/check-style-tidy.$$ 2>&1; then
      grep -E "(error|warning):" /tmp/check-style-tidy.$$ >&2 || cat /tmp/check-style-tidy.$$ >&2
      echo "check-style: clang-tidy found the faults above" >&2
      status=1
    fi
    rm -f /tmp/check-style-tidy.$$
  fi
fi
exit $status
