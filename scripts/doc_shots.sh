#!/usr/bin/env bash
# Retakes the pictures in docs/ that show the game's looks, from the built game in a 1280×720
# window under Xvfb with software OpenGL: every level by day and levels 4, 8 and 10 by night
# (the autopilot driving, 14 s in), the six vehicles on the showroom's turntable, and the
# scenarios under docs/scenarios that save pictures of the effects and the night, each run as
# its "# Run:" line says. All runs share one throw-away data folder set to the high quality
# tier first (auto would pick the low tier on a software rasteriser: no shadows, no effects).
#   bash scripts/doc_shots.sh [levels|vehicles|scenarios]...   (all three when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/app/game
[ -x "$game" ] || bash scripts/build.sh

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run() {
  xvfb-run -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 \
    "$game" --content-dir build/content --data-dir "$data" --returning-player "$@" \
    >/dev/null 2>"$data/err" || { echo "failed: $*" >&2; tail -5 "$data/err" >&2; return 1; }
}

levels() {
  for n in 1 2 3 4 5 6 7 8 9 10; do
    run --level "$n" --mode 0 --autopilot --screenshot "$(printf 'docs/levels/level%02d_day.png' "$n")" --at 14
  done
  for n in 4 8 10; do
    run --level "$n" --mode 1 --autopilot --screenshot "$(printf 'docs/levels/level%02d_night.png' "$n")" --at 14
  done
}

vehicles() {
  run --scene "Main Menu" --scenario docs/scenarios/vehicles.scn
  run --level 1 --vehicle 2 --mode 0 --scenario docs/scenarios/dented_vehicle.scn
}

# The options after "game" on a scenario's "# Run:" line, without --returning-player.
run_line() {
  sed -n 's/^# Run: game //p' "$1" | head -1 | sed 's/--returning-player//'
}

scenarios() {
  local s args
  for s in docs/scenarios/effects_*.scn docs/scenarios/night_headlights.scn; do
    [ -e "$s" ] || continue
    [ "$s" = docs/scenarios/effects_quality.scn ] && continue
    args=$(run_line "$s")
    [ -n "$args" ] || { echo "no '# Run:' line in $s" >&2; return 1; }
    # The lighting mode and the vehicle are saved: without its own a scenario drives the
    # first car by day.
    [[ "$args" == *--mode* ]] || args="--mode 0 $args"
    [[ "$args" == *--vehicle* ]] || args="--vehicle 1 $args"
    # shellcheck disable=SC2086  # the options are words
    run $args
  done
}

# "SettingsQuality" 3 is the high tier.
printf 'pref-int SettingsQuality 3\nwait 0.1\n' >"$data/quality.scn"
run --scenario "$data/quality.scn"

[ $# -gt 0 ] || set -- levels vehicles scenarios
for part in "$@"; do
  case "$part" in
    levels | vehicles | scenarios) "$part" ;;
    *) echo "unknown part: $part (levels, vehicles or scenarios)" >&2; exit 2 ;;
  esac
done
