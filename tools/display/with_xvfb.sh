#!/usr/bin/env bash
# Runs a command on a display of its own: a private Xvfb, which is stopped after it.
#   usage: with_xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]    (default server args: -screen 0 1280x2000x24)
#
# Debian's xvfb-run waits for the server's "ready" signal with a bare `wait`, and when the signal
# lands before the wait begins (a loaded machine does it now and then) it waits for good. Here the
# server writes its display number to a file once it takes connections (-displayfd), which also has
# it pick a free number itself, so runs side by side never share one. Clients need the cookie in
# the display's own authority file: nobody else on the machine can draw on it or read it back.
set -euo pipefail

server_args=(-screen 0 1280x2000x24)
if [ "${1:-}" = "-s" ]; then
  read -r -a server_args <<<"${2:?with_xvfb.sh: -s needs the server arguments}"
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: with_xvfb.sh [-s \"SERVER ARGS\"] COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/with_xvfb.XXXXXX")
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server loads every cookie of its authority file whatever display it is filed under; the
# client looks its display up by number, so the entry is filed again once the number is known.
# The cookie goes to xauth on its input, never on a command line that others can list.
export XAUTHORITY=$dir/Xauthority
touch "$XAUTHORITY"
cookie=$(mcookie)
file_cookie() { xauth -q source - <<<"add $1 . $cookie"; }
file_cookie :0

Xvfb -displayfd 3 "${server_args[@]}" -nolisten tcp -auth "$XAUTHORITY" 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
# The number counts once its line is whole.
number=
for _ in $(seq 600); do
  if IFS= read -r line 2>/dev/null <"$dir/display"; then number=$line; break; fi
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "with_xvfb.sh: Xvfb did not start: $(grep -v '^(EE) *$' "$dir/server.log" | tail -2 | tr '\n' ' ')" >&2
  exit 1
fi
file_cookie ":$number"
export DISPLAY=:$number
# The display has no session bus. Without an address, D-Bus clients (SDL looks for input methods
# through one) fork to launch a bus for it; under AddressSanitizer the forked child can block for
# good on an allocator lock another thread held, so they are told of a bus that is not there.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/no-session-bus

status=0
"$@" || status=$?
exit $status
