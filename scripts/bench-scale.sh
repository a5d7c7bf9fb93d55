#!/usr/bin/env bash
# What a frame costs at three screen sizes, this tree against an older one:
# the timedemo of each replay (its median frame and the empty-frame floor
# of the same window), the scene benchmark's menu and busy game, the
# resident peak, and the CPU a paced 60 fps playback takes per frame, game
# and X server together. A benchmark, not a test: it prints a table.
#
#   scripts/bench-scale.sh NEW_BUILD OLD_BUILD
#
# Each BUILD is a build folder (game/keldorax, bench/bench_sdl_scenes);
# NEW_BUILD runs twice, as it is and with KELDORAX_SCALE=once. Xvfb and
# the game share CORES (default 2,3) with LP_NUM_THREADS=2, a two-core
# machine; the builds take turns run by run, so whatever else the machine
# does slows them alike, and each cell is the median of REPS runs (default
# 3; JOURNEY_REPS, default 1, for the long journey.kxr). SIZES, REPLAYS,
# SCENES and LIVE_SIZE narrow the set. Xvfb takes display :${XVFB_DISPLAY:-97}.
set -euo pipefail
[ $# -eq 2 ] || {
  echo "usage: $0 NEW_BUILD OLD_BUILD" >&2
  exit 2
}
root=$(cd "$(dirname "$0")/.." && pwd)
new=$(cd "$1" && pwd)
old=$(cd "$2" && pwd)
reps=${REPS:-3}
journeyReps=${JOURNEY_REPS:-1}
sizes=${SIZES:-1280x1024 1920x1080 2560x1440}
replays=${REPLAYS:-menu20 game journey}
scenes=${SCENES:-menuScene busyGame}
liveSize=${LIVE_SIZE:-1920x1080}
cores=${CORES:-2,3}
display=:${XVFB_DISPLAY:-97}
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 DISPLAY=$display
labels=(new once old)
declare -A folder=([new]=$new [once]=$new [old]=$old)
declare -A scale=([new]="" [once]=once [old]="")
results=$(mktemp)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -f "$results"' EXIT

startX() {  # size
  taskset -c "$cores" Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return
    sleep 0.1
  done
  echo "Xvfb did not start on $display" >&2
  exit 1
}

stopX() {
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}

game() {  # label args...: the game of that label, pinned
  local label=$1
  shift
  (cd "${folder[$label]}/game" && KELDORAX_SCALE=${scale[$label]} taskset -c "$cores" "$@")
}

# One timedemo: "game_fps floor_fps peak_MB".
timedemo() {  # label replay
  local out
  out=$(game "$1" /usr/bin/time -f 'peak %M' ./keldorax --fullscreen --timedemo \
    "$root/tests/replays/$2.kxr" 2>&1)
  sed -nE 's/^timedemo: median ([0-9.]+) fps, p5 [0-9.]+ fps, floor ([0-9.]+) fps$/\1 \2/p' <<<"$out" |
    tr '\n' ' '
  sed -nE 's/^peak ([0-9]+)$/\1/p' <<<"$out" | awk '{ printf "%.1f\n", $1 / 1024 }'
}

# One scene of the scene benchmark: "median_fps floor_fps peak_MB".
scene() {  # label scene
  (cd "${folder[$1]}" && KELDORAX_SCALE=${scale[$1]} KX_FRAMES=${KX_FRAMES:-1200} \
    taskset -c "$cores" bench/bench_sdl_scenes --benchmark_filter="^$2/" 2>&1) | tail -1 |
    sed -nE 's/.*median ([0-9.]+) fps .*floor ([0-9.]+) fps .*VmHWM ([0-9.]+) MB.*/\1 \2 \3/p'
}

