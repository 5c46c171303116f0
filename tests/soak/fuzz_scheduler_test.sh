#!/usr/bin/env bash
# tools/soak/fuzz.sh with stand-in fuzz targets (shell scripts that answer like libFuzzer at a set
# rate): the cores freed by fast targets that reach the goal go to the slow one, targets take
# turns on fewer cores than targets, and a crash is reported with its input and not fuzzed again.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in target: RATE inputs a second until -runs or -max_total_time, whichever comes first;
# with FAKE_CRASH naming it, a crash input and an error instead.
mkdir -p "$work/build/fuzz"
make_target() {  # NAME RATE
  cat >"$work/build/fuzz/fuzz_$1" <<EOF
#!/usr/bin/env bash
runs=-1 total=0 prefix=./
for arg in "\$@"; do
  case \$arg in
    -runs=*) runs=\${arg#-runs=} ;;
    -max_total_time=*) total=\${arg#-max_total_time=} ;;
    -artifact_prefix=*) prefix=\${arg#-artifact_prefix=} ;;
  esac
done
if [ "\${FAKE_CRASH:-}" = "$1" ]; then
  echo "==1==ERROR: AddressSanitizer: heap-buffer-overflow"; echo boom >"\${prefix}crash-1"; exit 1
fi
n=\$(( $2 * total ))
if (( runs > 0 && runs < n )); then n=\$runs; fi
sleep "\$(awk -v n=\$n 'BEGIN { print n / $2 }')"
echo "stat::number_of_executed_units: \$n"
EOF
  chmod +x "$work/build/fuzz/fuzz_$1"
}
make_target level_container 1000
make_target prefs_file 20
make_target remote_config 1000
make_target services_settings 1000

line() {  # OUTPUT TARGET
  grep "^fuzz $2:" <<<"$1"
}

# A goal on six cores: the services targets stop at it and the preference file takes their cores.
out=$(FUZZ_GOAL=1000 FUZZ_LOGS=$work/logs "$root/tools/soak/fuzz.sh" "$work/build" 6 6)
status=$?
[ $status = 0 ] || fail "a run without crashes exited with $status: $out"
for target in remote_config services_settings; do
  line "$out" $target | grep -Eq ": 1000 executions in [0-9]+ s \([0-9]+/s, 1 worker\), 0 crashes" ||
    fail "$target did not stop at the goal: $(line "$out" $target)"
done
prefs_workers=$(line "$out" prefs_file | sed -n 's/.*, \([0-9]*\) workers[,)].*/\1/p')
(( ${prefs_workers:-0} >= 5 )) || fail "the preference file got no freed cores: $(line "$out" prefs_file)"
line "$out" prefs_file | grep -q "workers, short of the goal of 1000), 0 crashes" ||
  fail "the preference file's shortfall is not told: $(line "$out" prefs_file)"

# No goal, two cores for four targets: two turns sharing the time, every target fuzzed in its turn.
out=$("$root/tools/soak/fuzz.sh" "$work/build" 4 2)
status=$?
[ $status = 0 ] || fail "the run in turns exited with $status"
[ "$(grep -c ' executions in 2 s .*1 worker), 0 crashes$' <<<"$out")" = 4 ] ||
  fail "not every target had a turn of half the time: $out"

# A crash: reported with its kept input and replay command, and that target is not started again.
out=$(FAKE_CRASH=remote_config FUZZ_GOAL=1000 FUZZ_LOGS=$work/logs "$root/tools/soak/fuzz.sh" "$work/build" 3 6)
status=$?
[ $status = 1 ] || fail "a crash exited with $status"
line "$out" remote_config | grep -q "(.*1 worker.*), 1 crashes$" || fail "the crash was not counted once: $out"
grep -q "crash in worker 0: ==1==ERROR: AddressSanitizer: heap-buffer-overflow" <<<"$out" || fail "no cause given: $out"
grep -q "replay: $work/build/fuzz/fuzz_remote_config $work/logs/remote_config-crash-1" <<<"$out" || fail "no replay line: $out"
[ -f "$work/logs/remote_config-crash-1" ] || fail "the crash input was not kept"

(( failures == 0 )) && echo "fuzz scheduler: all cases pass"
(( failures == 0 ))
