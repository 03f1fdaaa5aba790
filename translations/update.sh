#!/usr/bin/env bash
# Collects new and changed texts of the sources into tallowbridge_hu.ts (or the .ts file named as
# the only argument); translations already made there are kept. Translate the new ones in Qt
# Linguist (linguist translations/tallowbridge_hu.ts); the build turns the .ts into the .qm that
# the program loads (lrelease).
set -euo pipefail
ts=$(realpath "${1:-$(dirname "$0")/tallowbridge_hu.ts}")
cd "$(dirname "$0")/.."
"${LUPDATE:-/usr/lib/qt6/bin/lupdate}" ${LUPDATE_FLAGS:-} -no-obsolete -locations none -I src \
  src/TB src/KM src/VX src/audit2013 src/smtp forms src/main.cpp -ts "$ts"
