#!/usr/bin/env bash
# Builds the game and starts it from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)" --target keldorax
exec build/release/game/keldorax "$@"
