#!/usr/bin/env bash
# The long forms of the robustness runs, all at once for MINUTES minutes (./x soak builds first):
#   autoplay  every level with the solver's moves, again and again with new seeds (native build)
#   monkey    seeded random play with the invariants checked every frame (sanitizer build)
#   kills     the desktop game killed at random moments, up to 200 times (native build, Xvfb)
#   fuzz      every fuzz target for the whole time, or in turns that share it on fewer cores than
#             targets (fuzz build)
# Prints what each tried and its failures, then one verdict line; exit status 1 on any failure.
# Usage: soak.sh [--minutes N] [--seed S]
# The machine is shared out as: one core for the autoplay, SOAK_MONKEYS monkeys (default 2, a core
# each), and the rest to the fuzzers (SOAK_FUZZ_CORES, at least 2); the kills take their share of
# the fuzzers' cores until they are done (200 kills take about ten minutes). The fuzzers aim at
# SOAK_FUZZ_GOAL executions per target (default 10^7): a target that has run them hands its cores to
# the targets still short of them.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=10 seed=$(date +%s)
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "usage: soak.sh [--minutes N] [--seed S]" >&2; exit 2 ;;
  esac
done
native=$root/build/native asan=$root/build/asan fuzzbuild=$root/build/fuzz
sim=$native/tools/sim/ballsort-sim
asan_sim=$asan/tools/sim/ballsort-sim
game=$native/src/backends/desktop/game/ballsort
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
end=$(( $(date +%s) + minutes * 60 ))
echo "soak: $minutes minutes from $(date -u +%H:%M:%S) UTC, seed $seed (logs kept on failure)"

# Autoplay: all 600 levels per round, a new seed (coin draws, ads) each round; the ad loads never
# answer, always fill, or fill at random, round by round.
(
  round=0 fills=(never always random)
  while (( $(date +%s) < end )); do
    "$sim" --autoplay 0-599 --seed $((seed + round)) --ad-fill "${fills[round % 3]}" >>"$out/autoplay.log" 2>&1 ||
      echo "round $round failed" >>"$out/autoplay.fail"
    round=$((round + 1))
  done
) &
# Monkeys under the sanitizers, two at once by default (a core each) on seed ranges of their own,
# 30000 frames a seed; the ads never answer, always fill or fill at random, seed by seed.
monkeys=${SOAK_MONKEYS:-2}
for ((m = 0; m < monkeys; ++m)); do
  "$asan_sim" --monkey $((seed + m * 1000000)) --frames 30000 --minutes "$minutes" --ad-fill per-seed \
    >"$out/monkey.$m.log" 2>&1 &
done
# Kills: the last minute is left for the checks after the final kill.
if [ -x "$game" ]; then
  "$root/tools/soak/kill_test.sh" "$game" "$sim" "$root/tests/fixtures/levels" 200 "$seed" "$minutes" >"$out/kills.log" 2>&1 &
fi
fuzz_cores=${SOAK_FUZZ_CORES:-$(( $(nproc) - 1 - monkeys ))}
(( fuzz_cores >= 2 )) || fuzz_cores=2
FUZZ_GOAL=${SOAK_FUZZ_GOAL:-10000000} \
  "$root/tools/soak/fuzz.sh" "$fuzzbuild" $(( minutes * 60 )) "$fuzz_cores" >"$out/fuzz.log" 2>&1 &
wait

failures=0
played=$(awk '/^autoplay:/ { n += $4 } END { print n + 0 }' "$out/autoplay.log")
autofail=$(awk '/^autoplay:/ { for (i = 1; i <= NF; ++i) if ($i == "failures,") n += $(i - 1) } END { print n + 0 }' "$out/autoplay.log")
rounds=$(grep -c '^autoplay:' "$out/autoplay.log")
echo "autoplay: $rounds rounds of levels 0-599, $played levels played, $autofail failures"
grep -v '^autoplay:' "$out/autoplay.log" | head -20
failures=$((failures + autofail))
[ -f "$out/autoplay.fail" ] && [ "$autofail" = 0 ] && { failures=$((failures + 1)); cat "$out/autoplay.fail"; }

cat "$out"/monkey.*.log >"$out/monkey.log"
awk '/^monkey total:/ { runs += $3; ev += $5; fr += $7; taps += $9; pr += $11; keys += $14; rl += $16; rs += $19;
                         le += $21; fail += $24 }
     END { printf "monkey: %d runs, %d events, %d frames, %d taps, %d button presses, %d keys, %d scene reloads, %d restarts, %d level ends, %d failures\n",
           runs, ev, fr, taps, pr, keys, rl, rs, le, fail }' "$out/monkey.log"
grep -v '^monkey' "$out/monkey.log" | head -20
totals=$(grep -c '^monkey total:' "$out/monkey.log")
monkeyfail=$(awk '/^monkey total:/ { n += $24 } END { print n + 0 }' "$out/monkey.log")
(( totals == monkeys )) || monkeyfail=$((monkeyfail + 1))
failures=$((failures + monkeyfail))

if [ -f "$out/kills.log" ]; then
  tail -1 "$out/kills.log"
  grep -v '^kills:' "$out/kills.log" | head -20
  grep -q ' 0 lost writes, 0 failed opens' "$out/kills.log" || failures=$((failures + 1))
  grep -q ' 0 lost events, 0 duplicated events' "$out/kills.log" || failures=$((failures + 1))
else
  echo "kills: skipped (no desktop game built)"
fi

cat "$out/fuzz.log"
fuzzfail=$(awk '/^fuzz .* crashes$/ { n += $(NF - 1) } END { print n + 0 }' "$out/fuzz.log")
failures=$((failures + fuzzfail))

if (( failures > 0 )); then
  keep=$root/build/soak-logs-$(date +%Y%m%d-%H%M%S)
  cp -r "$out" "$keep"
  echo "soak: $failures failures (logs in $keep)"
  exit 1
fi
echo "soak: 0 failures"
