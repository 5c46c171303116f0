#!/usr/bin/env bash
# Remakes the README's pictures in docs/ from the scripts next to this file: builds the game, then
# runs each script in a 540x960 window (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/../.."

game=build/native/src/backends/desktop/game/ballsort
cmake --preset native >/dev/null
cmake --build build/native --target ballsort -j"$(nproc)" >/dev/null

run=()
if command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
  run=("$PWD/tools/display/with_xvfb.sh")
elif [ -z "${DISPLAY:-}" ]; then
  echo "make_readme_pictures: neither Xvfb (with xauth) nor an X display is available" >&2
  exit 1
fi

mkdir -p docs
for script in tools/screenshots/*.txt; do
  name=$(basename "$script" .txt)
  "${run[@]}" "$game" --windowed 540 960 --seed 1 --after 0.5 --script "$script" \
    --screenshot "docs/$name.png" >/dev/null 2>&1
  echo "docs/$name.png  $(stat -c %s "docs/$name.png") bytes"
done
