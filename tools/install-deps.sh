#!/bin/bash
# Installs the Debian 12 packages Vokabro needs to build, test and build its content,
# and nothing else. Only the missing ones are installed; with everything there,
# apt-get is not run at all.
set -euo pipefail
PKGS=(
  # build
  g++ cmake ninja-build pkg-config make clang-format ccache
  qt6-base-dev qt6-base-dev-tools libfontconfig-dev
  libsqlcipher-dev libsdl2-dev libmpg123-dev libsndfile1-dev libsoundtouch-dev libmp3lame-dev
  # spreadsheet import (.xls through FreeXL, .xlsx through QuaZip; openpyxl, XlsxWriter and
  # xlwt write the test workbooks); clang and its runtime (libFuzzer, the sanitizers) build
  # the readers' fuzz targets that CI runs (tools/fuzz-ci.sh)
  libfreexl-dev libquazip1-qt6-dev python3-openpyxl python3-xlsxwriter python3-xlwt
  clang libclang-rt-dev
  # user entries voiced on the spot
  libespeak-ng-dev
  # the daily review's statistics charts
  qt6-charts-dev libqt6opengl6-dev
  # the similarity score of a pronunciation attempt (MFCC, pitch)
  libaubio-dev
  # fonts the windows and the screenshots use; Qt's Chinese texts of standard buttons and dialogs
  fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n
  # content builder: the voices, the Hanzi readings (Unihan, read through libbz2), and the
  # pictures and icons it scales into Resource.dat
  espeak-ng unicode-data libbz2-dev
  mate-backgrounds plasma-workspace-wallpapers tango-icon-theme
  # tests and benchmarks: the lame command line as a reference encoder, an X server for
  # bench/run.sh and screenshots, the icon renderer and the metainfo check of the install
  lame xvfb xauth librsvg2-bin appstream
  # the Debian package (make deb): dpkg-shlibdeps, file and strip for CPack, lintian to
  # check it, man to check the manual page
  dpkg-dev file binutils lintian man-db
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
