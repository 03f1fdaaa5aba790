#!/usr/bin/env bash
# Installs what the program needs, builds the program (not the tests and benchmarks) and starts
# it. The first start asks for the database with SQLite in ~/.tallowbridge proposed (README, "The
# first start").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh tallowbridge
exec "${BUILD_DIR:-build}/bin/tallowbridge" "$@"
