#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Horalyn needs.
# Skips apt entirely when everything is already present, so repeated runs are fast.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools libxss-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-qpa-plugins
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libsqlite3-dev sqlite3 libsqlitecpp-dev libxxhash-dev
  libsimpleini-dev
  libmstch-dev libboost-dev
  libxlsxwriter-dev
  libminizip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-openpyxl python3-docx poppler-utils libreoffice-calc-nogui libreoffice-writer-nogui
  xvfb xauth imagemagick fonts-dejavu-core openbox xdotool
  desktop-file-utils
  help2man
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
