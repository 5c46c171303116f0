#!/usr/bin/env bash
# The private-display runner the desktop tests start the game with: runs side by side each get a
# display of their own, only the command's clients (with its cookie) can connect, the command's
# status comes back, D-Bus clients are pointed away from launching a bus, and nothing is left behind.
# Usage: with_xvfb_test.sh RUNNER
set -uo pipefail
runner=$1
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: Xvfb, xauth or xdotool missing"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Eight at once: each sees its own display, reachable with its cookie and refused without one.
probe='xdotool getdisplaygeometry >/dev/null 2>&1 || exit 3
       XAUTHORITY=/nonexistent xdotool getdisplaygeometry >/dev/null 2>&1 && exit 4
       [ -n "$DBUS_SESSION_BUS_ADDRESS" ] || exit 5
       echo "$DISPLAY $XAUTHORITY" >"$1"'
for i in 1 2 3 4 5 6 7 8; do
  TMPDIR=$work "$runner" -s "-screen 0 64x64x24" sh -c "$probe" probe "$work/seen.$i" &
done
for i in 1 2 3 4 5 6 7 8; do
  wait -n; rc=$?
  # 3: no connection, 4: connected without the cookie, 5: no bus address.
  [ "$rc" -eq 0 ] || fail "a run side by side ended with $rc"
done
displays=$(cat "$work"/seen.* 2>/dev/null | cut -d' ' -f1 | sort -u | wc -l)
[ "$displays" -eq 8 ] || fail "8 runs side by side used $displays displays"

# The command's status comes back; its server and folder do not outlive it.
TMPDIR=$work "$runner" sh -c 'pgrep -f -- "-auth $XAUTHORITY" >"$1"; exit 7' probe "$work/server"
rc=$?
[ "$rc" -eq 7 ] || fail "the command's status 7 came back as $rc"
server=$(cat "$work/server")
[ -n "$server" ] || fail "no server found for the display"
[ -z "$server" ] || ! kill -0 "$server" 2>/dev/null || fail "the server (pid $server) is still running"
leftovers=$(find "$work" -maxdepth 1 -name 'with_xvfb.*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "$leftovers private folders left behind"

"$runner" >/dev/null 2>&1
[ $? -eq 2 ] || fail "no command is not refused as a usage error"

# A server that cannot start: the command does not run, and one line says why.
out=$(TMPDIR=$work "$runner" -s "-screen 0 nonsense" touch "$work/ran" 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "a server that cannot start ended with $rc"
[ ! -e "$work/ran" ] || fail "the command ran without a display"
[[ $(wc -l <<<"$out") -eq 1 && $out == "with_xvfb.sh: Xvfb did not start: "*"Invalid screen configuration"* ]] ||
  fail "the failure is not one line with the server's reason: $out"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "all passed"
