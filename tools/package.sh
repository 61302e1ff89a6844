#!/usr/bin/env bash
# Builds the Debian package of the game from the normal build: installs what is missing, brings
# build/ up to date and runs CPack, which leaves build/tumbletop_<version>_<arch>.deb.
# Depends on: tools/setup.sh, CPack (cmake), dpkg-shlibdeps (dpkg-dev), bash.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
cd build
cpack -G DEB
echo "Package: $(ls -t "$PWD"/tumbletop_*.deb | head -n 1)"
