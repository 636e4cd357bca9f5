#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, otherwise the headless
# demo for a minute. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/game "$@"
fi
exec ./build/app/game --headless --seconds 60 "$@"
