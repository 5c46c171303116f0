#!/usr/bin/env bash
# Plays a level in the real game window with real mouse clicks, from the first tap to the level end:
# the fixture level 0 (three tubes; 0->2, 1->0, 2->1 finishes it). The tap points come from
# ballsort-sim's `where`, which picks the same points its own `tap` presses, scaled to the window.
# Usage: play_with_mouse.sh BALLSORT BALLSORT_SIM LEVELS_DIR
set -euo pipefail
game=$1 sim=$2 levels=$3
with_xvfb="$(cd "$(dirname "$0")/../.." && pwd)/tools/display/with_xvfb.sh"
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: Xvfb, xauth or xdotool missing"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An installed game past its tutorial, on level 0.
printf 'pref installed 1\npref tutorial_done 1\npref level 0\n' | "$sim" --data-dir "$work/data" --levels "$levels" >/dev/null
# The window is 540 x 960, half the simulator's 1080 x 1920 screen: the same picture, halved.
points=$(printf 'pref installed 1\npref tutorial_done 1\nlaunch\nframes 1\nwhere #0\nwhere #1\nwhere #2\n' | "$sim" --levels "$levels" \
  | sed -n 's/.*"x":\([0-9.]*\),"y":\([0-9.]*\).*/\1 \2/p' | awk '{ printf "%d %d\n", $1 / 2, $2 / 2 }')
mapfile -t at <<<"$points"
[ ${#at[@]} -eq 3 ] || { echo "could not find the tubes on screen: $points"; exit 1; }

cat >"$work/play.sh" <<PLAY
set -e
"$game" --data-dir "$work/data" --levels "$levels" --windowed 540 960 --msaa 0 2>"$work/game.log" &
pid=\$!
# Wait for the window and for its first frame (the board is built by then).
for i in \$(seq 300); do grep -q "first frame shown" "$work/game.log" && break; sleep 0.1; done
win=\$(xdotool search --name "Ball Sort" 2>/dev/null | head -1)
for move in "0 2" "1 0" "2 1"; do
  set -- \$move
  for k in \$1 \$2; do
    case \$k in 0) p="${at[0]}";; 1) p="${at[1]}";; 2) p="${at[2]}";; esac
    xdotool mousemove --window "\$win" \$p click 1
    sleep 1.2   # the lift, the flight and a completed tube's 0.55 s bounce are all over by then
  done
done
sleep 1
kill \$pid; wait \$pid
PLAY
"$with_xvfb" -s "-screen 0 540x960x24" bash "$work/play.sh"
if grep -q "level_0 ,time:" "$work/game.log"; then
  echo "the level ended"
else
  echo "the level did not end; the game said:"; cat "$work/game.log"; exit 1
fi
