#!/bin/sh
# Cost of tolvakit's live path on two cores (CPUs 0 and 1 unless bench_cpus names others):
# 640x480 MJPEG at 25 pictures/s from the suite's fake camera ("fake") and from a standard RTSP
# server, Debian's GStreamer server (testing/host/rtsp-server) passed on by the fake camera's
# upstream mode ("standard"), for 1 camera in a 640x480 window and 16 in 320x240 windows, each
# with the X server's and the wineserver's share (scripts/bench-env.sh); the cameras run on a
# wineserver of their own. "halftone" gives what halftoned scaling costs over plain scaling.
# Usage: run-bench.sh [seconds [phase...]]   (after scripts/build x86_64)
#   phases: fake1 fake16 standard1 standard16 halftone (default all)
# With bench_trace=FILE the bench's wineserver traces its requests there; count a phase with
# scripts/count-server-requests FILE PICTURES (the phase prints its pictures).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-10}
[ $# -gt 1 ] && shift && phases=$* || phases="fake1 fake16 standard1 standard16 halftone"
bin="$root/build/x86_64/bin"
[ -f "$bin/TolvakitLiveBench.exe" ] || { echo "run-bench: build x86_64 first" >&2; exit 1; }
bench_cpus=${bench_cpus-0,1}
. "$root/scripts/bench-env.sh"

gstreamer=""
bench_after() {
  for fd in 5 7; do { echo quit >&"$fd"; } 2>/dev/null || true; done
  [ -z "$gstreamer" ] || kill "$gstreamer" 2>/dev/null || true
  bench_exit
}
trap bench_after EXIT

# start_camera NAME UPSTREAM IN-FD OUT-FD: a camera process on the cameras' server; sets NAME_port.
start_camera() {
  start_camera_server
  mkfifo "$bench_work/$1.in" "$bench_work/$1.out"
  (cd "$bin" && on_camera_server on_bench_cpus "$WINE64" TolvakitLiveBench.exe --camera $2 \
    <"$bench_work/$1.in" >"$bench_work/$1.out" 2>/dev/null) &
  eval "exec $3>\"\$bench_work/$1.in\" $4<\"\$bench_work/$1.out\""
  echo port >&"$3"
  read -r answer <&"$4" || bench_stop "the $1 camera did not start"
  eval "$1_port=\$(printf '%s' \"\$answer\" | tr -d '\\r')"
}

start_standard_server() {
  /usr/bin/python3 -c 'import gi; gi.require_version("GstRtspServer", "1.0")' 2>/dev/null ||
    bench_stop "the standard RTSP server needs gir1.2-gst-rtsp-server-1.0 and python3-gst-1.0 (scripts/test installs them)"
  # A plain command, not the function (which runs in a subshell of its own): $! is the server
  # itself, and the bench ends it by that id.
  $bench_taskset /usr/bin/python3 "$root/testing/host/rtsp-server" jpeg >"$bench_work/gst.port" 2>"$bench_work/gst.log" &
  gstreamer=$!
  for _ in $(seq 120); do [ -s "$bench_work/gst.port" ] && break; kill -0 "$gstreamer" 2>/dev/null || break; sleep 0.25; done
  upstream=$(head -n 1 "$bench_work/gst.port")
  [ -n "$upstream" ] || bench_stop "the standard RTSP server did not start: $(cat "$bench_work/gst.log")"
}

fake_port=
standard_port=
for phase in $phases; do
  case "$phase" in
    fake1|fake16)
      [ -n "$fake_port" ] || start_camera fake "" 5 6
      echo "fake camera:"; measured_phase TolvakitLiveBench.exe "$seconds" "${phase#fake}" "$fake_port" ;;
    standard1|standard16)
      if [ -z "$standard_port" ]; then start_standard_server; start_camera standard "$upstream" 7 8; fi
      echo "standard RTSP server (GStreamer) through the fake's upstream mode:"
      measured_phase TolvakitLiveBench.exe "$seconds" "${phase#standard}" "$standard_port" ;;
    halftone) (cd "$bin" && on_bench_cpus "$WINE64" TolvakitLiveBench.exe halftone 3 2>&1) | grep -v '^ALSA\|fixme' ;;
    *) bench_stop "unknown phase $phase" ;;
  esac
done
