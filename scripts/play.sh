#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, otherwise the headless
# demo (unless other options are given: a minute of level 1 driven by the autopilot, on a
# throw-away data folder, so it neither needs the terms dialog answered nor touches the
# player's progress). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/game "$@"
fi
if [ $# -eq 0 ]; then
  set -- --seconds 60 --data-dir "$(mktemp -d)" --returning-player --level 1 --autopilot
fi
exec ./build/app/game --headless "$@"
