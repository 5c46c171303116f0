#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each, all at once, on its seed corpus
# (fuzz/corpus/<target>/, replayed first) with its dictionary (fuzz/<target>.dict) and extra flags
# (fuzz/<target>.flags) when present. Prints one line per target; a crash names the input and the
# command that replays it, and the input is kept in build/fuzz/crashes/.
# Usage: fuzz.sh FUZZ_BUILD_DIR SECONDS
set -uo pipefail
build=$1 seconds=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/crashes"

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$(basename "$exe")")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in $build/fuzz"; exit 1; }

for target in "${targets[@]}"; do
  name=${target#fuzz_}
  mkdir -p "$work/$name/new" "$work/$name/artifacts"
  flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$work/$name/artifacts/")
  [ -f "$root/fuzz/$name.dict" ] && flags+=(-dict="$root/fuzz/$name.dict")
  [ -f "$root/fuzz/$name.flags" ] && read -r -a extra <"$root/fuzz/$name.flags" && flags+=("${extra[@]}")
  ( "$build/fuzz/$target" "${flags[@]}" "$work/$name/new" "$root/fuzz/corpus/$name" >"$work/$name/log" 2>&1
    echo $? >"$work/$name/status" ) &
done
wait

failures=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  status=$(cat "$work/$name/status")
  crashes=0
  for artifact in "$work/$name/artifacts"/*; do
    [ -e "$artifact" ] || continue
    crashes=$((crashes + 1))
    kept=$build/crashes/$name-$(basename "$artifact")
    cp "$artifact" "$kept"
    echo "fuzz $name: $(grep -m1 -E 'ERROR|runtime error|abort|terminate' "$work/$name/log" || echo 'a crash')"
    echo "  replay: $build/fuzz/$target $kept"
  done
  if [ "$status" != 0 ] && [ "$crashes" = 0 ]; then
    crashes=1
    echo "fuzz $name: exit status $status:"; tail -5 "$work/$name/log"
  fi
  failures=$((failures + crashes))
  echo "fuzz $name: ${runs:-0} executions in $seconds s, $crashes crashes"
done
(( failures == 0 ))
