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
# median VmRSS and VmHWM, and the median fps over the empty-frame floor of
# the same window (a build whose bench prints no floor shows "-"). KX_FRAMES
# (default 1200) frames per run; SIZES and THREADS narrow the set
# ("1280x1024", "2 all"). The X servers take the first free display number
# from XVFB_FROM (default 90) on. Pin the whole run to the cores it may use:
#   taskset -c 0,1 scripts/measure-scenes.sh build/release ../base/build/release
set -euo pipefail
reps=${REPS:-4}
sizes=${SIZES:-1280x1024 1920x1080 2560x1440}
threads=${THREADS:-2 all}
export KX_FRAMES=${KX_FRAMES:-1200} SDL_AUDIODRIVER=dummy
one() {  # build size threads scene: "median p5 rss hwm floor"
  local envs=()
  [ "$3" = all ] || envs=(LP_NUM_THREADS="$3")
  (cd "$1" && env "${envs[@]}" xvfb-run -a -n "${XVFB_FROM:-90}" -s "-screen 0 ${2}x24" \
    bench/bench_sdl_scenes --benchmark_filter="^$4/" 2>&1 | tail -1 |
    sed -E -e 's/.*median ([0-9.]+) fps  p5 ([0-9.]+) fps(.*floor ([0-9.]+) fps)?.*VmRSS ([0-9.]+) MB  VmHWM ([0-9.]+) MB.*/\1 \2 \5 \6 \4/' \
      -e 's/ $/ -/')
}
median() {  # numbers on stdin, one a line
  sort -n | awk '{ v[NR] = $1 } END { k = int((NR + 1) / 2); print NR % 2 ? v[k] : (v[k] + v[k + 1]) / 2 }'
}
summary() {  # "median p5 rss hwm floor" lines
  local m lo hi floor ratio=-
  m=$(cut -d' ' -f1 <<<"$1" | median)
  lo=$(cut -d' ' -f1 <<<"$1" | sort -n | head -1)
  hi=$(cut -d' ' -f1 <<<"$1" | sort -n | tail -1)
  floor=$(cut -d' ' -f5 <<<"$1" | grep -v -- - || true)
  if [ -n "$floor" ]; then
    floor=$(median <<<"$floor")
    ratio=$(awk -v m="$m" -v f="$floor" 'BEGIN { printf "%.2f", m / f }')
  fi
  printf 'median %s fps (runs %s-%s), p5 %s fps, floor %s fps, median/floor %s, VmRSS %s MB, VmHWM %s MB\n' \
    "$m" "$lo" "$hi" "$(cut -d' ' -f2 <<<"$1" | median)" "${floor:--}" "$ratio" \
    "$(cut -d' ' -f3 <<<"$1" | median)" "$(cut -d' ' -f4 <<<"$1" | median)"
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
