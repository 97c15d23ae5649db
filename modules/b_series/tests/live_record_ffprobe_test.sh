#!/bin/sh
# A recording made through Switchyard and a build of the module (B_QivSDK.dll or L_QivSDK.dll,
# as the recording program uses) from a fake camera: a player's demuxer and decoders read it
# whole, its rate and frame count agree with five seconds of pictures, it carries the camera's
# sound, and the snapshot is a JPEG picture.
set -eu
sample=$1 series=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fail() { echo "live_record_ffprobe: $*" >&2; exit 1; }
windows_path() { echo "Z:$1" | tr / '\\'; }

"$root/scripts/wine-run" "$sample" "$(windows_path "$dir")" "$series" || fail "recording program failed with $?"
file="$dir/live.avi"
[ -s "$file" ] || fail "no live.avi"
[ ! -e "$dir/live.asf" ] || fail "an .asf file was written"

video=$(ffprobe -v error -count_frames -select_streams v \
  -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$file")
codec=$(echo "$video" | cut -d, -f1) width=$(echo "$video" | cut -d, -f2) height=$(echo "$video" | cut -d, -f3)
rate=$(echo "$video" | cut -d, -f4) frames=$(echo "$video" | cut -d, -f5)
[ "$codec,$width,$height" = "mjpeg,320,240" ] || fail "video stream is '$video'"
# The file's rate is the measured rate of the pictures the module took in (at most 25; a busy
# machine takes in fewer than the camera sends); frames / rate is the recording's length, five
# seconds give or take the measurement.
awk -v r="$rate" -v n="$frames" 'BEGIN {
  split(r, f, "/"); fps = f[1] / (f[2] ? f[2] : 1);
  if (fps < 3 || fps > 25 || n < 15 || n / fps < 3.5 || n / fps > 7) exit 1 }' ||
  fail "rate $rate with $frames frames is not five seconds of pictures"

sound=$(ffprobe -v error -select_streams a -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$file")
[ "$sound" = "pcm_s16le,8000,1" ] || fail "audio stream is '$sound'"

errors=$(ffmpeg -v error -i "$file" -f null - 2>&1) || fail "ffmpeg failed: $errors"
[ -z "$errors" ] || fail "ffmpeg reported: $errors"

snap=$(identify -format '%m %w %h' "$dir/live.jpg") || fail "identify cannot read the snapshot"
[ "$snap" = "JPEG 320 240" ] || fail "snapshot is '$snap'"
echo "live_record_ffprobe: ok ($frames frames at $rate)"
