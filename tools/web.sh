#!/usr/bin/env bash
# Builds Tumbletop for the browser into build-web/site/ (index.html, tumbletop.js,
# tumbletop.wasm, tumbletop.data): a folder any static web server can serve. Installs the
# Debian packages it needs when missing, builds the native data generator and the game's data
# (build-web-native/), then the WebAssembly build (build-web/).
#   bash tools/web.sh                  install what is missing, then build
#   bash tools/web.sh --build-only     build without looking at the packages (for tests)
#   bash tools/web.sh --serve [PORT]   build when there is no site yet, then serve it on
#                                      127.0.0.1 (port 8080 by default) until interrupted
# A data folder already made by a native build can be named in TT_WEB_DATA_DIR (test.sh hands
# over build/data) instead of building the generator again.
# Depends on: bash, dpkg/apt-get (sudo when not root), CMake, Debian's emscripten and
# node-acorn (its JavaScript optimizer finds acorn through NODE_PATH), python3 (the server).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=build
port=8080
case "${1:-}" in
  --build-only) mode=build-only ;;
  --serve) mode=serve; port=${2:-8080} ;;
  "") ;;
  *) echo "usage: bash tools/web.sh [--build-only | --serve [PORT]]" >&2; exit 2 ;;
esac

# The browser build's compiler and its optimizer's parser, the browser the tests drive and
# their DevTools client, and what the native data generator needs.
PACKAGES=(emscripten node-acorn chromium python3-websocket
          build-essential cmake pkg-config libstb-dev libvorbis-dev zlib1g-dev python3)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  local jobs
  jobs=$(nproc)
  # The data: generated natively (the generator writes PNG, WAV and Ogg files with the system's
  # encoders), then packed into the web build's data package.
  local data=${TT_WEB_DATA_DIR:-}
  if [ -z "$data" ]; then
    cmake -S . -B build-web-native -DTT_DATA_ONLY=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-web-native --target tt_data -j "$jobs"
    data="$root/build-web-native/data"
  fi
  # Debian's emscripten runs its optimizer under the system's node, which finds Debian's acorn
  # only in /usr/share/nodejs.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DTT_WEB_DATA_DIR="$(cd "$data" && pwd)" >/dev/null
  cmake --build build-web -j "$jobs"
  echo "Site: $root/build-web/site/ ($(ls build-web/site | tr '\n' ' '))"
}

serve() {
  [ -f build-web/site/index.html ] || build
  echo "Serving build-web/site at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
}

case "$mode" in
  build) install_missing; build ;;
  build-only) build ;;
  serve) install_missing; serve ;;
esac
