#!/bin/sh
# Runs LiveBench on two cores (CPUs 0 and 1), as the product's target machines have, with an X
# server and a wineserver of its own on the same two cores, and adds what those two spend while
# each live phase is measured. Usage: run-bench.sh [seconds]   (after scripts/build x86_64)
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/scripts/env.sh"
bin="$root/build/x86_64/bin"
seconds=${1:-10}
cpus=0,1
export WINEPREFIX="$root/build/x86_64/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
"$WINESERVER64" -k 2>/dev/null || true   # a server started on other cores would not count here
"$WINESERVER64" -w 2>/dev/null || true

fifo=$(mktemp -u); mkfifo "$fifo"
taskset -c $cpus Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"; rm -f "$fifo"
export DISPLAY=":$display"
cleanup() { "$WINESERVER64" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT INT TERM
"$root/scripts/wine-prefix"
taskset -c $cpus "$WINESERVER64" -p </dev/null >/dev/null 2>&1
# Wine's own services start with the first program; started here, they hold no pipe of ours.
taskset -c $cpus "$WINE64" wineboot </dev/null >/dev/null 2>&1
server=
for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then server=$pid; fi
done
[ -n "$server" ] || { echo "run-bench: no wineserver for $WINEPREFIX"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }   # user + system, in clock ticks
hz=$(getconf CLK_TCK)
cd "$bin"
for phase in decode output receive1 receive16 live1 live16; do
  taskset -c $cpus "$WINE64" LiveBench.exe "$seconds" "$phase" 2>&1 | {
    x0=; s0=; t0=; extra=
    while IFS= read -r line; do
      line=$(printf '%s' "$line" | tr -d '\r')
      case "$line" in
        measuring*) x0=$(ticks "$xvfb"); s0=$(ticks "$server"); t0=$(date +%s.%N) ;;
        measured) x1=$(ticks "$xvfb"); s1=$(ticks "$server"); t1=$(date +%s.%N)
          extra=$(awk -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
            w = t1 - t0; printf "    and: X server %.2f, wineserver %.2f busy cores", x / hz / w, s / hz / w }') ;;
        pictures:*) [ "$phase" = decode ] && echo "$line" ;;
        *) echo "$line"; [ -n "$extra" ] && echo "$extra"; extra= ;;
      esac
    done
  }
done
