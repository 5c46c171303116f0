#!/usr/bin/env bash
# How far apart the twelve ball colours look as the desktop game draws them (level 600 at the
# default 540x960 window, under Xvfb where there is no display): the smallest CIEDE2000 difference
# between the rendered centres of any two colours, through the glass and lifted. A report, not a
# pass or fail: 15 and more reads at a glance. `--pairs` on the tool lists every colour.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=build/native/bench/ballsort-colour-report
run=()
if command -v Xvfb >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1; then
  run=("$PWD/tools/display/with_xvfb.sh")
elif [ -z "${DISPLAY:-}" ]; then
  echo "desktop_colours: skipped, neither Xvfb (with xauth) nor an X display is available"
  exit 0
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
[ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
if ! cmake --build build/native --target ballsort-colour-report -j"$(nproc 2>/dev/null || echo 2)" >"$log" 2>&1; then
  cat "$log" >&2
  echo "desktop_colours: the report did not build" >&2
  exit 1
fi
if ! "${run[@]}" "$tool" "$@" 2>"$log"; then
  cat "$log" >&2
  echo "desktop_colours: the report did not run" >&2
  exit 1
fi
