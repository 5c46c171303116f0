#!/usr/bin/env bash
# Installs the game into a fresh prefix and runs it from another folder under Xvfb: it must find its
# levels in PREFIX/share/ballsort/levels, build level 1 without an error line, save a screenshot, and
# its program must hold no path of the source or build folder. Nothing of the tree is touched.
# Usage: installed_game.sh BUILD_DIR SOURCE_DIR check|skip-path-check
set -euo pipefail
build=$1 source=$2 paths=$3
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
  echo "skipped: Xvfb or xauth missing"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
for f in bin/ballsort share/ballsort/levels/container_{1,2,3,4}.json share/applications/ballsort.desktop \
         share/icons/hicolor/scalable/apps/ballsort.svg; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
grep -qx 'Exec=ballsort' "$prefix/share/applications/ballsort.desktop" || fail "the desktop entry does not start ballsort"

# No absolute path of this machine's tree in the program (debug info included). Sanitizer builds
# keep one: GCC writes the sanitizers' own source locations without the prefix maps.
if [ "$paths" = check ]; then
  strings "$prefix/bin/ballsort" >"$work/strings.txt"
  for tree in "$(cd "$source" && pwd -P)" "$(cd "$build" && pwd -P)"; do
    if grep -F "$tree" "$work/strings.txt" >"$work/hits.txt"; then
      head -5 "$work/hits.txt"
      fail "the installed program holds the path $tree"
    fi
  done
else
  echo "path check skipped: a sanitizer build"
fi

# From a folder that has nothing to do with the game, with no source or build path given.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
printf 'pref installed 1\npref tutorial_done 1\npref level 0\nlaunch\n' >script.txt
# Where the system lets us, the source and build folders are covered by empty ones for the run, as
# if they were gone; elsewhere the run sees them but the path check above stands for it.
srcdir=$(cd "$source" && pwd -P) builddir=$(cd "$build" && pwd -P)
hide=()
if unshare -rm true 2>/dev/null; then
  hide=(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide
        "$builddir" "$srcdir")
  echo "the source and build folders are hidden from the run"
fi
status=0
LIBGL_ALWAYS_SOFTWARE=1 "$source/tools/display/with_xvfb.sh" -s "-screen 0 600x1000x24" \
  "${hide[@]}" "$prefix/bin/ballsort" --windowed 270 480 --msaa 0 --script script.txt --screenshot shot.png \
  >out.log 2>err.log || status=$?
[ $status -eq 0 ] || { cat err.log; fail "the installed game exited with $status"; }
[ -s shot.png ] || { cat err.log; fail "no screenshot"; }
grep -qF "level data from $prefix/share/ballsort/levels" err.log || { cat err.log; fail "the game did not take its levels from the prefix"; }
grep -q "Load Level 0" err.log || { cat err.log; fail "level 1 was not loaded"; }
if grep -q "^error:" err.log; then cat err.log; fail "the game logged an error"; fi
echo "installed game ran from $work/elsewhere on the levels in $prefix/share/ballsort"
