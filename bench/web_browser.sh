#!/usr/bin/env bash
# The browser build in headless chromium: navigation to the first frame (median of 5 first visits),
# the same on a throttled phone link with the loading screen's paint, a first visit's bytes on the wire,
# the frame time of level 600 in a 1080 x 1920 canvas, the frames an idle board draws a second, and
# the hint worker's answer time on the boards of BM_SolverHintP99.
set -euo pipefail
cd "$(dirname "$0")/.."
./x web --build >/dev/null 2>&1
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund >/dev/null
node tests/web/web_bench.mjs
