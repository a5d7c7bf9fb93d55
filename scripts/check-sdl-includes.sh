#!/usr/bin/env bash
# Fails when game code outside src/platform includes an SDL header.
set -u
root=${1:-.}
hits=$(grep -rnE '#[[:space:]]*include[[:space:]]*[<"]SDL' "$root/src" --include='*.cpp' --include='*.h' \
  | grep -v "^$root/src/platform/" || true)
if [ -n "$hits" ]; then
  echo "SDL included outside src/platform:"
  echo "$hits"
  exit 1
fi
echo "no SDL include outside src/platform"
