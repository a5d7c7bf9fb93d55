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
echo "$count files, identical"
