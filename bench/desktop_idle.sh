#!/usr/bin/env bash
# The desktop game on an idle board (level 5 of a returning player, nothing touched), in its
# default 540 x 960 window under Xvfb with Mesa's software GL: frames drawn per second and the
# share of one core the process uses, both over 10 s after the start's own animations, with the
# water moving (at most 30 frames a second) and with a still backdrop (no frames: the loop sleeps
# until input or a timer). Rows of ./x bench's table (name, median, unit).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BALLSORT_BENCH_DISPLAY:-}" ]; then
  if command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    exec env BALLSORT_BENCH_DISPLAY=1 "$PWD/tools/display/with_xvfb.sh" "$0" "$@"
  elif [ -z "${DISPLAY:-}" ]; then
    echo "desktop_idle: skipped, neither Xvfb (with xauth) nor an X display is available"
    exit 0
  fi
fi

game=build/native/src/backends/desktop/game/ballsort
sim=build/native/tools/sim/ballsort-sim
settle=3     # seconds for the start's own animations
measure=10   # seconds measured
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
if ! cmake --build build/native --target ballsort ballsort-sim -j"$(nproc 2>/dev/null || echo 2)" >"$dir/build.log" 2>&1; then
  cat "$dir/build.log" >&2
  echo "desktop_idle: the game did not build" >&2
  exit 1
fi

row() { printf '%-64s %14.3f %s\n' "$1" "$2" "$3"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# frames drawn in the whole run, from the game's own count at --quit-after
frames_in() {  # frames_in SECONDS OPTIONS...
  local seconds=$1
  shift
  "$game" --data-dir "$dir/data" --quit-after "$seconds" "$@" 2>"$dir/run.log" >/dev/null
  sed -n 's/.* \([0-9]*\) frames drawn in .*/\1/p' "$dir/run.log" | tail -n 1
}

measure() {  # measure NAME OPTIONS...
  local name=$1
  shift
  # Frames: a run of settle + measure seconds less one of settle seconds alone.
  local short long
  short=$(frames_in "$settle" "$@")
  long=$(frames_in "$((settle + measure))" "$@")
  # (The two start-ups may differ by a frame, which would show as a rate below zero on a still board.)
  row "desktop/idle_board_540x960/${name}_frames_per_second" \
    "$(awk -v a="$long" -v b="$short" -v s="$measure" 'BEGIN { r = (a - b) / s; print r < 0 ? 0 : r }')" fps
  # Processor time: /proc/PID/stat's user + system ticks over the measured seconds.
  "$game" --data-dir "$dir/data" --quit-after "$((settle + measure + 1))" "$@" 2>/dev/null >/dev/null &
  local pid=$! t0 t1
  sleep "$settle"
  t0=$(ticks "$pid")
  sleep "$measure"
  t1=$(ticks "$pid")
  wait "$pid"
  row "desktop/idle_board_540x960/${name}_cpu_share_of_a_core" \
    "$(awk -v a="$t1" -v b="$t0" -v hz="$(getconf CLK_TCK)" -v s="$measure" 'BEGIN { print (a - b) / hz / s * 100 }')" "%"
}

printf 'pref installed 1\npref tutorial_done 1\npref level 4\nlaunch\nadvance 1\n' |
  "$sim" --data-dir "$dir/data" >/dev/null
measure water_moving
measure still_backdrop --still-backdrop
