#!/usr/bin/env bash
# The one release build that ./run.sh and ./test.sh share: both configure it
# through here, so neither changes a cache option the other set and the
# second build finds the first one's work done.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_WERROR=ON "$@"
