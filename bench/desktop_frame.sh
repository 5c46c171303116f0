#!/usr/bin/env bash
# The desktop game on its biggest board (level 600: fourteen buckets in two rows, a ball kept
# moving) measured against the machine's floor: a bare window of the same size that clears, draws
# one full-screen quad and presents. Rows of ./x bench's table (name, median, unit):
#   frame and floor at 1080x1920 and 540x960, the frame as a ratio to the floor, and where the
#   frame goes (game logic, draw list, GL calls, rasterising, present);
#   launch from the process start to the first frame on the screen, with the shader cache warm
#   and with it disabled (MESA_SHADER_CACHE_DISABLE=true), and its stages: before main (loading
#   the libraries), the window and renderer, the script (the game booted, its level read), the
#   first frame's drawing asked for, and that frame presented and finished;
#   peak resident memory, and what the game adds over the bare window that has drawn.
# Under Xvfb this is Mesa's software renderer. The machine may be shared, so every figure is the
# median of several runs that alternate game and floor.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BALLSORT_BENCH_DISPLAY:-}" ]; then
  # One X server for every run, so no launch pays for starting one.
  if command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
    exec env BALLSORT_BENCH_DISPLAY=1 "$PWD/tools/display/with_xvfb.sh" "$0" "$@"
  elif [ -z "${DISPLAY:-}" ]; then
    echo "desktop_frame: skipped, neither Xvfb (with xauth) nor an X display is available"
    exit 0
  fi
fi

# BALLSORT_BENCH_GAME: another build of the game to measure (a copy kept from before a change, for
# runs that alternate the two; a copy needs the levels folder beside it, as the build has).
game=${BALLSORT_BENCH_GAME:-build/native/src/backends/desktop/game/ballsort}
# BALLSORT_BENCH_BEFORE: a build from before a change, run in every round beside the game (before
# it in every other round), so both meet the same load on a shared machine; rows ending in _before
# are its figures.
before=${BALLSORT_BENCH_BEFORE:-}
floor=build/native/bench/ballsort-floor-window
rounds=${BALLSORT_BENCH_ROUNDS:-3}
frames=${BALLSORT_BENCH_FRAMES:-200}
launches=${BALLSORT_BENCH_LAUNCHES:-5}

log=$(mktemp)
script=$(mktemp)
trap 'rm -f "$log" "$script"' EXIT

