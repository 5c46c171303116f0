#!/usr/bin/env bash
# The README's before/after strips: level 1, level 600, the completion screen and the settings panel
# in the desktop's 540x960 window and on the phone-sized page, each strip one picture.
#   tools/screenshots/make_feel_strips.sh LABEL     writes docs/feel_LABEL_desktop.png and _phone.png
# (after the native and the web builds: cmake --build --preset native; ./x web --build)
set -euo pipefail
cd "$(dirname "$0")/../.."
label=${1:?usage: make_feel_strips.sh LABEL}
game=build/native/src/backends/desktop/game/ballsort
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for script in level_001 level_600 completion_screen settings_panel; do
  tools/display/with_xvfb.sh "$game" --windowed 540 960 --seed 1 --after 0.5 \
    --script "tools/screenshots/$script.txt" --screenshot "$scratch/desktop_$script.png" >/dev/null 2>&1
done
node tools/screenshots/png_strip.mjs "docs/feel_${label}_desktop.png" 2 \
  "$scratch"/desktop_{level_001,level_600,completion_screen,settings_panel}.png

node tests/web/phone_feel_pictures.mjs "$scratch/phone" >/dev/null
node tools/screenshots/png_strip.mjs "docs/feel_${label}_phone.png" 3 \
  "$scratch"/phone_{level_001,level_600,completion,settings}.png
