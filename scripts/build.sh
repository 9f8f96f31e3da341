#!/usr/bin/env bash
# Configures and builds into build/ (or $VELK_BUILD_DIR). Arguments: target names and
# options for the build tool (-j4), e.g. scripts/build.sh -j4 kestrune velk_text_tests
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${VELK_BUILD_DIR:-build}
# This is the build CI runs: a warning fails it. A build folder configured without that
# (a developer's own) is switched over.
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELK_WARNINGS_AS_ERRORS=ON >/dev/null
elif ! grep -q '^VELK_WARNINGS_AS_ERRORS:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt"; then
  cmake -DVELK_WARNINGS_AS_ERRORS=ON "$BUILD_DIR" >/dev/null
fi
args=()
for a in "$@"; do
  case "$a" in
    -*) args+=("$a") ;;
    *) args+=(--target "$a") ;;
  esac
done
cmake --build "$BUILD_DIR" "${args[@]}"
