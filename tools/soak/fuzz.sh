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
# inputs, at a much lower rate). With fewer cores than targets the targets run in turns, each for
# SECONDS.
#
# Prints one line per target, "fuzz <target>: N executions in S s (R/s, W workers), C crashes",
# with N summed over its workers. A crash is explained below its line: the input and the worker's
# log are kept in FUZZ_LOGS (build/fuzz/fuzz-logs/<time>/ unless set) and the command that replays
# the input is printed. Exit status 1 on any crash.
# Usage: fuzz.sh FUZZ_BUILD_DIR SECONDS [CORES]   (CORES: default $FUZZ_CORES, else 2)
set -uo pipefail
build=$1 seconds=$2 cores=${3:-${FUZZ_CORES:-2}}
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

# One worker: fuzz_<target> with its flags; its log and crash inputs in $work/<target>/w<i>.
start_worker() {  # TARGET INDEX
  local target=$1 i=$2 name=${1#fuzz_}
  local dir=$work/$name flagsfile=$root/fuzz/$name.flags
  (( i > 0 && i == workers[$name] - 1 )) && [ -f "$root/fuzz/$name.wide.flags" ] && flagsfile=$root/fuzz/$name.wide.flags
  mkdir -p "$dir/corpus" "$dir/w$i"
  local flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
               -artifact_prefix="$dir/w$i/")
  [ -f "$root/fuzz/$name.dict" ] && flags+=(-dict="$root/fuzz/$name.dict")
  local extra=()
  [ -f "$flagsfile" ] && read -r -a extra <"$flagsfile" && flags+=("${extra[@]}")
  echo "${flags[*]}" >"$dir/w$i.flags"
  local seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  ( "$build/fuzz/$target" "${flags[@]}" "$dir/corpus" "${seeds[@]}" >"$dir/w$i.log" 2>&1 &
    echo $! >"$dir/w$i.pid"
    wait $!
    { echo $? >"$dir/w$i.status"; } 2>/dev/null ) &
}

# All targets at once when there are cores for them, else in turns of CORES targets.
batch=$(( cores < ${#targets[@]} ? cores : ${#targets[@]} ))
for (( first = 0; first < ${#targets[@]}; first += batch )); do
  for target in "${targets[@]:first:batch}"; do
    for (( i = 0; i < workers[${target#fuzz_}]; ++i )); do start_worker "$target" "$i"; done
  done
  wait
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
  for (( i = 0; i < workers[$name]; ++i )); do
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
  rate=$(( runs / (seconds > 0 ? seconds : 1) ))
  label=worker; (( workers[$name] > 1 )) && label=workers
  echo "fuzz $name: $runs executions in $seconds s ($rate/s, ${workers[$name]} $label), $crashes crashes"
  printf '%s' "$report"
done
(( failures == 0 ))
