#!/usr/bin/env bash
# Two runs of the generator must write the same bytes: the build relies on
# it to keep the program folder stable.
set -euo pipefail
gen="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$gen" "$work/a"
"$gen" "$work/b"
count=$(find "$work/a" -type f | wc -l)
if [ "$count" -lt 80 ]; then
  echo "only $count files written" >&2
  exit 1
fi
diff -r "$work/a" "$work/b"
"$gen" --icons "$work/icons-a"
"$gen" --icons "$work/icons-b"
diff -r "$work/icons-a" "$work/icons-b"
for size in 48 64 128 256; do
  png="$work/icons-a/${size}x${size}/apps/keldorax.png"
  # Width and height stand big-endian at bytes 16 to 23 of a PNG.
  dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
  want="0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
  if [ "$dims" != "$want" ]; then
    echo "$png is not ${size}x${size}: $dims" >&2
    exit 1
  fi
done
echo "$count files and 4 icons, identical"
