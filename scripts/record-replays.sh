#!/usr/bin/env bash
# Re-records the committed replays under tests/replays/ from their input
# scripts (NAME.script -> NAME.kxr) on the headless machine, then verifies
# each. Run it after a deliberate change of the game's behaviour has made
# the replay tests fail, and commit the new .kxr files with that change.
#
#   scripts/record-replays.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_WERROR=ON
fi
cmake --build "$build" --target kx_record_script keldorax-verify
for script in tests/replays/*.script; do
  out=${script%.script}.kxr
  "$build/tests/replays/kx_record_script" "$script" "$out"
  "$build/game/keldorax-verify" --verify "$out"
done
