#!/bin/sh
# Runs a tolvakit camera (under Wine) against Debian's standard RTSP server on 127.0.0.1.
set -eu
sample=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
/usr/bin/python3 "$root/testing/host/rtsp-server" jpeg >"$dir/port" 2>"$dir/server.log" &
server=$!
for _ in $(seq 120); do [ -s "$dir/port" ] && break; kill -0 "$server" 2>/dev/null || break; sleep 0.25; done
port=$(head -n 1 "$dir/port")
[ -n "$port" ] || { echo "rtsp-server did not start:"; cat "$dir/server.log"; exit 1; }
"$root/scripts/wine-run" "$sample" "$port"
