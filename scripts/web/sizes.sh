#!/usr/bin/env bash
# Prints the sizes of the page's files as served: raw, gzip -9 and brotli (quality 11).
set -euo pipefail
dir=${1:-build-web}
printf '%-12s %12s %12s %12s\n' file raw gzip brotli
total=(0 0 0)
for f in index.html game.js game.wasm game.data; do
  raw=$(stat -c %s "$dir/$f")
  gz=$(gzip -9 -c "$dir/$f" | wc -c)
  br=$(brotli -q 11 -c "$dir/$f" | wc -c)
  printf '%-12s %12d %12d %12d\n' "$f" "$raw" "$gz" "$br"
  total=($((total[0] + raw)) $((total[1] + gz)) $((total[2] + br)))
done
printf '%-12s %12d %12d %12d\n' all "${total[@]}"
