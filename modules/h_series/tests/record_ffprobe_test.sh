#!/bin/sh
# A recording made through Switchyard and H_QivSDK.dll from the fake H device: a player's demuxer
# and decoder read it whole as three seconds of MJPEG pictures (whatever its ".asf" name says),
# and a snapshot of it played back by VXSDK is a BMP picture of the same size.
set -eu
sample=$1
check_name=hseries_record_ffprobe
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/testing/host/recording-checks.sh"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT

run_sample "$sample" "$(windows_path "$dir")"
file="$dir/live.asf"
[ -s "$file" ] || fail "no live.asf"
length=$(check_mjpeg_seconds "$file" 320x240 5 25 20 2 4.5 -f avi)
check_decodes_cleanly "$file" -f avi
check_picture "$dir/played.bmp" "BMP 320 240" "BMP3 320 240"
echo "$check_name: ok ($length)"
