#!/usr/bin/env bash
# Installs what the program needs, builds the program (not the tests and benchmarks) and starts
# it. Without settings it opens on its embedded default: a SQLite database in ~/.tallowbridge.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh tallowbridge
exec "${BUILD_DIR:-build}/bin/tallowbridge" "$@"