[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
if ! cmake --build build/native --target ballsort ballsort-floor-window -j"$(nproc 2>/dev/null || echo 2)" >"$log" 2>&1; then
  cat "$log" >&2
  echo "desktop_frame: the game did not build" >&2
  exit 1
fi

cat >"$script" <<'EOF'
pref installed 1
pref tutorial_done 1
pref level 599
launch
EOF

# One JSON line from a program, with "launch_us" added: from just before it started to its first
# frame on the screen.
json() {  # json COMMAND...
  local start line
  start=$(date +%s%N)
  if ! line=$("$@" 2>"$log" | tail -n 1) || [ -z "$line" ]; then
    cat "$log" >&2
    echo "desktop_frame: $1 did not run" >&2
    exit 1
  fi
  local shown
  shown=$(echo "$line" | field first_frame_unix_ns)
  echo "${line%\}},\"launch_us\":$(( (shown - start) / 1000 ))}"
}
run_game() { json "${bin:-$game}" --windowed "$1" "$2" --script "$script" --bench-frames "$3" --bench-move '#0' '#13' "${@:4}"; }
# The same board with no ball moving: the water band and the UI alone change.
run_idle() { json "${bin:-$game}" --windowed "$1" "$2" --script "$script" --bench-frames "$3"; }
run_floor() { json "$floor" --windowed "$1" "$2" --frames "$3"; }
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
row() { printf '%-64s %14.3f %s\n' "$1" "$2" "$3"; }
# Median over a list of JSON lines of one field, scaled.
fmedian() {  # fmedian FIELD SCALE LINES...
  local f=$1 scale=$2
  shift 2
  printf '%s\n' "$@" | field "$f" | awk -v s="$scale" '{ print $1 * s }' | median
}
# Median over a list of JSON lines of one field less another, the first scaled.
fdelta() {  # fdelta FIELD SCALE LESS_FIELD LINES...
  local f=$1 scale=$2 less=$3 line
  shift 3
  for line in "$@"; do
    echo "$(echo "$line" | field "$f") $(echo "$line" | field "$less")"
  done | awk -v s="$scale" '{ print $1 * s - $2 }' | median
}

for size in "1080 1920" "540 960"; do
  read -r w h <<<"$size"
  games=() floors=() ratios=() added=() idles=() idleRatios=() fulls=() fullRatios=()
  beforeRatios=() beforeIdleRatios=() beforeAdded=()
  ratio() { awk -v a="$(echo "$1" | field frame_ms_median)" -v b="$(echo "$2" | field frame_ms_median)" 'BEGIN { print a / b }'; }
  for round in $(seq "$rounds"); do
    f=$(run_floor "$w" "$h" "$frames")
    # The earlier build goes first in every other round: neither meets the load a round ends in.
    if [ -n "$before" ] && [ $((round % 2)) = 0 ]; then
      bg=$(bin=$before run_game "$w" "$h" "$frames")
      bi=$(bin=$before run_idle "$w" "$h" "$frames")
    fi
    g=$(run_game "$w" "$h" "$frames")
    i=$(run_idle "$w" "$h" "$frames")
    a=$(run_game "$w" "$h" "$frames" --full-frames)
    floors+=("$f")
    games+=("$g")
    idles+=("$i")
    fulls+=("$a")
    ratios+=("$(ratio "$g" "$f")")
    idleRatios+=("$(ratio "$i" "$f")")
    fullRatios+=("$(ratio "$a" "$f")")
    added+=("$(( $(echo "$g" | field peak_rss_kib) - $(echo "$f" | field peak_rss_kib) ))")
    if [ -n "$before" ]; then
      if [ $((round % 2)) = 1 ]; then
        bg=$(bin=$before run_game "$w" "$h" "$frames")
        bi=$(bin=$before run_idle "$w" "$h" "$frames")
      fi
      beforeRatios+=("$(ratio "$bg" "$f")")
      beforeIdleRatios+=("$(ratio "$bi" "$f")")
      beforeAdded+=("$(( $(echo "$bg" | field peak_rss_kib) - $(echo "$f" | field peak_rss_kib) ))")
    fi
  done
  name="desktop/level_600_${w}x${h}"
  row "desktop/floor_${w}x${h}/frame" "$(fmedian frame_ms_median 1 "${floors[@]}")" ms
  row "$name/frame" "$(fmedian frame_ms_median 1 "${games[@]}")" ms
  row "$name/frame_to_floor" "$(printf '%s\n' "${ratios[@]}" | median)" x
  row "$name/frame_while_no_ball_moves" "$(fmedian frame_ms_median 1 "${idles[@]}")" ms
  row "$name/frame_while_no_ball_moves_to_floor" "$(printf '%s\n' "${idleRatios[@]}" | median)" x
  # Every frame drawn in full, as before the board's picture was kept: what the layer saves.
  row "$name/frame_drawn_in_full" "$(fmedian frame_ms_median 1 "${fulls[@]}")" ms
  row "$name/frame_drawn_in_full_to_floor" "$(printf '%s\n' "${fullRatios[@]}" | median)" x
  for part in build issue raster present; do
    row "$name/frame_$part" "$(fmedian "${part}_ms_median" 1 "${games[@]}")" ms
  done
  row "$name/frame_logic_during_a_move" "$(fmedian logic_us_median 1 "${games[@]}")" us
  row "$name/peak_resident_memory" "$(fmedian peak_rss_kib 0.0009765625 "${games[@]}")" MB
  row "$name/memory_over_floor" "$(printf '%s\n' "${added[@]}" | awk '{ print $1 / 1024 }' | median)" MB
  if [ -n "$before" ]; then
    row "$name/frame_to_floor_before" "$(printf '%s\n' "${beforeRatios[@]}" | median)" x
    row "$name/frame_while_no_ball_moves_to_floor_before" "$(printf '%s\n' "${beforeIdleRatios[@]}" | median)" x
    row "$name/memory_over_floor_before" "$(printf '%s\n' "${beforeAdded[@]}" | awk '{ print $1 / 1024 }' | median)" MB
  fi
done

# Launch: one run first so the warm figures find the shader cache filled.
run_game 1080 1920 1 >/dev/null
[ -z "$before" ] || bin=$before run_game 1080 1920 1 >/dev/null
warm=() cold=() floorLaunch=() beforeWarm=() beforeCold=()
for _ in $(seq "$launches"); do
  warm+=("$(run_game 1080 1920 1)")
  cold+=("$(MESA_SHADER_CACHE_DISABLE=true run_game 1080 1920 1)")
  floorLaunch+=("$(run_floor 1080 1920 1)")
  if [ -n "$before" ]; then
    beforeWarm+=("$(bin=$before run_game 1080 1920 1)")
    beforeCold+=("$(MESA_SHADER_CACHE_DISABLE=true bin=$before run_game 1080 1920 1)")
  fi
done
row "desktop/floor_1080x1920/launch_to_first_frame" "$(fmedian launch_us 0.001 "${floorLaunch[@]}")" ms
row "desktop/level_600_1080x1920/launch_to_first_frame_warm" "$(fmedian launch_us 0.001 "${warm[@]}")" ms
row "desktop/level_600_1080x1920/launch_to_first_frame_cold" "$(fmedian launch_us 0.001 "${cold[@]}")" ms
if [ -n "$before" ]; then
  row "desktop/level_600_1080x1920/launch_to_first_frame_warm_before" "$(fmedian launch_us 0.001 "${beforeWarm[@]}")" ms
  row "desktop/level_600_1080x1920/launch_to_first_frame_cold_before" "$(fmedian launch_us 0.001 "${beforeCold[@]}")" ms
fi
row "desktop/floor_1080x1920/launch/before_main" "$(fdelta launch_us 0.001 first_frame_ms "${floorLaunch[@]}")" ms
row "desktop/floor_1080x1920/launch/window" "$(fmedian launch_window_ms 1 "${floorLaunch[@]}")" ms
for cache in warm cold; do
  if [ "$cache" = warm ]; then lines=("${warm[@]}"); else lines=("${cold[@]}"); fi
  name="desktop/level_600_1080x1920/launch_$cache"
  row "$name/before_main" "$(fdelta launch_us 0.001 first_frame_ms "${lines[@]}")" ms
  row "$name/window_and_renderer" "$(fmedian launch_window_ms 1 "${lines[@]}")" ms
  row "$name/script_boot_and_level" "$(fdelta launch_script_ms 1 launch_window_ms "${lines[@]}")" ms
  row "$name/first_frame_drawn" "$(fdelta launch_drawn_ms 1 launch_script_ms "${lines[@]}")" ms
  row "$name/first_frame_presented" "$(fdelta first_frame_ms 1 launch_drawn_ms "${lines[@]}")" ms
done
