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
game="app board progress services presentation content assist"
# shellcheck disable=SC2086
forbid "game code includes an engine internal, a backend or a tool" 'engine/|backends/|tools/|sim/' $game
# shellcheck disable=SC2086
forbid "game code includes an operating-system, window, GL or database library" \
  'SDL|GL/|GLES|EGL|sqlite3|emscripten|curl/|unistd\.h|pthread\.h' $game
# shellcheck disable=SC2086
forbid "game code opens files or starts threads of its own (data comes through the engine's resources)" \
  'filesystem>|fstream>|cstdio>|mutex>|thread>' app board progress services presentation assist
forbid "a platform interface includes an engine internal or a backend" 'engine/|backends/' platform
forbid "the engine includes a backend" 'backends/' engine
# The backends: three hosts (desktop window, browser page, headless clock) that never include one
# another, over shared rooms that include no host: boot/ (bootGame, the one start of the game on
# every host), common/ (asset sources), gl/ (the renderer, which includes no other backend),
# native/ (services of a program on this machine: SQLite, libcurl, the desktop's address handler),
# script/ (the script language and the game's read-only view), services/ (the ad networks, remote
# configuration and settings every target shares), windowed/ (what both windowed hosts draw).
# The browser build has no native services.
forbid "the desktop backend includes another host" 'backends/(web|headless)/' backends/desktop
forbid "the browser backend includes another host or the native services" 'backends/(desktop|headless|native)/' backends/web
forbid "the headless backend includes another host" 'backends/(desktop|web)/' backends/headless
forbid "a shared backend room includes a host" 'backends/(desktop|web|headless)/' \
  backends/boot backends/common backends/gl backends/native backends/script backends/services backends/windowed
forbid "the renderer includes another backend" 'backends/(boot|common|native|script|services|windowed)/' backends/gl
forbid "a room every target shares includes the native services" 'backends/native/' \
  backends/boot backends/common backends/script backends/services backends/windowed
[ $status -eq 0 ] && echo "layers hold"
exit $status
