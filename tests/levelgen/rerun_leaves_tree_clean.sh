#!/usr/bin/env bash
# A run of ballsort-levelgen with the default seed writes, byte for byte, the committed level files
# and the game's compiled-in table of their solutions; whatever else it writes (the run's solve
# times) is ignored by git, so the tree stays clean.
# Usage: rerun_leaves_tree_clean.sh BALLSORT_LEVELGEN SOURCE_DIR
set -uo pipefail
levelgen=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$levelgen" --out "$work" --threads 2 >/dev/null 2>"$work.err" || { cat "$work.err"; exit 1; }
rm -f "$work.err"
failures=0
for written in "$work"/*; do
  name=$(basename "$written")
  committed="$source/assets/levels/$name"
  # Written beside the containers here, into the game's source in a run on the tree.
  [ "$name" = shipped_solutions_data.cpp ] && committed="$source/src/assist/$name"
  if [ -e "$committed" ] && ! grep -qxF "/assets/levels/$name" "$source/.gitignore"; then
    cmp -s "$written" "$committed" || { echo "FAIL: $name differs from the committed copy"; diff <(head -3 "$written") <(head -3 "$committed"); failures=$((failures + 1)); }
  elif ! grep -qxF "/assets/levels/$name" "$source/.gitignore"; then
    echo "FAIL: $name is written but neither committed nor ignored"; failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "a re-run writes the committed level files unchanged"
