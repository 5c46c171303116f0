#!/usr/bin/env bash
# ./x play without a display says so in one line before it builds anything, and ./x play --help
# needs no display. Usage: x_play_display.sh PATH_TO_X
set -uo pipefail
x=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for display in unset :12345; do
  if [ "$display" = unset ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$x" play 2>&1); rc=$?
  else
    out=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" "$x" play 2>&1); rc=$?
  fi
  [ "$rc" -eq 1 ] || fail "DISPLAY $display: exit $rc, expected 1"
  [[ $out == "x: no display to open a window on"*"xvfb-run -a ./x play" ]] || fail "DISPLAY $display: said ${out:0:400}"
  [[ $out == *"Built target"* || $out == *"Building"* ]] && fail "DISPLAY $display: built before checking the display"
done

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$x" play --help 2>/dev/null); rc=$?
[ "$rc" -eq 0 ] || fail "play --help: exit $rc"
[[ $out == "usage: ballsort"* ]] || fail "play --help printed: ${out:0:300}"

[ "$failures" -eq 0 ] || exit 1
echo "./x play checks the display first"
