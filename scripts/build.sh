#!/usr/bin/env bash
# Configures and builds in build/ (BUILD_DIR): everything, or only the targets named
# (scripts/run.sh builds only the program).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
# The compiler cache (used when installed, see CMakeLists.txt) also serves a checkout in another
# folder, as CI makes a fresh one each time: paths relative to the checkout, the working folder
# left out of the hash, headers judged by their content rather than their new time stamps.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j "$jobs" "${targets[@]}"
