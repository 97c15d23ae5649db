#!/bin/sh
# Writes sample AVIs under Wine and has ffprobe/ffmpeg read them back.
set -eu
sample=$1 check=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
windows_path() { echo "Z:$1" | tr / '\\'; }

"$root/scripts/wine-run" "$sample" "$(windows_path "$dir/video.avi")" 30 10 0
sh "$check" "$dir/video.avi" 10 30 ""
"$root/scripts/wine-run" "$sample" "$(windows_path "$dir/av.avi")" 25 12.5 1
sh "$check" "$dir/av.avi" 25/2 25 8000
echo "avilib_ffprobe: ok"
