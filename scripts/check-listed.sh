#!/usr/bin/env bash
# Fails when a C++ source of the tree is named in no CMakeLists.txt of its
# folder or a folder above it: the sources are listed, so a new file that is
# not would silently go unbuilt (and a new test unrun).
set -euo pipefail
cd "$(dirname "$0")/.."
# Outside a git checkout (an unpacked archive) there is no list of sources to check.
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 0

unlisted=()
while IFS= read -r file; do
  dir=$(dirname "$file")
  listed=0
  while :; do
    if [ -f "$dir/CMakeLists.txt" ]; then
      rel=${file#"$dir/"}
      [ "$dir" = . ] && rel=$file
      if grep -qFw -- "$rel" "$dir/CMakeLists.txt"; then listed=1; break; fi
    fi
    [ "$dir" = . ] && break
    dir=$(dirname "$dir")
  done
  [ "$listed" = 1 ] || unlisted+=("$file")
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp')

if [ ${#unlisted[@]} -gt 0 ]; then
  echo "check-listed: these sources are in no CMakeLists.txt (list them beside the others):" >&2
  printf '  %s\n' "${unlisted[@]}" >&2
  exit 1
fi
