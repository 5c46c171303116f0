#!/usr/bin/env bash
# The desktop game's command line: every option is checked before anything opens, both option forms
# work, no display is refused with one line, --data-dir holds in screenshot mode, a screenshot that
# cannot be written is an error, and special files where the game's files belong do not stop it.
# Usage: game_command_line.sh BALLSORT BALLSORT_SIM LEVELS_DIR
set -uo pipefail
game=$1 sim=$2 levels=$3
with_xvfb="$(cd "$(dirname "$0")/../.." && pwd)/tools/display/with_xvfb.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_STATUS EXPECTED_TEXT -- COMMAND...: the status, and the text in stdout or stderr.
run() {
  local name=$1 status=$2 text=$3; shift 4
  local out rc
  out=$(timeout 20 "$@" 2>&1); rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, expected $status; output: ${out:0:400}"
  [[ $out == *"$text"* ]] || fail "$name: no \"$text\" in: ${out:0:400}"
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER BALLSORT_DATA_DIR="$work/untouched")
touch "$work/a_file"
mkdir "$work/empty_folder"

run "no display" 1 "no display to open a window on (DISPLAY is not set)" -- "${no_display[@]}" "$game" \
  --data-dir "$work/d"
run "unreachable display" 1 "DISPLAY=:12345 cannot be opened" -- env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  DISPLAY=:12345 "$game" --data-dir "$work/d"
run "help needs no display" 0 "usage: ballsort" -- "${no_display[@]}" "$game" --help
run "help with --data-dir=DIR" 0 "usage: ballsort" -- "${no_display[@]}" "$game" --data-dir="$work/d" --help
run "--levels=DIR" 0 "usage: ballsort" -- "${no_display[@]}" "$game" --levels="$levels" --windowed=300 400 --help

# Each bad option is named before the store, the window or the levels are looked at: without a
# display, getting any further would end in the display's message instead.
while IFS='|' read -r name text args; do
  eval "set -- $args"
  run "$name" 2 "$text" -- "${no_display[@]}" "$game" "$@"
done <<CASES
scene 4|--scene needs game, ad-test, debug, catalogue or the number of one of them, not 4|--scene 4
empty screenshot name|--screenshot needs a file name|--screenshot ''
empty data folder|--data-dir needs a folder|--data-dir=
data folder that is a file|--data-dir: $work/a_file is a file, not a folder|--data-dir "$work/a_file"
missing levels folder|--levels: no folder $work/nowhere|--levels "$work/nowhere"
levels folder that is a file|--levels: $work/a_file is a file, not a folder|--levels "$work/a_file"
missing script|--script: no file $work/nowhere.txt|--script "$work/nowhere.txt" --screenshot "$work/x.png"
script that is a folder|--script: $work/empty_folder is a folder|--script "$work/empty_folder" --screenshot "$work/x.png"
screenshot into a missing folder|--screenshot: no folder $work/nowhere|--screenshot "$work/nowhere/x.png"
script that is a device|--script: /dev/zero is a character device, not a regular file|--script /dev/zero --screenshot "$work/x.png"
value on a flag|--help takes no value|--help=yes
value on the catalogue flag|--catalogue takes no value|--catalogue=yes
missing value|--data-dir needs a value|--data-dir --help
window too small|--windowed needs a width and a height from 64 to 8192|--windowed 10 100
window height missing|--windowed needs a width and a height from 64 to 8192|--windowed 100
seed not a number|--seed needs a whole number|--seed -1
seconds out of range|--after needs seconds from 0 to 3600|--after 4000
samples not offered|--msaa needs 0, 2, 4 or 8|--msaa 3
no frames to time|--bench-frames needs a frame count from 1 to 100000|--bench-frames 0
second bucket missing|--bench-move needs a value|--bench-move a
bench move without frames|--bench-move is for --bench-frames|--bench-move a b
script without a screenshot|--script is for --screenshot or --bench-frames|--script s.txt
unknown option|unknown argument --foo|--foo=bar
value without an option|unknown argument extra|--help extra
CASES
[ -e "$work/untouched" ] && fail "a refused start created the data folder"

# A container file that is a folder is called a folder, not bad JSON.
mkdir -p "$work/levels/container_1.json"
cp "$levels"/container_{2,3,4}.json "$work/levels/"
run "container that is a folder" 0 "container_1.json: is a folder, not a container file" -- \
  "$sim" --levels "$work/levels" <(printf 'pref installed 1\npref tutorial_done 1\nlaunch\nframes 1\ndump\n')

