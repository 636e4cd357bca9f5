#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, otherwise the headless
# demo (a minute unless other options are given). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/game "$@"
fi
if [ $# -eq 0 ]; then
  set -- --seconds 60
fi
exec ./build/app/game --headless "$@"
