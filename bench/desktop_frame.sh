#!/usr/bin/env bash
# The desktop game drawing the biggest board (level 600: fourteen buckets in two rows) at
# 1080x1920: frame time, the game logic inside it, launch to the first drawn frame and peak memory,
# as rows of ./x bench's table (name, median, unit). Under Xvfb this is Mesa's software renderer, so
# the frame time says more about the renderer's fill work than about a real GPU.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/native/src/backends/desktop/game/ballsort
launches=5
frames=200

run=()
if command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 1280x2000x24")
elif [ -z "${DISPLAY:-}" ]; then
  echo "desktop_frame: skipped, neither xvfb-run nor an X display is available"
  exit 0
fi

log=$(mktemp)
script=$(mktemp)
trap 'rm -f "$log" "$script"' EXIT

[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
if ! cmake --build build/native --target ballsort -j"$(nproc 2>/dev/null || echo 2)" >"$log" 2>&1; then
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

# One JSON line from the game: {"frame_ms_median":..,"logic_us_median":..,"first_frame_ms":..,"peak_rss_kib":..}
measure() {  # measure FRAMES
  if ! "${run[@]}" "$game" --bench-frames "$1" --windowed 1080 1920 --script "$script" 2>"$log" | tail -n 1; then
    cat "$log" >&2
    echo "desktop_frame: the game did not run" >&2
    exit 1
  fi
}
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The frame figures come from one long run; the start-up from several short ones, as a launch
# varies more than a frame does.
full=$(measure "$frames")
[ -n "$(echo "$full" | field frame_ms_median)" ] || { echo "desktop_frame: no timing from the game: $full" >&2; exit 1; }
first=("$(echo "$full" | field first_frame_ms)")
for _ in $(seq 2 "$launches"); do
  first+=("$(measure 1 | field first_frame_ms)")
done

row() { printf '%-64s %14.3f %s\n' "$1" "$2" "$3"; }
row "desktop/level_600_1080x1920/frame" "$(echo "$full" | field frame_ms_median)" ms
row "desktop/level_600_1080x1920/frame_logic" "$(echo "$full" | field logic_us_median)" us
row "desktop/level_600_1080x1920/launch_to_first_frame" "$(printf '%s\n' "${first[@]}" | median)" ms
row "desktop/level_600_1080x1920/peak_resident_memory" "$(echo "$full" | field peak_rss_kib | awk '{ print $1 / 1024 }')" MB
