#!/bin/sh
# A recording made through Switchyard and a build of the module (B_QivSDK.dll or L_QivSDK.dll,
# as the recording program uses) from a fake camera: a player's demuxer and decoders read it
# whole, its rate and frame count agree with five seconds of pictures, it carries the camera's
# sound, and the snapshot is a JPEG picture.
set -eu
sample=$1 series=$2
check_name=live_record_ffprobe
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/testing/host/recording-checks.sh"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT

run_sample "$sample" "$(windows_path "$dir")" "$series"
file="$dir/live.avi"
[ -s "$file" ] || fail "no live.avi"
[ ! -e "$dir/live.asf" ] || fail "an .asf file was written"
length=$(check_mjpeg_seconds "$file" 320x240 3 25 15 3.5 7)

sound=$(ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$file")
[ "$sound" = "pcm_s16le,8000,1" ] || fail "audio stream is '$sound'"

check_decodes_cleanly "$file"
check_picture "$dir/live.jpg" "JPEG 320 240"
echo "$check_name: ok ($length)"
