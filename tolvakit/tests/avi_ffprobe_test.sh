#!/bin/sh
# Records sample AVIs with the SDK's writer under Wine and has ffprobe/ffmpeg read them back.
set -eu
sample=$1 check=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
windows_path() { echo "Z:$1" | tr / '\\'; }

# Frames on the writer's own 30-per-second clock, with mu-law sound.
"$root/scripts/wine-run" "$sample" "$(windows_path "$dir/steady.avi")" 30 33 1
sh "$check" "$dir/steady.avi" 30 30 8000 pcm_mulaw
# Ten frames 110 ms apart: empty frames fill the gaps up to frame 29 of the writer's clock, so
# the file lasts as long as the recording did while only the ten pictures are decoded.
"$root/scripts/wine-run" "$sample" "$(windows_path "$dir/gaps.avi")" 10 110 0
errors=$(ffmpeg -v error -i "$dir/gaps.avi" -f null - 2>&1) || { echo "ffmpeg failed: $errors"; exit 1; }
[ -z "$errors" ] || { echo "ffmpeg reported: $errors"; exit 1; }
video=$(ffprobe -v error -count_frames -select_streams v \
  -show_entries stream=codec_name,nb_frames,nb_read_frames -of csv=p=0 "$dir/gaps.avi")
[ "$video" = "mjpeg,29,10" ] || { echo "gaps.avi video is '$video', wanted 'mjpeg,29,10'"; exit 1; }
echo "tolvakit_avi_ffprobe: ok"
