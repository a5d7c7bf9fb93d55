#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs them.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# Each harness runs for SECONDS (default 60) on a working corpus in
# build/fuzz/corpus/<name>, seeded from tests/fuzz/corpus/<name>; at most
# FUZZ_PARALLEL (default 4) harnesses run at a time. Logs go to
# build/fuzz/logs/<name>.log, crashing inputs to build/fuzz/artifacts/.
# Without a harness name every harness runs. FUZZ_NO_BUILD=1 skips the
# build (for several runs side by side on one build).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(config level_script autosave high_scores picture sdl_picture sdl_wav replay)
parallel=${FUZZ_PARALLEL:-4}

clangxx=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$clangxx" ]; then
  echo "fuzz.sh: clang++ is needed for libFuzzer (apt-get install clang)" >&2
  exit 1
fi
if [ -z "${FUZZ_NO_BUILD:-}" ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$clangxx" -DKX_FUZZ=ON -DKX_TESTS=OFF -DKX_BENCH=OFF -DKX_WERROR=ON \
    >/dev/null
  cmake --build build/fuzz -j "${FUZZ_BUILD_JOBS:-8}" --target "${harnesses[@]/#/fuzz_}"
fi

mkdir -p build/fuzz/logs build/fuzz/artifacts
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
run() {
  local name=$1 corpus=build/fuzz/corpus/$1
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  build/fuzz/tests/fuzz/fuzz_"$name" "$corpus" -max_total_time="$seconds" -max_len=4096 \
    -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/"$name"- >build/fuzz/logs/"$name".log 2>&1
}
status=0
pids=()
for name in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || status=1; done
  run "$name" &
done
wait || status=1
for name in "${harnesses[@]}"; do
  log=build/fuzz/logs/$name.log
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  crash=$(grep -c 'ERROR: libFuzzer\|ERROR: AddressSanitizer\|runtime error\|property broken\|ERROR: LeakSanitizer' "$log" || true)
  echo "$name: $runs runs, $crash failures (log $log)"
  [ "$crash" = 0 ] || status=1
done
exit $status
