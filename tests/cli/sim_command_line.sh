#!/usr/bin/env bash
# ballsort-sim's command line and script checks: --help lists the script language (as README.md does),
# values that do not fit are refused with their line number, and a runaway line is not echoed whole.
# Usage: sim_command_line.sh BALLSORT_SIM LEVELS_DIR README
set -uo pipefail
sim=$1 levels=$2 readme=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for flag in --help -h; do
  help=$("$sim" $flag 2>&1); rc=$?
  [ "$rc" -eq 0 ] || fail "$flag: exit $rc"
  [[ $help == "usage: ballsort-sim"* ]] || fail "$flag: ${help:0:200}"
done
# Every command line of the help, word for word, in the README too.
commands=$(printf '%s\n' "$help" | sed -n '/^Script commands:/,$p' | tail -n +2)
for command in pref launch restart-app advance frames tap tap-at where press call key dump; do
  grep -q "^  $command " <<<"$commands" || fail "--help does not list $command"
done
while IFS= read -r line; do
  grep -qxF -- "$line" "$readme" || fail "README.md lacks the help line: $line"
done <<<"$commands"

# case NAME STATUS TEXT SCRIPT [OPTIONS...]: the run's status, and TEXT in its error output.
case_() {
  local name=$1 status=$2 text=$3 script=$4; shift 4
  local err rc
  err=$(printf '%b' "$script" | timeout 60 "$sim" --levels "$levels" "$@" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: exit $rc, expected $status: ${err:0:300}"
  [[ $err == *"$text"* ]] || fail "$name: no \"$text\" in: ${err:0:300}"
}
case_ "advance past a day" 2 "line 2: advance: 1e9 is not a number of seconds from 0 to 86400" 'launch\nadvance 1e9\n'
case_ "advance inf" 2 "line 3: advance: inf is not" 'launch\n# comment\nadvance inf\n'
case_ "advance nan" 2 "line 2: advance: nan is not" 'launch\nadvance nan\n'
case_ "frames past a day" 2 "line 2: frames: 99999999 is not a frame count" 'launch\nframes 99999999\n'
case_ "tap-at inf" 2 "line 3: tap-at: the point must be two finite numbers" 'launch\nframes 1\ntap-at inf 3\n'
case_ "tap before the first frame" 2 "line 4: tap: the level is not built until a frame has run" \
  'pref installed 1\npref tutorial_done 1\nlaunch\ntap #0\n'
case_ "a day is fine" 0 "" 'launch\nadvance 0\nframes 0\n'
case_ "negative seed" 2 "--seed needs a whole number, 0 or more, not -1" '' --seed -1
case_ "negative seed with =" 2 "--seed needs a whole number, 0 or more, not -1" '' --seed=-1
case_ "seed past 64 bits" 2 "--seed needs a whole number" '' --seed 99999999999999999999
# --think: the same game at a slower pace (more frames, the same moves, taps and presses).
summary() { "$sim" --autoplay 0-3 --seed 3 --levels "$levels" "$@" 2>&1 | sed -E 's/, [0-9]+ frames//; s/, [0-9.]+ s$//'; }
[ "$(summary)" = "$(summary --think 0.5)" ] || fail "--think changed the run: $(summary --think 0.5)"
frames() { "$sim" --autoplay 0-3 --seed 3 --levels "$levels" "$@" | sed -E 's/.* ([0-9]+) frames.*/\1/'; }
[ "$(frames --think 0.5)" -gt $(($(frames) + 300)) ] || fail "--think 0.5 added too few frames"
err=$("$sim" --autoplay 0-3 --think -1 2>&1); rc=$?
[ "$rc" -eq 2 ] && [[ $err == *"--think needs seconds from 0 to 60, not -1"* ]] || fail "--think -1: exit $rc: ${err:0:200}"
mkdir "$work/folder"
out=$("$sim" "$work/folder" 2>&1); rc=$?
[ "$rc" -eq 2 ] && [[ $out == *"is a folder"* ]] || fail "script that is a folder: exit $rc: ${out:0:200}"

# A 50 MB line on standard input: the line limit stops it at line 1, the error shows only the
# start of it, and the line is never held whole.
head -c 50000000 /dev/zero | tr '\0' x >"$work/long.sim"
err=$("$sim" <"$work/long.sim" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "50 MB line: exit $rc"
[[ $err == *"line 1: longer than the limit of 65536 bytes for a script line (\"xxxx"* ]] || fail "50 MB line: ${err:0:300}"
[ "${#err}" -lt 1000 ] || fail "50 MB line: ${#err} characters of error output"

# Script files: an 80 MB one-line file, a device and a missing file are one line each (exit 2);
# a byte-order mark before the first command is no part of it; a pipe is read like a file.
head -c 80000000 /dev/zero | tr '\0' x >"$work/huge.sim"
file_case() {  # file_case NAME STATUS TEXT SCRIPT_PATH
  local err rc
  err=$(timeout 60 "$sim" --levels "$levels" "$4" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq "$2" ] || fail "$1: exit $rc, expected $2: ${err:0:300}"
  [[ $err == *"$3"* ]] || fail "$1: no \"$3\" in: ${err:0:300}"
  [ "${#err}" -lt 1000 ] || fail "$1: ${#err} characters of error output"
}
file_case "80 MB one-line script" 2 "huge.sim: is 80000000 bytes, more than the limit of 16777216 bytes" "$work/huge.sim"
file_case "device as the script" 2 "the script /dev/zero: is a character device, not a regular file" /dev/zero
file_case "missing script" 2 "nowhere.sim: no such file" "$work/nowhere.sim"
printf '\xef\xbb\xbflaunch\nframes 1\n' >"$work/bom.sim"
file_case "byte-order mark" 0 "" "$work/bom.sim"
out=$("$sim" --levels "$levels" <(printf '\xef\xbb\xbflaunch\nframes 1\ndump\n') 2>&1); rc=$?
[ "$rc" -eq 0 ] && [[ $out == *'"frame":1'* ]] || fail "script from a pipe: exit $rc: ${out:0:200}"
# --help states the limits.
[[ $help == *"at most 16 MiB"*"at most 64 KiB"* ]] || fail "--help does not state the script limits"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "ballsort-sim's command line and script checks behave"
