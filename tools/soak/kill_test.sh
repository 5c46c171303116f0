#!/usr/bin/env bash
# The desktop game killed with SIGKILL at random moments while it is played, then opened again:
# the store must open every time and every key must hold the value of its last write that returned.
# The analytics queue must hold every event it acknowledged as stored, none of them twice.
# The game notes its writes in a journal (BALLSORT_WRITE_JOURNAL, backends/desktop/core/write_journal.h)
# and the queue the events it stored in another (BALLSORT_EVENT_JOURNAL,
# backends/services/analytics_journal.h); check_journal.py compares the store and the queue with them
# after each kill. Play is scripted mouse input through xdotool: the fixture level's solution and the buttons the simulator lists (a screen opened and its
# switches flipped), in random order, with clicks anywhere between.
# Every few runs the data folder starts empty, so the first-run writes are killed into too.
# Then a few kills between the tap on a random theme unlock and the theme's opening: the coins paid
# and the theme unlocked must be stored both or neither.
#
# Usage: kill_test.sh BALLSORT BALLSORT_SIM LEVELS_DIR KILLS [SEED] [MINUTES]
#   stops after KILLS kills or MINUTES minutes, whichever comes first; prints one summary line.
set -euo pipefail
game=$1 sim=$2 levels=$3 kills=$4 seed=${5:-1} minutes=${6:-0}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null || ! command -v xdotool >/dev/null ||
  ! command -v python3 >/dev/null; then
  echo "skipped: Xvfb, xauth, xdotool or python3 missing"; exit 77
fi
if [ -z "${BALLSORT_KILL_TEST_INSIDE:-}" ]; then
  export BALLSORT_KILL_TEST_INSIDE=1
  exec "$here/../display/with_xvfb.sh" -s "-screen 0 540x960x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
RANDOM=$seed

