#!/usr/bin/env bash
# Every row of the server's speed table for two builds of kestrune side by side, in one run on
# the same machine (bench/bench_side_by_side.cpp): "before", the kestrune of a git revision
# (64daea4 unless given: the server as it was when the table was drawn up), and "after", the
# kestrune of this tree. The load average is printed before and after the run.
#
#   scripts/bench-side-by-side.sh                          # 64daea4 against this tree
#   scripts/bench-side-by-side.sh main~5 --rounds=5 --seconds=10
#   scripts/bench-side-by-side.sh 64daea4 --benchmark_filter=GoodsList
#
# The before build is made in a worktree of its own, detached at the revision: $VELK_BEFORE_TREE,
# by default "before" beside this tree. It is configured as scripts/build.sh configures this
# tree (RelWithDebInfo, Ninja, warnings as errors; ccache when installed) and only its kestrune
# is built: a cold build takes minutes. This tree's kestrune and the bench are built in
# $VELK_BUILD_DIR (build/). Builds run -j$VELK_JOBS (3).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
revision=64daea4
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  revision=$1
  shift
fi
build_dir=${VELK_BUILD_DIR:-build}
before_tree=${VELK_BEFORE_TREE:-$(dirname "$top")/before}
jobs=${VELK_JOBS:-3}

configure() {  # source folder, build folder
  [ -f "$2/build.ninja" ] && return
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELK_WARNINGS_AS_ERRORS=ON "${launcher[@]}" \
    >/dev/null
}

commit=$(git rev-parse --verify "$revision^{commit}")
if [ -e "$before_tree/.git" ]; then
  git -C "$before_tree" checkout --quiet --detach "$commit"
else
  git worktree add --detach "$before_tree" "$commit"
fi
configure "$before_tree" "$before_tree/build"
cmake --build "$before_tree/build" -j"$jobs" --target kestrune
configure . "$build_dir"
cmake --build "$build_dir" -j"$jobs" --target kestrune bench_side_by_side
after_build=$(cd "$build_dir" && pwd)

echo "before: $(git -C "$before_tree" log -1 --format='%h %s' | cut -c1-100)"
echo "after:  $(git log -1 --format='%h %s' | cut -c1-100)"
uptime
status=0
"$after_build/bench/bench_side_by_side" --kestrune_before="$before_tree/build/server/app/kestrune" \
  --kestrune="$after_build/server/app/kestrune" "$@" || status=$?
uptime
exit "$status"