# CPU per frame of a paced playback, game and Xvfb, over ten seconds from
# the third on: "ms".
live() {  # label replay
  local pid t0 t1
  game "$1" ./keldorax --fullscreen --replay "$root/tests/replays/$2.kxr" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  local gpid
  gpid=$(pgrep -P "$pid" keldorax || echo "$pid")
  t0=$(cpuTicks "$gpid" "$xvfb")
  sleep 10
  t1=$(cpuTicks "$gpid" "$xvfb")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f\n", (b - a) / hz * 1000 / 600 }'
}

cpuTicks() {  # pids...: their user and system time together, in clock ticks
  local sum=0 p
  for p in "$@"; do
    # Fields 14 and 15 after the command, whose name may hold spaces.
    sum=$((sum + $(sed -E 's/^.*\) //' "/proc/$p/stat" | awk '{ print $12 + $13 }')))
  done
  echo "$sum"
}

median() {  # numbers on stdin, one a line
  sort -n | awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
    k = int((NR + 1) / 2); print NR % 2 ? v[k] : (v[k] + v[k + 1]) / 2 }'
}

for size in $sizes; do
  startX "$size"
  for what in $replays $scenes; do
    n=$reps
    [ "$what" = journey ] && n=$journeyReps
    for _ in $(seq "$n"); do
      for label in "${labels[@]}"; do
        case $what in
          *Scene | *Game) line=$(scene "$label" "$what") ;;
          *) line=$(timedemo "$label" "$what") ;;
        esac
        echo "$size $what $label $line" >>"$results"
      done
    done
  done
  if [ "$size" = "$liveSize" ]; then
    for replay in menu20 game; do
      for label in "${labels[@]}"; do echo "$size live-$replay $label $(live "$label" "$replay")" >>"$results"; done
    done
  fi
  stopX
done

cell() {  # size what label column
  awk -v s="$1" -v w="$2" -v l="$3" -v c="$4" '$1 == s && $2 == w && $3 == l { print $c }' \
    "$results" | median
}

echo "Pinned to CPUs $cores, LP_NUM_THREADS=2; medians of $reps runs ($journeyReps for journey),"
echo "the builds taking turns. new: $new, once: the same with KELDORAX_SCALE=once, old: $old"
echo
printf '%-10s %-10s %-7s %9s %9s %7s %8s\n' size scene build "frame ms" "floor ms" "/floor" "peak MB"
for size in $sizes; do
  for what in $replays $scenes; do
    for label in "${labels[@]}"; do
      fps=$(cell "$size" "$what" "$label" 4)
      floor=$(cell "$size" "$what" "$label" 5)
      peak=$(cell "$size" "$what" "$label" 6)
      awk -v s="$size" -v w="$what" -v l="$label" -v f="$fps" -v fl="$floor" -v p="$peak" 'BEGIN {
        if (f == "-" || f == 0) { printf "%-10s %-10s %-7s %9s\n", s, w, l, "-"; exit }
        printf "%-10s %-10s %-7s %9.2f %9.2f %7.2f %8s\n", s, w, l, 1000 / f, 1000 / fl, f / fl, p }'
    done
  done
done
echo
first=${sizes%% *}
last=${sizes##* }
echo "frame time at $last over $first:"
for what in $replays $scenes; do
  for label in "${labels[@]}"; do
    a=$(cell "$first" "$what" "$label" 4)
    b=$(cell "$last" "$what" "$label" 4)
    awk -v w="$what" -v l="$label" -v a="$a" -v b="$b" \
      'BEGIN { if (a != "-" && b != "-" && b > 0) printf "  %-10s %-7s %.2f\n", w, l, a / b }'
  done
done
if grep -q " live-" "$results"; then
  echo
  echo "paced 60 fps playback at $liveSize, CPU ms per frame (game + Xvfb, 10 s):"
  for replay in menu20 game; do
    for label in "${labels[@]}"; do
      printf '  %-7s %-7s %s\n' "$replay" "$label" "$(cell "$liveSize" "live-$replay" "$label" 4)"
    done
  done
fi
