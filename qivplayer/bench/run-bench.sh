#!/bin/sh
# Runs PlaybackBench for video-only and for sound recordings, with an X server and a wineserver
# of its own, adds the CPU time the player (as the bench reports it) and the wineserver (read
# here) spend while the 16 panes play, and compares it with ffmpeg decoding the same files on one
# thread.
# Usage: run-bench.sh   (after scripts/build x86_64)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
bin="$root/build/x86_64/bin"
. "$root/scripts/bench-env.sh"
work=$bench_work

cd "$bin"
for phase in video sound; do
  folder="$work/$phase"; mkdir -p "$folder"
  echo "== $phase"
  "$WINE64" PlaybackBench.exe "Z:$folder" "$phase" 2>/dev/null | {
    s0=
    while IFS= read -r line; do
      line=$(printf '%s' "$line" | tr -d '\r')
      case "$line" in
        measuring) s0=$(ticks "$server") ;;
        measured) s1=$(ticks "$server"); echo "$(( s1 - s0 ))" >"$work/$phase.server" ;;
        "player cpu: "*) echo "${line#player cpu: }" >"$work/$phase.player" ;;
        *) echo "$line" ;;
      esac
    done
  }
  player=$(cat "$work/$phase.player")
  used=$(awk -v p="$player" -v s="$(cat "$work/$phase.server")" -v hz="$hz" 'BEGIN { print p * hz + s }')
  echo "player $player s CPU, wineserver $(awk -v s="$(cat "$work/$phase.server")" -v hz="$hz" 'BEGIN { print s / hz }') s CPU"
  # ffmpeg's CPU time, as the children's time of a shell that ran them all.
  ref=$(sh -c 'for f in "$@"; do ffmpeg -nostdin -v quiet -threads 1 -i "$f" -f null -; done
               awk "{print \$16 + \$17}" /proc/$$/stat' sh "$folder"/Record/Bench/*.avi)
  awk -v used="$used" -v hz="$hz" -v ref="$ref" 'BEGIN {
    printf "QivPlayer + wineserver %.1f s CPU, ffmpeg -threads 1 %.1f s: %.1fx\n", used / hz, ref / hz, used / ref }'
done
