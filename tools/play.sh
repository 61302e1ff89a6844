#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from its build folder
# (the game reads ./data/ and keeps ./.vesperstate in its working directory).
# Depends on: tools/setup.sh, bash.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
cd build
exec ./tumbletop