# Tube points of the fixture's two board shapes (even levels three tubes, odd levels four), from the
# simulator's `where` at twice the window's size.
tube_points() {  # LEVEL
  local script="pref installed 1\npref tutorial_done 1\npref level $1\nlaunch\nframes 1\n"
  for k in 0 1 2 3; do script+="where #$k\n"; done
  printf "$script" | "$sim" --levels "$levels" 2>/dev/null \
    | sed -n 's/.*"x":\([0-9.]*\),"y":\([0-9.]*\).*/\1 \2/p' | awk '{ printf "%d %d\n", $1 / 2, $2 / 2 }'
}
mapfile -t even < <(tube_points 0)
mapfile -t odd < <(tube_points 1)
[ ${#even[@]} -eq 3 ] && [ ${#odd[@]} -eq 4 ] || { echo "could not find the tubes on screen"; exit 1; }

click() { xdotool mousemove "$1" "$2" click 1 >/dev/null 2>&1 || true; }

# The buttons a player can press (ballsort-sim --list-buttons): "PHASE NAME X Y" at the window's
# size, PHASE being start, end (of a finished level) or after-NAME (on the screen NAME opens).
mapfile -t buttons < <("$sim" --autoplay 0 --list-buttons --levels "$levels" 2>/dev/null \
  | awk '$1 == "button" { printf "%s %s %d %d\n", $2, $3, $4 / 2, $5 / 2 }')
# Clicks through the buttons: a screen opened and one of its buttons pressed a few times (a switch
# flipped, a choice made: each a write), a button of the play or end screen, or a click anywhere.
press_buttons() {  # ROUNDS
  local i b phase name x y
  for i in $(seq "$1"); do
    if (( ${#buttons[@]} == 0 || RANDOM % 10 < 3 )); then
      click $((RANDOM % 540)) $((RANDOM % 960)); sleep 0.1; continue
    fi
    read -r phase name x y <<<"${buttons[RANDOM % ${#buttons[@]}]}"
    if [[ $phase == after-* ]]; then
      for b in "${buttons[@]}"; do
        set -- $b
        if [ "$2" = "${phase#after-}" ]; then click "$3" "$4"; sleep 0.25; break; fi
      done
      for _ in $(seq $((1 + RANDOM % 3))); do click "$x" "$y"; sleep 0.12; done
    else
      click "$x" "$y"; sleep 0.2
    fi
  done
}

# Once the window shows: level LEVEL's solution and the buttons, in a random order, until stopped.
player() {  # LEVEL LOG
  local level=$1 log=$2 pts moves
  for _ in $(seq 200); do grep -q "first frame shown" "$log" 2>/dev/null && break; sleep 0.02; done
  if (( level % 2 == 0 )); then pts=("${even[@]}"); moves="0 2 1 0 2 1"; else pts=("${odd[@]}"); moves="0 3 2 0 1 2 3 1"; fi
  (( RANDOM % 2 )) && press_buttons 8
  local n=0
  for k in $moves; do
    click ${pts[$k]}
    n=$((n + 1))
    if (( n % 2 == 0 )); then sleep 0.75; else sleep 0.2; fi  # a drop, a completed tube's bounce
  done
  while true; do press_buttons 1; done
}

data=$work/data journal=$work/journal events=$work/events reported=$work/reported
runs=0 fresh=0 acked=0 lost=0 badopen=0 level=0 events_acked=0 events_lost=0 events_duplicated=0
deadline=$(( minutes > 0 ? $(date +%s) + minutes * 60 : 0 ))
while (( runs < kills )); do
  (( deadline > 0 && $(date +%s) >= deadline )) && break
  if (( runs % 4 == 0 )); then rm -rf "$data" "$journal" "$events"; : >"$reported"; fresh=$((fresh + 1)); level=0; fi
  before=$(grep -c '^ack' "$journal" 2>/dev/null || true)
  events_before=$(grep -c '^stored' "$events" 2>/dev/null || true)
  log=$work/game.log
  : >"$log"
  BALLSORT_WRITE_JOURNAL=$journal BALLSORT_EVENT_JOURNAL=$events "$game" --data-dir "$data" --levels "$levels" --windowed 540 960 --msaa 0 2>"$log" &
  pid=$!
  player "$level" "$log" &
  clicker=$!
  # Anywhere from the start-up to a few seconds into play.
  sleep "$((RANDOM % 5))"."$(printf '%03d' $((RANDOM % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  kill "$clicker" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  wait "$clicker" 2>/dev/null || true
  runs=$((runs + 1))
  after=$(grep -c '^ack' "$journal" 2>/dev/null || true)
  acked=$((acked + ${after:-0} - ${before:-0}))
  events_after=$(grep -c '^stored' "$events" 2>/dev/null || true)
  events_acked=$((events_acked + ${events_after:-0} - ${events_before:-0}))

  # Opened again: cleanly, nothing moved aside, every acknowledged write there.
  dump=$work/dump.json
  printf 'dump\n' | "$sim" --data-dir "$data" --levels "$levels" >"$dump" 2>"$work/sim.err" || true
  # The services keep their own stores beside it (remote configuration, analytics queue), and the
  # folder's lock file (one game per folder) is there too; a file of theirs set aside as damaged
  # counts as a failed open too.
  aside=$(find "$data" -mindepth 1 -maxdepth 1 ! -name 'prefs.sqlite' ! -name 'prefs.sqlite-wal' ! -name 'prefs.sqlite-shm' \
    ! -name 'ballsort.lock' \
    ! -regex '.*/\(remote_config\|analytics\)\.sqlite\(-journal\|-wal\|-shm\)?' | head -3)
  if ! grep -q '"prefs"' "$dump" || grep -q '"error"' "$dump" || [ -n "$aside" ]; then
    badopen=$((badopen + 1))
    echo "kill $runs: the store did not open cleanly: $(head -c 400 "$dump") $(cat "$work/sim.err") ${aside}"
    cp -r "$data" "$work/../ballsort-kill-failure-$runs" 2>/dev/null || true
    rm -rf "$data" "$journal" "$events"
    continue
  fi
  [ -f "$journal" ] || : >"$journal"
  [ -f "$events" ] || : >"$events"
  if ! result=$(python3 "$here/check_journal.py" "$journal" "$dump" --events "$events" "$data/analytics.sqlite"); then
    # A loss stays in the store until the next fresh install: each one is counted once.
    problems=$(grep -vE '^checked' <<<"$result" || true)
    fresh_lines=$(grep -vxF -f "$reported" <<<"$problems" || true)
    if [ -z "$problems" ]; then
      lost=$((lost + 1)); echo "kill $runs (seed $seed): the checker failed"
    elif [ -n "$fresh_lines" ]; then
      printf '%s\n' "$fresh_lines" >>"$reported"
      n=$(grep -cE '^(lost|torn):' <<<"$fresh_lines" || true); lost=$((lost + n))
      e=$(grep -c '^lost event' <<<"$fresh_lines" || true); events_lost=$((events_lost + e))
      d=$(grep -c '^duplicated event' <<<"$fresh_lines" || true); events_duplicated=$((events_duplicated + d))
      u=$(grep -c '^unreadable' <<<"$fresh_lines" || true); badopen=$((badopen + u))
      echo "kill $runs (seed $seed):"; printf '%s\n' "$fresh_lines"
      cp -r "$data" "$work/../ballsort-kill-failure-$runs" 2>/dev/null || true
    fi
  fi
  level=$(sed -n 's/.*"level":\([0-9]*\).*/\1/p' "$dump" | head -1)
  level=${level:-0}
done
# Killed between the tap on a random theme unlock and the theme's opening (2.8 s later with eleven
# themes locked): the coins paid and the theme unlocked are stored both or neither. A run whose tap
# did not land (coins and themes as before) says nothing and is counted apart.
themes_at=$(for b in "${buttons[@]}"; do set -- $b; [ "$2" = themesButton ] && { echo "$3 $4"; break; }; done || true)
random_at=$(for b in "${buttons[@]}"; do set -- $b; [ "$2" = RandomBallButton ] && { echo "$3 $4"; break; }; done || true)
[ -n "$themes_at" ] && [ -n "$random_at" ] || { echo "could not find the themes and random unlock buttons"; exit 1; }
unlock_runs=$(( kills / 4 > 25 ? 25 : kills / 4 < 2 ? 2 : kills / 4 ))
unlock_kills=0 unlock_landed=0 unlock_halfdone=0
for (( u = 0; u < unlock_runs; u++ )); do
  (( deadline > 0 && $(date +%s) >= deadline && u > 0 )) && break
  rm -rf "$data"
  # A first run (every unlock key written, eleven ball themes locked), then 310 coins: one unlock.
  printf 'launch\nframes 2\npref tutorial_done 1\npref user_coin 310\n' | "$sim" --data-dir "$data" --levels "$levels" >/dev/null 2>&1
  log=$work/game.log
  : >"$log"
  "$game" --data-dir "$data" --levels "$levels" --windowed 540 960 --msaa 0 2>"$log" &
  pid=$!
  for _ in $(seq 200); do grep -q "first frame shown" "$log" 2>/dev/null && break; sleep 0.02; done
  sleep 0.5
  click $themes_at
  sleep 0.8  # the themes screen slides in
  click $random_at
  sleep 0."$(printf '%03d' $((100 + RANDOM % 900)))"
  (( RANDOM % 2 )) && sleep 1.4  # late in the draw, still before the opening
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unlock_kills=$((unlock_kills + 1))
  verdict=$(printf 'dump\n' | "$sim" --data-dir "$data" --levels "$levels" 2>/dev/null | python3 -c '
import json, sys
prefs = json.loads(sys.stdin.readline())["prefs"]
coins = prefs.get("user_coin")
themes = sum(prefs.get("ball_%d" % i, 0) for i in range(1, 12))
if coins == 310 and themes == 0: print("missed")
elif (coins, themes) == (10, 1): print("whole")
else: print("half-done: user_coin %s with %d ball themes unlocked" % (coins, themes))
' 2>&1 || echo "unreadable")
  case $verdict in
    missed) ;;
    whole) unlock_landed=$((unlock_landed + 1)) ;;
    *) unlock_landed=$((unlock_landed + 1)); unlock_halfdone=$((unlock_halfdone + 1))
       echo "unlock kill $unlock_kills (seed $seed): $verdict" ;;
  esac
done
(( unlock_landed > 0 )) || echo "no random unlock tap landed before its kill: the unlock window was not tried"

echo "kills: $runs runs, $runs kills, $fresh fresh installs, $acked acknowledged writes, $lost lost writes, $badopen failed opens, $events_acked acknowledged events, $events_lost lost events, $events_duplicated duplicated events, $unlock_kills kills in a random unlock ($unlock_landed after the tap, $unlock_halfdone half-done)"
(( lost == 0 && badopen == 0 && events_lost == 0 && events_duplicated == 0 && unlock_halfdone == 0 && unlock_landed > 0 ))
