#!/usr/bin/env bash
# Installs the Debian packages Tumbletop needs (only those missing) and builds one
# build folder. Used by play.sh and test.sh; safe to run again.
# Depends on: bash, dpkg/apt-get (sudo when not root), CMake.
#   tools/setup.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake pkg-config
          libglfw3-dev libgl-dev libopenal-dev libopenal1 libstb-dev libvorbis-dev zlib1g-dev
          libgtest-dev libbenchmark-dev
          libx11-dev xvfb xauth xdotool x11-utils imagemagick python3
          clang libclang-rt-14-dev
          dpkg-dev file desktop-file-utils appstream lintian)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

build=${1:-build}
shift || true
cmake -S . -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
