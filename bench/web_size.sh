#!/usr/bin/env bash
# Transfer size of the whole browser build, in KB: every file the site serves gzip -9'd (the goal is
# at most 1 MB for the game with its 600 levels), and as served to a browser that takes brotli (the
# build's .br copies, the PNGs as they are).
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(./x web --build 2>/dev/null | tail -1)
gzip_total=0
brotli_total=0
for file in "$site"/*; do
  [ -f "$file" ] || continue
  case "$file" in *.br|*.gz) continue ;; esac
  gzip_total=$((gzip_total + $(gzip -9 -c "$file" | wc -c)))
  if [ -f "$file.br" ]; then
    brotli_total=$((brotli_total + $(wc -c <"$file.br")))
  else
    brotli_total=$((brotli_total + $(wc -c <"$file")))
  fi
done
awk -v g="$gzip_total" -v b="$brotli_total" 'BEGIN {
  printf "%-64s %14.3f %s\n", "web_build_transfer_gzip9", g / 1024, "KB"
  printf "%-64s %14.3f %s\n", "web_build_transfer_brotli", b / 1024, "KB" }'
