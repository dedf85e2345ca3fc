#!/usr/bin/env bash
# Installs what Almarin needs to build, run and test on Debian 12, then configures and builds it.
# Usage: tools/setup.sh [build-dir]   (as root, or through sudo)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev
  libshp-dev shapelib python3-dbf
  libreoffice-calc libreoffice-base-drivers
  xdg-utils
  xvfb xauth openbox imagemagick xdotool
  fonts-dejavu-core
  fonts-liberation2 poppler-utils
  cups printer-driver-cups-pdf cups-client
  qt6-translations-l10n
  faketime
  desktop-file-utils appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
build=${1:-"$here/build"}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
