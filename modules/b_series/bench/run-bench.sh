#!/bin/sh
# Runs LiveBench on two cores (CPUs 0 and 1 unless bench_cpus names others; empty: every core),
# as the product's target machines have, with an X server and a wineserver of its own on the
# same cores, and adds what those two spend while each live phase is measured: each live phase's
# headline is the picture's whole cost, the process's CPU with the X server's and wineserver's.
# The cameras (whole pictures, and pictures sent in pieces) run on a wineserver of their own.
# Usage: run-bench.sh [seconds [phase...]]   (after scripts/build x86_64)
#   phases: decode output receive1 receive16 live1 live16 segmented1 segmented16 (default all)
# With bench_trace=FILE the bench's wineserver traces its requests there; count a phase with
# scripts/count-server-requests FILE PICTURES.
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-10}
[ $# -gt 1 ] && shift && phases=$* || phases="decode output receive1 receive16 live1 live16 segmented1 segmented16"
[ -f "$root/build/x86_64/bin/LiveBench.exe" ] || { echo "run-bench: build x86_64 first" >&2; exit 1; }
bench_cpus=${bench_cpus-0,1}
. "$root/scripts/bench-env.sh"

# A camera process on the cameras' server, asked through the fds 5/6 (whole pictures) or 7/8
# (pictures in pieces); each answers one line per question.
camera_pids=""
start_camera() {   # start_camera NAME MODE IN-FD OUT-FD; sets NAME_port
  start_camera_server
  mkfifo "$bench_work/$1.in" "$bench_work/$1.out"
  (cd "$root/build/x86_64/bin" && on_camera_server on_bench_cpus "$WINE64" LiveBench.exe --camera 25 $2 \
    <"$bench_work/$1.in" >"$bench_work/$1.out" 2>/dev/null) &
  camera_pids="$camera_pids $!"
  eval "exec $3>\"\$bench_work/$1.in\" $4<\"\$bench_work/$1.out\""
  echo port >&"$3"
  read -r answer <&"$4" || bench_stop "the $1 camera did not start"
  eval "$1_port=\$(printf '%s' \"\$answer\" | tr -d '\\r')"
}
bench_after() {
  for fd in 5 7; do { echo quit >&"$fd"; } 2>/dev/null || true; done
  bench_exit
}
trap bench_after EXIT

whole_port=
segmented_port=
for phase in $phases; do
  case "$phase" in
    receive*|live*)
      [ -n "$whole_port" ] || start_camera whole "" 5 6
      live_phase "$seconds" "$phase" "$whole_port" ;;
    segmented*)
      [ -n "$segmented_port" ] || start_camera segmented segmented 7 8
      live_phase "$seconds" "$phase" "$segmented_port" ;;
    decode|output) live_phase "$seconds" "$phase" ;;
    *) bench_stop "unknown phase $phase" ;;
  esac
done
