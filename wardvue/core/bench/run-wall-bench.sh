#!/bin/sh
# Cost of the whole client's wall: Wardvue.exe from a copy of the ready program folder that
# starts all its devices with the client, 16 fake B-series cameras at 25 pictures a second on a
# wall of 16 and 64 at 10 on a wall of 64 (640x480 MJPEG from a camera process on a wineserver of
# its own), on two cores (CPUs 0 and 1 unless bench_cpus names others) with its X server and
# wineserver counted as modules/b_series/bench/run-bench.sh counts them, beside LiveBench's
# live16 of the same run; then the idle cost of 64 empty windows; and lost64: 64 cameras
# streaming, then their camera ends and the wall is measured while every device reconnects (60
# seconds unless LOST_SECONDS says otherwise), then the camera comes back on its port and the
# time until the wall shows pictures again is given.
# A picture the camera sent is one the client displayed: the B-series module draws every picture
# it receives, and a client that falls behind slows the camera's sending down (TCP).
# Usage: run-wall-bench.sh [seconds [warm-up seconds [case...]]]   (after scripts/build x86_64)
#   cases: wall16 wall64 idle64 lost64 live16 (default: all five)
# WALL_BENCH_PROGRAM names another ready program folder to run (say, an earlier build's copy).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
bin="$root/build/x86_64"
program=${WALL_BENCH_PROGRAM:-$bin/Wardvue}
seconds=${1:-20}
warm=${2:-30}
[ $# -gt 2 ] && shift 2 && cases=$* || cases="wall16 wall64 idle64 lost64 live16"
lost_seconds=${LOST_SECONDS:-60}
[ -f "$program/Wardvue.exe" ] && [ -f "$bin/bin/LiveBench.exe" ] || { echo "run-wall-bench: build x86_64 first" >&2; exit 1; }
bench_cpus=${bench_cpus-0,1}
. "$root/scripts/bench-env.sh"
client=""
camera=""
finish() {
  [ -n "$client" ] && kill "$client" 2>/dev/null || true
  [ -n "$camera" ] && kill "$camera" 2>/dev/null || true
  bench_exit
}
trap finish EXIT

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# The Linux process of a prefix (ours unless named) whose command line names the program.
process_of() {
  for pid in $(pgrep -f "$1"); do
    # A process may end between the listing and the look.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=${2:-$WINEPREFIX}"; then
      echo "$pid"
      return
    fi
  done
}

# The camera process answers one line per question.
ask_camera() { echo "$1" >&7; read -r answer <&8; printf '%s' "$answer" | tr -d '\r'; }

# start_camera RATE [PORT]: the cameras' process, on their own wineserver (at a given port, for
# a camera that comes back).
start_camera() {
  start_camera_server
  rm -f "$bench_work/cam.in" "$bench_work/cam.out"
  mkfifo "$bench_work/cam.in" "$bench_work/cam.out"
  (cd "$bin/bin" && exec env WINEPREFIX="$camera_prefix" $bench_taskset "$WINE64" LiveBench.exe --camera "$1" whole ${2:-} \
    <"$bench_work/cam.in" >"$bench_work/cam.out" 2>/dev/null) &
  exec 7>"$bench_work/cam.in" 8<"$bench_work/cam.out"
  port=$(ask_camera port)
  [ -n "$port" ] && [ "$port" != 0 ] || bench_stop "the camera process did not start"
  camera=$(process_of "LiveBench.exe --camera" "$camera_prefix")
}

# Waits until a process we started is gone (at most ten seconds).
gone() { for _ in $(seq 40); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.25; done; }

stop_camera() {
  echo quit >&7 || true
  exec 7>&- 8<&-
  gone "$camera"
  camera=""
}

# run_wall <name> <devices> <windows> <rate>: the client on its own folder, measured after the
# warm-up, then ended.
run_wall() {
  folder="$bench_work/$1"
  mkdir -p "$folder"
  cp -r "$program/." "$folder/"
  port=0
  [ "$2" -gt 0 ] && start_camera "$4"
  on_bench_cpus "$WINE64" "$bin/bin/WardvueRecords.exe" bench "$(windows_path "$folder")" "$port" "$2" "$3" \
    >/dev/null 2>&1 || bench_stop "WardvueRecords could not write the $1 folder"
  (cd "$folder" && exec $bench_taskset "$WINE64" Wardvue.exe </dev/null >/dev/null 2>&1) &
  client=""
  for _ in $(seq 120); do
    client=$(process_of 'Wardvue.exe')
    [ -n "$client" ] && break
    sleep 0.5
  done
  [ -n "$client" ] || bench_stop "Wardvue.exe did not start"
  sleep "$warm"
  if [ "$1" = lost64 ]; then
    measure_lost
  else
    measure_wall "$@"
  fi
  kill "$client" 2>/dev/null || true
  gone "$client"
  client=""
  [ "$2" -gt 0 ] && [ -n "$camera" ] && stop_camera
  return 0
}

# measure_lost: the camera ends; what the wall costs while every device reconnects, then how
# long the wall takes to show pictures again once the camera is back on its port.
measure_lost() {
  f0=$(ask_camera frames); sleep 5; f1=$(ask_camera frames)
  awk -v f="$((f1 - f0))" 'BEGIN { printf "lost64: before the camera ends: %.1f pictures/s in all\n", f / 5 }'
  lost_port=$port
  stop_camera
  sleep 5  # every device has noticed
  c0=$(ticks "$client"); x0=$(ticks "$xvfb"); s0=$(ticks "$server"); t0=$(date +%s.%N)
  sleep "$lost_seconds"
  c1=$(ticks "$client"); x1=$(ticks "$xvfb"); s1=$(ticks "$server"); t1=$(date +%s.%N)
  awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
      -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    w = t1 - t0; all = (c + x + s) / hz
    printf "lost64: 64 devices reconnecting for %.0f s: busy cores: client %.3f, X server %.3f, wineserver %.3f (together %.1f%% of one core; load average %s)\n",
           w, c / hz / w, x / hz / w, s / hz / w, 100 * all / w, load }'
  back=$(date +%s.%N)
  start_camera 10 "$lost_port"
  # Back when the camera sends nine tenths of its pictures again (64 devices at 10 a second).
  waited=""
  g0=$(ask_camera frames)
  for i in $(seq 180); do
    sleep 1
    g1=$(ask_camera frames)
    if [ "$((g1 - g0))" -ge 576 ]; then waited=$(awk -v b="$back" -v n="$(date +%s.%N)" 'BEGIN { printf "%.0f", n - b }'); break; fi
    g0=$g1
  done
  if [ -n "$waited" ]; then
    echo "lost64: the camera back on its port: the wall shows its pictures again after about $waited s"
  else
    echo "lost64: the camera back on its port: the wall did not show its pictures again within 180 s"
  fi
}

