#!/usr/bin/env bash
# Configures and builds into build/ (or $VELK_BUILD_DIR). Arguments: target names and
# options for the build tool (-j4), e.g. scripts/build.sh -j4 kestrune velk_text_tests
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${VELK_BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
args=()
for a in "$@"; do
  case "$a" in
    -*) args+=("$a") ;;
    *) args+=(--target "$a") ;;
  esac
done
cmake --build "$BUILD_DIR" "${args[@]}"
