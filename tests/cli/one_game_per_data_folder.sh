#!/usr/bin/env bash
# One game per data folder: while one copy (the desktop game, or the simulator on a store on disk)
# has a data folder, a second copy of either says so in one line and exits without writing a byte
# there; the desktop game also shows it in its window. Once the first copy has gone, the folder is
# free again, holding the first copy's progress.
# Usage: one_game_per_data_folder.sh BALLSORT BALLSORT_SIM LEVELS_DIR
set -uo pipefail
game=$1 sim=$2 levels=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
  echo "skipped: Xvfb or xauth missing"; exit 77
fi
if [ -z "${BALLSORT_ONE_GAME_INSIDE:-}" ]; then
  export BALLSORT_ONE_GAME_INSIDE=1
  exec "$here/../../tools/display/with_xvfb.sh" -s "-screen 0 640x1000x24" "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1
work=$(mktemp -d)
first=
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
data=$work/data
in_use="the game is already running on the data folder $data"

# Every byte and time stamp of the folder's files.
folder_state() { (cd "$data" && find . -type f -printf '%p %s %T@\n' | sort && cat ./* | md5sum); }

# refused NAME COMMAND...: exits 1 within the time a message is shown, with the line, writing nothing.
refused() {
  local name=$1; shift
  local before out rc
  before=$(folder_state)
  out=$(timeout 30 "$@" 2>&1); rc=$?
  [ "$rc" -eq 1 ] || fail "$name: exit $rc, expected 1; output: ${out:0:400}"
  [ "$(grep -c "$in_use" <<<"$out")" -eq 1 ] || fail "$name: not one line saying so: ${out:0:400}"
  [ "$(folder_state)" = "$before" ] || fail "$name: the data folder changed"
}

stored_coins() { printf 'dump\n' | "$sim" --data-dir "$data" --levels "$levels" | grep -o '"user_coin":[0-9]*' | head -1; }

# The first copy: the simulator, its script held open so that it keeps playing.
mkfifo "$work/script"
"$sim" --data-dir "$data" --levels "$levels" <"$work/script" >/dev/null 2>&1 &
first=$!
exec 3>"$work/script"
printf 'pref installed 1\npref tutorial_done 1\npref user_coin 1042\nlaunch\nframes 2\n' >&3
for _ in $(seq 100); do [ -s "$data/ballsort.lock" ] && break; sleep 0.05; done
sleep 0.3

game_args=(--data-dir "$data" --levels "$levels" --windowed 270 480 --msaa 0)
refused "a second desktop game" "$game" "${game_args[@]}"
refused "a second desktop game taking a screenshot" "$game" "${game_args[@]}" --screenshot "$work/in_use.png"
[ -s "$work/in_use.png" ] || fail "the second game's window showed nothing to save"
refused "a second simulator" "$sim" --data-dir "$data" --levels "$levels" <<<$'pref user_coin 721\ndump'
exec 3>&-
wait "$first"
first=
[ "$(stored_coins)" = '"user_coin":1042' ] || fail "the first copy's progress is not what the folder holds: $(stored_coins)"

# The first copy the desktop game in its window: a simulator is refused until the game has quit.
"$game" "${game_args[@]}" 2>"$work/game.log" &
first=$!
for _ in $(seq 200); do grep -q "first frame shown" "$work/game.log" && break; sleep 0.05; done
grep -q "first frame shown" "$work/game.log" || fail "the first game did not start: $(head -c 400 "$work/game.log")"
refused "a simulator beside the game" "$sim" --data-dir "$data" --levels "$levels" <<<$'pref user_coin 721\ndump'
kill "$first"
wait "$first" 2>/dev/null
first=
out=$(printf 'dump\n' | timeout 30 "$sim" --data-dir "$data" --levels "$levels" 2>&1) ||
  fail "the folder is not free once the game has quit: ${out:0:400}"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "one game per data folder"