# measure_wall NAME DEVICES WINDOWS RATE: the wall's cost over the measured seconds.
measure_wall() {
  f0=0; f1=0; k0=0; k1=0
  [ "$2" -gt 0 ] && { f0=$(ask_camera frames); k0=$(ask_camera cpu); }
  c0=$(ticks "$client"); x0=$(ticks "$xvfb"); s0=$(ticks "$server"); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(ticks "$client"); x1=$(ticks "$xvfb"); s1=$(ticks "$server"); t1=$(date +%s.%N)
  [ "$2" -gt 0 ] && { f1=$(ask_camera frames); k1=$(ask_camera cpu); }
  awk -v name="$1" -v n="$2" -v rate="$4" -v f="$((f1 - f0))" -v c="$((c1 - c0))" -v x="$((x1 - x0))" \
      -v s="$((s1 - s0))" -v k0="$k0" -v k1="$k1" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    w = t1 - t0; all = (c + x + s) / hz
    if (n == 0) {
      printf "%s: busy cores: client %.3f, X server %.3f, wineserver %.3f (together %.1f%% of one core)\n",
             name, c / hz / w, x / hz / w, s / hz / w, 100 * all / w
    } else if (f == 0) {
      printf "%s: no picture reached the camera'\''s count: the client did not play\n", name
    } else {
      printf "%s: %.1f pictures/s each of %d windows (camera sends %d, %.0f%%), %.3f ms CPU per picture with X server and wineserver (client alone %.3f); busy cores: client %.2f, X server %.2f, wineserver %.2f, camera process %.2f\n",
             name, f / w / n, n, rate, 100 * f / w / n / rate, 1000 * all / f, 1000 * c / hz / f,
             c / hz / w, x / hz / w, s / hz / w, (k1 - k0) / w
    }
  }'
}

for case in $cases; do
  case "$case" in
    wall16) run_wall wall16 16 16 25 ;;
    wall64) run_wall wall64 64 64 10 ;;
    idle64) run_wall idle64 0 64 0 ;;
    lost64) run_wall lost64 64 64 10 ;;
    live16) echo "LiveBench, same run:"; live_phase "$seconds" live16 ;;
    *) bench_stop "unknown case $case" ;;
  esac
done
