#!/usr/bin/env bash
# Checks that every C++ source of the tree follows .clang-format; names each file that does
# not. With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.h')
else
  files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
echo "$files" | xargs -r -P "$(nproc)" -n 40 clang-format --style=file "${mode[@]}"
