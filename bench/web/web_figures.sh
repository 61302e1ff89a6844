#!/usr/bin/env bash
# web_figures.sh: the web build's figures (download size, time to first frame, main-thread ms
# per play frame beside the desktop's, memory over a soak); see web_figures.py for what each is.
#   bench/web/web_figures.sh [--soak SECONDS] [--frames N] [--loads N] [--desktop BUILD|none]
# A quick run: bench/web/web_figures.sh --soak 30 --desktop none
# Depends on: Debian's python3 (python3-websocket), chromium, the built site (tools/web.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec /usr/bin/python3 bench/web/web_figures.py "$@"
