#!/usr/bin/env bash
# Transfer size of the whole browser build (every file the site serves, each gzip -9), in KB:
# the goal is at most 1 MB (1024 KB) for the game with its 600 levels.
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(./x web --build 2>/dev/null | tail -1)
total=0
for file in "$site"/*; do
  [ -f "$file" ] || continue
  total=$((total + $(gzip -9 -c "$file" | wc -c)))
done
awk -v bytes="$total" 'BEGIN { printf "%-64s %14.3f %s\n", "web_build_transfer_gzip9", bytes / 1024, "KB" }'
