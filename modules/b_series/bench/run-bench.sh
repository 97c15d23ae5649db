#!/bin/sh
# Runs LiveBench on two cores (CPUs 0 and 1), as the product's target machines have, with an X
# server and a wineserver of its own on the same two cores, and adds what those two spend while
# each live phase is measured. Usage: run-bench.sh [seconds]   (after scripts/build x86_64)
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
bin="$root/build/x86_64/bin"
seconds=${1:-10}
bench_cpus=0,1
. "$root/scripts/bench-env.sh"

cd "$bin"
for phase in decode output receive1 receive16 live1 live16; do
  on_bench_cpus "$WINE64" LiveBench.exe "$seconds" "$phase" 2>&1 | {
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
