#!/bin/sh
# Runs tolvakit cameras (under Wine) against Debian's standard RTSP server on 127.0.0.1: once
# directly (the server refuses the SDK's own requests), then through the fake camera's upstream
# mode with the server's JPEG and H.264 packetisers (ffmpeg decodes the H.264 units).
# Usage: real_server_test.sh <direct sample> <upstream sample>
set -eu
direct=$1 upstream=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
server=""
stop_server() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  server=""
}
trap 'stop_server; rm -rf "$dir"' EXIT
start_server() {   # $1 = jpeg | h264; sets $port
  rm -f "$dir/port"
  /usr/bin/python3 "$root/testing/host/rtsp-server" "$1" >"$dir/port" 2>"$dir/server.log" &
  server=$!
  for _ in $(seq 120); do [ -s "$dir/port" ] && break; kill -0 "$server" 2>/dev/null || break; sleep 0.25; done
  port=$(head -n 1 "$dir/port")
  [ -n "$port" ] || { echo "rtsp-server did not start:"; cat "$dir/server.log"; exit 1; }
}
windows_path() { echo "Z:$1" | tr / '\\'; }
# A sample that failed says whether the server was still there and what it said.
run() {
  "$root/scripts/wine-run" "$@" && return 0
  rc=$?
  echo "$(basename "$1") failed with $rc; rtsp-server $(kill -0 "$server" 2>/dev/null && echo 'still runs' || echo 'has ended'), its log:"
  cat "$dir/server.log"
  exit 1
}

start_server jpeg
run "$direct" "$port"
run "$upstream" jpeg "$port"
stop_server

start_server h264
run "$upstream" h264 "$port" "$(windows_path "$dir/units.h264")"
stop_server
errors=$(ffmpeg -v error -f h264 -i "$dir/units.h264" -f null - 2>&1) || { echo "ffmpeg failed: $errors"; exit 1; }
[ -z "$errors" ] || { echo "ffmpeg reported: $errors"; exit 1; }
frames=$(ffprobe -v error -f h264 -count_frames -select_streams v -show_entries stream=nb_read_frames,width,height \
  -of csv=p=0 "$dir/units.h264")
case "$frames" in
  640,480,*) [ "${frames##*,}" -ge 50 ] || { echo "only $frames frames decode"; exit 1; } ;;
  *) echo "units decode as '$frames', wanted 640,480,<frames>"; exit 1 ;;
esac
echo "tolvakit_real_server: ok ($frames)"
