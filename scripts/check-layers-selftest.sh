#!/usr/bin/env bash
# The layer check must pass a tree that keeps to its layers and fail one
# that includes upward, sideways or behind the platform seam.
set -u
script=$(dirname "$0")/check-layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/core" "$tree/src/world" "$tree/src/files" "$tree/src/shell"
layers=(core= world=core files=core shell=world,files,core)

printf '#include "platform/platform.h"\n#include "platform/keys.h"\n' >"$tree/src/core/a.h"
printf '#include "core/a.h"\n#include "world/b.h"\n#include "b.h"\n' >"$tree/src/world/b.cpp"
printf '#include "world/b.h"\n#include "files/c.h"\n' >"$tree/src/shell/main.cpp"
if ! bash "$script" "$tree" "${layers[@]}" >/dev/null; then
  echo "a tree within its layers was refused"
  exit 1
fi

status=0
for bad in 'world/b.cpp:#include "shell/frame.h"' 'world/b.cpp:#include "files/c.h"' \
  'core/a.h:#include "world/b.h"' 'files/c.cpp:#include "platform/headless/headless.h"'; do
  file=$tree/src/${bad%%:*}
  cp "$file" "$file.keep" 2>/dev/null || : >"$file.keep"
  echo "${bad#*:}" >>"$file"
  if bash "$script" "$tree" "${layers[@]}" >/dev/null; then
    echo "not caught: ${bad#*:} in ${bad%%:*}"
    status=1
  fi
  mv "$file.keep" "$file"
done
[ $status -eq 0 ] && echo "the layer check refuses every wrong include it was shown"
exit $status
