#!/usr/bin/env bash
# Installs what the program needs to build and run; with "test", also the database servers and
# tools the tests use. Idempotent: apt-get skips what is already there.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

PKGS=(build-essential cmake ninja-build ccache lld pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools
      qt6-l10n-tools qt6-translations-l10n libgl-dev
      libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-mysql libqt6sql6-ibase
      qt6-qpa-plugins sqlite3 libssl-dev libxml2-dev tzdata
      fonts-urw-base35 fonts-liberation2)
if [ "${1:-}" = "test" ]; then
  PKGS+=(postgresql mariadb-server firebird3.0-server firebird3.0-utils
         libxml2-utils poppler-utils python3 xvfb clang-format
         openssl python3-aiosmtpd python3-lxml python3-cryptography)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
