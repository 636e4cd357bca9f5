#!/bin/bash
# Clicks through every menu panel with xdotool in a game window of WIDTH × HEIGHT and saves a
# screenshot of each (F12) as docs/menus/NAME_SUFFIX.png. Needs a display at least that large:
#   xvfb-run -a -s "-screen 0 2400x1080x24" bash docs/menus/tour.sh 1600 720 2400x1080
W=$1; H=$2; SUF=$3
cd "$(dirname "$0")/../.."
SHOTS=$(mktemp -d); DATA=$(mktemp -d)
# a data folder whose next opening of the main menu is a third one
./build/app/game --headless --data-dir $DATA --returning-player --scene "Main Menu" --seconds 0.1 >/dev/null 2>&1
./build/app/game --headless --data-dir $DATA --returning-player --scene "Main Menu" --seconds 0.1 >/dev/null 2>&1
export LIBGL_ALWAYS_SOFTWARE=1 XDG_PICTURES_DIR=$SHOTS
./build/app/game --data-dir $DATA --returning-player --scene "Main Menu" --seconds 120 > "$SHOTS/game.log" 2>&1 &
GAME=$!
sleep 4
WIN=$(xdotool search --pid $GAME | tail -1)
xdotool windowsize $WIN $W $H; xdotool windowmove $WIN 0 0; xdotool windowfocus $WIN 2>/dev/null; sleep 2
# x relative to the centre for centre-anchored things: scale is by height (H/720)
S=$(python3 -c "print($H/720)")
px() { python3 -c "print(int(round($1*$S)))"; }       # left-anchored reference x
cx() { python3 -c "print(int(round($W/2 + ($1)*$S)))"; } # centre-relative reference x
rx() { python3 -c "print(int(round($W - ($1)*$S)))"; }  # right-anchored reference x
py() { python3 -c "print(int(round($1*$S)))"; }
click() { xdotool mousemove --window $WIN $1 $2; sleep 0.3; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep ${3:-1}; }
shot() { xdotool key --window $WIN F12; sleep 1.5; f=$(ls -t $SHOTS/*.png | head -1); mv "$f" docs/menus/$1_$SUF.png; }
shot rate_dialog
click $(cx 150) $(py 472) 1.5            # LATER
shot main_menu
xdotool key --window $WIN Escape; sleep 1
shot exit_dialog
click $(cx 150) $(py 472) 1.5            # NO
click $(px 273) $(py 252) 1               # PLAY
shot loading
sleep 4.5
shot garage
click $(cx 330) $(py 420) 1.5            # right arrow: vehicle 2, locked
shot garage_locked
click $(rx 174) $(py 642) 1.5            # SELECT on a locked one
shot insufficient_cash
click $(cx 150) $(py 472) 1              # OK
click $(cx -330) $(py 420) 1             # left arrow: vehicle 1
# a drag on the showroom turns the orbit camera
xdotool mousemove --window $WIN $(cx 0) $(py 250); xdotool mousedown 1
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove --window $WIN $(cx $((i*25))) $(py $((250 - i*4))); sleep 0.05; done
xdotool mouseup 1; sleep 1
shot garage_dragged
click $(rx 174) $(py 642) 2.5            # SELECT
sleep 0.5
shot mode
click $(cx 250) $(py 400) 3              # NIGHT
shot levels
# The level row sits further left on a screen wider than 16:9, its second button in the middle.
if [ $((W * 9)) -gt $((H * 16)) ]; then L1=$(cx -185); L2=$(cx 56); else L1=$(cx 0); L2=$(cx 200); fi
click $L2 $(py 380) 1.5                  # level 2: locked
shot lock_dialog
click $(cx 0) $(py 472) 1                # OK
click $L1 $(py 380) 0.3                  # level 1
shot level_loading
sleep 8
shot level1_night
kill $GAME
