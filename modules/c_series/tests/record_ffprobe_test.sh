#!/bin/sh
# A recording made through Switchyard and C_QivSDK.dll with the real tolvakit: a player's
# demuxer and decoder read it whole as about five seconds of MJPEG pictures (three were asked
# for; ".asf" was asked for and ".avi" written), and the snapshot is the camera's JPEG.
set -eu
sample=$1
check_name=cseries_record_ffprobe
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/testing/host/recording-checks.sh"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT

run_sample "$sample" "$(windows_path "$dir")"
[ ! -e "$dir/live.asf" ] || fail "an .asf file was written"
file="$dir/live.avi"
[ -s "$file" ] || fail "no live.avi"
length=$(check_mjpeg_seconds "$file" 320x240 3 25 15 3.5 7)
check_decodes_cleanly "$file"
check_picture "$dir/shot.jpg" "JPEG 320 240"
echo "$check_name: ok ($length)"
