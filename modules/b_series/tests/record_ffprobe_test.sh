#!/bin/sh
# Records sample AVIs and a snapshot under Wine, then has ffprobe, ffmpeg and identify read them.
set -eu
sample=$1 check=$2
check_name=bseries_record_ffprobe
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/testing/host/recording-checks.sh"
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT

run_sample "$sample" "$(windows_path "$dir")"
# 5 s at 25 fps: the picture that passes 5 s is the 126th and last; one sound packet each.
sh "$check" "$dir/live25.avi" 25 126 8000
# A 30 fps camera is recorded at 25 (not slower); 2 s of pictures 33 ms apart: 61.
sh "$check" "$dir/cam30.avi" 25 61 ""
# A picture-size change goes on in a second file beside the first.
sh "$check" "$dir/size.avi" 10 10 ""
second=$(ls "$dir"/M*.avi)
[ "$(echo "$second" | wc -l)" = 1 ] || { echo "expected one continuation file, got: $second" >&2; exit 1; }
sh "$check" "$second" 10 8 ""
size=$(ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0 "$second")
[ "$size" = "160,120" ] || { echo "continuation file is $size, wanted 160,120" >&2; exit 1; }

check_picture "$dir/snap.jpg" "JPEG 160 120"
echo "$check_name: ok"
