#!/usr/bin/env bash
# Installs what the tests need, builds everything, starts PostgreSQL, MariaDB and Firebird, the
# SMTP servers and the tax authority stand-in on 127.0.0.1 in temporary folders, runs every test
# and stops the servers again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh

# shellcheck source=scripts/dbservers.sh
source scripts/dbservers.sh start
trap dbservers_stop EXIT
# shellcheck source=scripts/netservers.sh
source scripts/netservers.sh start
trap 'netservers_stop; dbservers_stop' EXIT

export QT_QPA_PLATFORM=offscreen
# A crashing test ends at once instead of waiting for a debugger to print its stack.
export QTEST_DISABLE_STACK_DUMP=1
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
