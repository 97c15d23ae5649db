#!/bin/sh
# Runs PlaybackBench for video-only and for sound recordings, with an X server and a wineserver
# of its own, adds the CPU time the player (as the bench reports it) and the wineserver (read
# here) spend while the 16 panes play, and compares it with ffmpeg decoding the same files on one
# thread.
# Usage: run-bench.sh   (after scripts/build x86_64)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/env.sh"
bin="$root/build/x86_64/bin"
export WINEPREFIX="$root/build/x86_64/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$root/scripts/asound-null.conf"
"$WINESERVER64" -k 2>/dev/null || true
"$WINESERVER64" -w 2>/dev/null || true

fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"; rm -f "$fifo"
export DISPLAY=":$display"
work=$(mktemp -d)
cleanup() { "$WINESERVER64" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM
"$root/scripts/wine-prefix"
"$WINESERVER64" -p </dev/null >/dev/null 2>&1
"$WINE64" wineboot </dev/null >/dev/null 2>&1
server=
for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then server=$pid; fi
done
[ -n "$server" ] || { echo "run-bench: no wineserver for $WINEPREFIX"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # user + system, in clock ticks
hz=$(getconf CLK_TCK)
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
