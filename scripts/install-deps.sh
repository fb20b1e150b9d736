#!/usr/bin/env bash
# Installs the Debian 12 packages Plinkwhirl needs to build, run and test.
# Installs only what is missing, so a second run is quick.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libtweeny-dev libspdlog-dev libfmt-dev
  librsvg2-dev libcairo2-dev libstb-dev nlohmann-json3-dev libcli11-dev
  libimgui-dev libsqlite3-dev libfontconfig-dev libfribidi-dev libicu-dev libpng-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  xdg-utils  # xdg-open opens the settings' links
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  xvfb xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
