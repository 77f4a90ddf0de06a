#!/bin/bash
# Installs the Debian 12 packages Vokabro needs to build, test and run.
# Does nothing when everything is already there.
set -euo pipefail
PKGS=(
  g++ cmake ninja-build pkg-config make
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev
  libsqlcipher-dev libsdl2-dev libmpg123-dev libsndfile1-dev libsoundtouch-dev libmp3lame-dev
  libfreexl-dev libquazip1-qt6-dev libespeak-ng-dev
  fonts-wqy-microhei fonts-dejavu-core
  espeak-ng sox lame mpg123 python3-openpyxl
  qt6-translations-l10n
  xvfb xauth imagemagick
  mate-backgrounds plasma-workspace-wallpapers tango-icon-theme
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
