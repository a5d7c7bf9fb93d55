#!/usr/bin/env bash
# Frame rates and resident memory of the menu and a busy game on the real
# renderer under Xvfb (Mesa's llvmpipe), at two window sizes, with two
# rasteriser threads (a two-core machine) and with all of them.
#
#   scripts/measure-scenes.sh BUILD [BASE_BUILD]
#
# With a second build (say, a worktree of an older commit with the same
# bench/sdl_scenes.cpp), each scene runs in both at the same moment, each in
# its own Xvfb, so both see the same load: compare the pairs, not the rows.
# KX_FRAMES (default 1500) frames per run.
set -euo pipefail
build=$1
base=${2:-}
export KX_FRAMES=${KX_FRAMES:-1500} SDL_AUDIODRIVER=dummy
run() {  # build label size threads scene
  local envs=()
  [ "$4" = 2 ] && envs=(LP_NUM_THREADS=2)
  (cd "$1" && env "${envs[@]}" xvfb-run -a -s "-screen 0 ${3}x24" bench/bench_sdl_scenes \
    --benchmark_filter="$5" 2>&1 | tail -1 | sed "s/^/$3 threads=$4 $2: /")
}
for size in 1280x1024 1920x1080; do
  for threads in 2 all; do
    for scene in menuScene busyGame; do
      run "$build" new "$size" "$threads" "$scene" &
      [ -n "$base" ] && run "$base" base "$size" "$threads" "$scene" &
      wait
    done
  done
done
