#!/usr/bin/env bash
# The layers point down only: game code sees the platform interfaces and never an engine internal,
# a backend, a tool, or an operating-system library; the platform interfaces see nothing below them.
set -u
src=${1:?usage: check_layers.sh SRC_DIR}
status=0
forbid() {  # forbid WHAT PATTERN DIR...
  local what=$1 pattern=$2; shift 2
  local hits
  hits=$(cd "$src" && grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$what:"
    echo "$hits"
    status=1
  fi
}
game="app board progress services presentation content"
# shellcheck disable=SC2086
forbid "game code includes an engine internal, a backend or a tool" 'engine/|backends/|tools/|sim/' $game
# shellcheck disable=SC2086
forbid "game code includes an operating-system, window, GL or database library" \
  'SDL|GL/|GLES|EGL|sqlite3|emscripten|curl/|unistd\.h|pthread\.h' $game
# shellcheck disable=SC2086
forbid "game code opens files or starts threads of its own (data comes through the engine's resources)" \
  'filesystem>|fstream>|cstdio>|mutex>|thread>' app board progress services presentation
forbid "a platform interface includes an engine internal or a backend" 'engine/|backends/' platform
forbid "the engine includes a backend" 'backends/' engine
[ $status -eq 0 ] && echo "layers hold"
exit $status
