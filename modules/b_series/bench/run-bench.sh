#!/bin/sh
# Runs LiveBench on two cores (CPUs 0 and 1), as the product's target machines have, with an X
# server and a wineserver of its own on the same two cores, and adds what those two spend while
# each live phase is measured. Usage: run-bench.sh [seconds]   (after scripts/build x86_64)
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-10}
bench_cpus=0,1
. "$root/scripts/bench-env.sh"

for phase in decode output receive1 receive16 live1 live16; do
  live_phase "$seconds" "$phase"
done