# Screenshot mode keeps the script's store in --data-dir when one is named.
if command -v Xvfb >/dev/null && command -v xauth >/dev/null; then
  printf 'pref installed 1\npref tutorial_done 1\npref level 4\nlaunch\n' >"$work/shot.txt"
  run "screenshot with --data-dir" 0 "" -- env LIBGL_ALWAYS_SOFTWARE=1 "$with_xvfb" -s "-screen 0 640x640x24" \
    "$game" --windowed 270 480 --msaa 0 --levels "$levels" --data-dir="$work/shots" --script "$work/shot.txt" \
    --screenshot "$work/shot.png"
  [ -s "$work/shot.png" ] || fail "no screenshot written"
  stored=$(printf 'dump\n' | "$sim" --data-dir "$work/shots")
  [[ $stored == *'"level":4'* && $stored == *'"installed":1'* ]] || fail "the screenshot's store is not in --data-dir: ${stored:0:300}"

  # A screenshot that cannot be written (a full disk) is an error exit with one line, not a 0-byte
  # file and exit 0; a script may begin with a byte-order mark.
  printf '\xef\xbb\xbfpref installed 1\npref tutorial_done 1\nlaunch\n' >"$work/bom.txt"
  shoot=(env LIBGL_ALWAYS_SOFTWARE=1 "$with_xvfb" -s "-screen 0 640x640x24" "$game" --windowed 270 480 --msaa 0
    --levels "$levels")
  run "screenshot onto a full disk" 1 "error: screenshot: cannot write /dev/full (No space left on device)" -- \
    "${shoot[@]}" --script "$work/shot.txt" --screenshot /dev/full
  run "script with a byte-order mark" 0 "" -- "${shoot[@]}" --script "$work/bom.txt" --screenshot "$work/bom.png"
  [ -s "$work/bom.png" ] || fail "no screenshot from the script with a byte-order mark"

  # Whatever stands where services.json or prefs.sqlite belongs, the game starts and plays: one line
  # each, the built-in settings and a fresh store, its first frame reached (it is stopped after a
  # few seconds). The four games run side by side, each on its own display and data folder: they
  # spend those seconds waiting on the game's clock.
  play_names=() play_texts=()
  play() {  # play NAME EXPECTED_TEXT DATA_DIR: started in the background, checked by check_plays
    local i=${#play_names[@]}
    play_names+=("$1") play_texts+=("$2")
    timeout -k 5 10 env LIBGL_ALWAYS_SOFTWARE=1 "$with_xvfb" -s "-screen 0 640x640x24" "$game" \
      --windowed 270 480 --msaa 0 --levels "$levels" --data-dir "$3" >"$work/play_$i.out" 2>&1 &
  }
  check_plays() {
    wait
    local i out
    for i in "${!play_names[@]}"; do
      out=$(<"$work/play_$i.out")
      [[ $out == *"${play_texts[$i]}"* ]] || fail "${play_names[$i]}: no \"${play_texts[$i]}\" in: ${out:0:600}"
      [[ $out == *"first install done"* ]] || fail "${play_names[$i]}: the game did not reach its first frame: ${out:0:600}"
      [[ $out != *"terminate called"* ]] || fail "${play_names[$i]}: aborted: ${out:0:600}"
    done
  }
  mkdir -p "$work/folder_settings/services.json" "$work/fifo_settings" "$work/zero_settings" "$work/fifo_store"
  mkfifo "$work/fifo_settings/services.json" "$work/fifo_store/prefs.sqlite"
  ln -s /dev/zero "$work/zero_settings/services.json"
  play "services.json a folder" "services.json: is a folder, not a file; the built-in defaults are used" \
    "$work/folder_settings"
  play "services.json a FIFO" "services.json: is a FIFO, not a regular file; the built-in defaults are used" \
    "$work/fifo_settings"
  play "services.json /dev/zero" "services.json: is a character device, not a regular file; the built-in" \
    "$work/zero_settings"
  play "prefs.sqlite a FIFO" "(is a FIFO, not a regular file): moved it to" "$work/fifo_store"
  check_plays
else
  echo "screenshot part skipped: no Xvfb or xauth"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all command lines behave"
