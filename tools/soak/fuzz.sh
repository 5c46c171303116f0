#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS on CORES cores in all, on its seed corpus
# (fuzz/corpus/<target>/, replayed first) with its dictionary (fuzz/<target>.dict) and libFuzzer
# flags (fuzz/<target>.flags) when present.
#
# Cores: each target gets one worker process, and the cores left over go to the targets by their
# share in fuzz/shares (the slow ones get more, so every target runs a like number of inputs). The
# workers of one target share one corpus folder and pick up each other's finds (libFuzzer reloads
# it every second), as -jobs would, but each with a log and flags of its own: when a target has two
# workers or more, its last one runs with fuzz/<target>.wide.flags if present (room for much larger
# inputs, at a much lower rate). With fewer cores than targets the targets run in turns that share
# SECONDS out, so the whole run still takes SECONDS.
#
# FUZZ_GOAL=N (executions per target) spends the cores where they are short: a target's workers
# (but its wide one) stop once together they have run N inputs, and each core so freed goes to a
# target that has not reached N yet (the largest share per running worker first) for the time
# left. The fast targets reach the goal in a part of the time and the slow ones get their cores.
#
# Prints one line per target, "fuzz <target>: N executions in S s (R/s, W workers), C crashes",
# with N summed over its workers and S the time it was fuzzed (its turn; with a goal, the fast
# targets take a part of it); a target that did not reach the goal says so inside the brackets. A
# crash is explained below its line: the input and the worker's log are kept in FUZZ_LOGS
# (build/fuzz/fuzz-logs/<time>/ unless set) and the command that replays the input is printed.
# Exit status 1 on any crash.
# Usage: fuzz.sh FUZZ_BUILD_DIR SECONDS [CORES]   (CORES: default $FUZZ_CORES, else 2)
set -uo pipefail
build=$1 seconds=$2 cores=${3:-${FUZZ_CORES:-2}} goal=${FUZZ_GOAL:-0}
root=$(cd "$(dirname "$0")/../.." && pwd)
logs=${FUZZ_LOGS:-$build/fuzz-logs/$(date +%Y%m%d-%H%M%S)}
work=$(mktemp -d)
# Stopped early, the workers stop too.
stop_workers() {
  local pidfile
  for pidfile in "$work"/*/w*.pid; do [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null; done
  wait
}
trap 'rm -rf "$work"' EXIT
trap 'stop_workers; exit 130' INT TERM
(( cores >= 1 )) || { echo "fuzz: CORES must be at least 1" >&2; exit 2; }
[[ $goal =~ ^[0-9]+$ ]] || { echo "fuzz: FUZZ_GOAL must be a number of executions" >&2; exit 2; }

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$(basename "$exe")")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in $build/fuzz"; exit 1; }

# Workers per target: one each, then every spare core to the target with the largest share per
# worker it already has.
declare -A workers share
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  workers[$name]=1
  share[$name]=$(awk -v n="$name" '$1 == n { print $2 }' "$root/fuzz/shares" 2>/dev/null)
  share[$name]=${share[$name]:-0}
done
for (( spare = cores - ${#targets[@]}; spare > 0; --spare )); do
  best=""
  for target in "${targets[@]}"; do
    name=${target#fuzz_}
    if [ -z "$best" ] || (( share[$name] * workers[$best] > share[$best] * workers[$name] )); then best=$name; fi
  done
  (( share[$best] > 0 )) || break
  workers[$best]=$(( workers[$best] + 1 ))
done

# A target's first workers; started[name] counts every worker it has had, extras included.
declare -A started running met
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  started[$name]=0 running[$name]=0 met[$name]=0
done

# The wide worker of a target: the last of its first workers, when it has two or more and wide flags.
is_wide() {  # NAME INDEX
  (( $2 > 0 && $2 == workers[$1] - 1 )) && [ -f "$root/fuzz/$1.wide.flags" ]
}

# One worker: fuzz_<target> with its flags for SECONDS_LEFT; its log and crash inputs in
# $work/<target>/w<i>. With a goal, a target's first workers (but the wide one) share it out.
start_worker() {  # NAME SECONDS_LEFT
  local name=$1 left=$2 i=${started[$1]}
  local dir=$work/$name flagsfile=$root/fuzz/$name.flags
  started[$name]=$(( i + 1 ))
  running[$name]=$(( running[$name] + 1 ))
  local wide=0
  if (( i < workers[$name] )) && is_wide "$name" "$i"; then wide=1 flagsfile=$root/fuzz/$name.wide.flags; fi
  mkdir -p "$dir/corpus" "$dir/w$i"
  local flags=(-max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
               -artifact_prefix="$dir/w$i/")
  if (( goal > 0 && i < workers[$name] && wide == 0 )); then
    local bounded=${workers[$name]}
    (( bounded > 1 )) && [ -f "$root/fuzz/$name.wide.flags" ] && bounded=$(( bounded - 1 ))
    flags+=(-runs=$(( (goal + bounded - 1) / bounded )))
    echo "$i" >"$dir/w$i.bounded"
  fi
  [ -f "$root/fuzz/$name.dict" ] && flags+=(-dict="$root/fuzz/$name.dict")
  local extra=()
  [ -f "$flagsfile" ] && read -r -a extra <"$flagsfile" && flags+=("${extra[@]}")
  echo "${flags[*]}" >"$dir/w$i.flags"
  date +%s >"$dir/w$i.start"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  ( "$build/fuzz/fuzz_$name" "${flags[@]}" "$dir/corpus" "${seeds[@]}" >"$dir/w$i.log" 2>&1 &
    echo $! >"$dir/w$i.pid"
    wait $!
    { code=$?; date +%s >"$dir/w$i.end"; echo $code >"$dir/w$i.status"; } 2>/dev/null ) &
}

# The target a freed core goes to: one short of the goal, the largest share per running worker.
short_of_goal() {  # TARGETS...
  local best="" target name
  for target in "$@"; do
    name=${target#fuzz_}
    (( met[$name] )) && continue
    if [ -z "$best" ] || (( share[$name] * (running[$best] + 1) > share[$best] * (running[$name] + 1) )); then
      best=$name
    fi
  done
  echo "$best"
}

# Waits for the workers of TARGETS; a bounded worker done before the end hands its core on.
run_batch() {  # TARGETS...
  local batch_end=$(( $(date +%s) + turn_seconds )) target name i status left next
  declare -A done_workers=()
  for target in "$@"; do
    name=${target#fuzz_}
    for (( i = 0; i < workers[$name]; ++i )); do start_worker "$name" "$turn_seconds"; done
  done
  while :; do
    local alive=0
    for target in "$@"; do name=${target#fuzz_}; alive=$(( alive + running[$name] )); done
    (( alive > 0 )) || break
    wait -n 2>/dev/null || { (( $? == 127 )) && sleep 1; }
    for target in "$@"; do
      name=${target#fuzz_}
      for (( i = 0; i < started[$name]; ++i )); do
        [ -n "${done_workers[$name.$i]:-}" ] && continue
        [ -f "$work/$name/w$i.status" ] || continue
        done_workers[$name.$i]=1
        running[$name]=$(( running[$name] - 1 ))
        status=$(cat "$work/$name/w$i.status")
        # A crash ends the target's fuzzing: the input is kept and reported below.
        if [ "$status" != 0 ] || [ -f "$work/$name/w$i.bounded" ]; then met[$name]=1; fi
        left=$(( batch_end - $(date +%s) ))
        if (( goal > 0 && left > 1 )); then
          next=$(short_of_goal "$@")
          [ -n "$next" ] && start_worker "$next" "$left"
        fi
      done
    done
  done
}

# All targets at once when there are cores for them, else in turns of CORES targets.
batch=$(( cores < ${#targets[@]} ? cores : ${#targets[@]} ))
turns=$(( (${#targets[@]} + batch - 1) / batch ))
turn_seconds=$(( seconds / turns ))
(( turn_seconds >= 1 )) || turn_seconds=1
for (( first = 0; first < ${#targets[@]}; first += batch )); do
  run_batch "${targets[@]:first:batch}"
done

# A worker's executions: its final count, or the last progress line when it stopped early.
executions() {  # LOG
  local n
  n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -1)
  [ -n "$n" ] || n=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$1" | tail -1)
  echo "${n:-0}"
}

failures=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  dir=$work/$name
  runs=0 crashes=0 report=""
  for (( i = 0; i < started[$name]; ++i )); do
    runs=$(( runs + $(executions "$dir/w$i.log") ))
    found=0
    for artifact in "$dir/w$i"/*; do
      [ -e "$artifact" ] || continue
      # A slow input is noted by libFuzzer but is no failure; a timeout is.
      case $(basename "$artifact") in slow-unit-*) continue ;; esac
      found=$((found + 1))
      mkdir -p "$logs"
      kept=$logs/$name-$(basename "$artifact")
      cp "$artifact" "$kept"
      cp "$dir/w$i.log" "$logs/$name.w$i.log"
      # The sanitizer's or libFuzzer's first complaint; for a broken rule, the fuzzer's own line before it.
      why=$(awk '/runtime error|ERROR: [A-Za-z]*Sanitizer|ERROR: libFuzzer|Assertion/ {
                   print (/deadly signal/ && prev != "" ? prev : $0); exit } { prev = $0 }' "$dir/w$i.log")
      report+="  $(basename "$artifact" | cut -d- -f1) in worker $i: ${why:-see the log}"$'\n'
      report+="  input: $kept (log: $logs/$name.w$i.log)"$'\n'
      report+="  replay: $build/fuzz/$target $kept"$'\n'
    done
    status=$(cat "$dir/w$i.status" 2>/dev/null || echo "none")
    if [ "$status" != 0 ] && (( found == 0 )); then
      found=1
      mkdir -p "$logs"
      cp "$dir/w$i.log" "$logs/$name.w$i.log"
      report+="  worker $i stopped with status $status (log: $logs/$name.w$i.log):"$'\n'
      report+="$(tail -5 "$dir/w$i.log" | sed 's/^/    /')"$'\n'
    fi
    crashes=$((crashes + found))
  done
  failures=$((failures + crashes))
  # The time from its first worker's start to its last one's end: with a goal, part of its turn.
  took=$(cat "$dir"/w*.end 2>/dev/null | sort -n | tail -1)
  took=$(( ${took:-0} - $(sort -n "$dir"/w*.start | head -1) ))
  (( took < 1 )) && took=1
  (( took > turn_seconds )) && took=$turn_seconds
  rate=$(( runs / took ))
  label=worker; (( started[$name] > 1 )) && label=workers
  short=""; (( goal > 0 && runs < goal )) && short=", short of the goal of $goal"
  echo "fuzz $name: $runs executions in $took s ($rate/s, ${started[$name]} $label$short), $crashes crashes"
  printf '%s' "$report"
done
(( failures == 0 ))
