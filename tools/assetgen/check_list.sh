#!/usr/bin/env bash
# The build's list of generated files (the outputs it waits for and installs)
# must be exactly what the generator writes, which is what the catalogue
# loads: a file missing from the build's list would not be installed, an
# extra one would make every build run the generator again.
set -euo pipefail
gen="$1"
listed="$2"
if ! diff <(sort "$listed") <("$gen" --list | sort); then
  echo "the build's asset list (<) and the generator's files (>) differ:" \
       "update KX_ASSET_FILES in tools/CMakeLists.txt" >&2
  exit 1
fi
