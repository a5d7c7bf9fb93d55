#!/usr/bin/env bash
# Builds the game and starts it from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/configure-release.sh
cmake --build build/release -j "$(nproc)" --target keldorax
exec build/release/game/keldorax "$@"
