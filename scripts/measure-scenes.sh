#!/usr/bin/env bash
# Frame rates and resident memory of the menu and a busy game on the real
# renderer under Xvfb (Mesa's llvmpipe), at two window sizes, with two
# rasteriser threads (a two-core machine) and with all of them.
#
#   scripts/measure-scenes.sh BUILD [BUILD...]
#
# Each BUILD is a build folder holding bench/bench_sdl_scenes (say, this
# tree's and a worktree of an older commit with the same
# bench/sdl_scenes.cpp). The builds take turns, one run at a time: two
# llvmpipes running at once share the cores and slow each other down
# unevenly. Each row is the median over REPS runs (default 4) of a run's
# median fps, with the range of the runs' medians, the median p5 and the
# median VmRSS. KX_FRAMES (default 1200) frames per run; SIZES and THREADS
# narrow the set ("1280x1024", "2 all").
set -euo pipefail
reps=${REPS:-4}
sizes=${SIZES:-1280x1024 1920x1080}
threads=${THREADS:-2 all}
export KX_FRAMES=${KX_FRAMES:-1200} SDL_AUDIODRIVER=dummy
one() {  # build size threads scene: "median p5 rss"
  local envs=()
  [ "$3" = all ] || envs=(LP_NUM_THREADS="$3")
  (cd "$1" && env "${envs[@]}" xvfb-run -a -s "-screen 0 ${2}x24" bench/bench_sdl_scenes \
    --benchmark_filter="$4" 2>&1 | tail -1 |
    sed -E 's/.*median ([0-9.]+) fps  p5 ([0-9.]+) fps.*VmRSS ([0-9.]+) MB.*/\1 \2 \3/')
}
median() {  # numbers on stdin, one a line
  sort -n | awk '{ v[NR] = $1 } END { k = int((NR + 1) / 2); print NR % 2 ? v[k] : (v[k] + v[k + 1]) / 2 }'
}
summary() {  # "median p5 rss" lines
  local m lo hi
  m=$(cut -d' ' -f1 <<<"$1" | median)
  lo=$(cut -d' ' -f1 <<<"$1" | sort -n | head -1)
  hi=$(cut -d' ' -f1 <<<"$1" | sort -n | tail -1)
  printf 'median %s fps (runs %s-%s), p5 %s fps, VmRSS %s MB\n' "$m" "$lo" "$hi" \
    "$(cut -d' ' -f2 <<<"$1" | median)" "$(cut -d' ' -f3 <<<"$1" | median)"
}
for size in $sizes; do
  for t in $threads; do
    for scene in busyGame menuScene; do
      declare -A runs=()
      for _ in $(seq "$reps"); do
        for build in "$@"; do runs[$build]+="$(one "$build" "$size" "$t" "$scene")"$'\n'; done
      done
      for build in "$@"; do
        printf '%s threads=%s %s %s: ' "$size" "$t" "$scene" "$build"
        summary "$(printf '%s' "${runs[$build]}" | grep .)"
      done
      unset runs
    done
  done
done
