#!/bin/sh
# A recording made through Switchyard and C_QivSDK.dll with the real tolvakit: a player's
# demuxer and decoder read it whole as about five seconds of MJPEG pictures (three were asked
# for; ".asf" was asked for and ".avi" written), and the snapshot is the camera's JPEG.
set -eu
sample=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fail() { echo "cseries_record_ffprobe: $*" >&2; exit 1; }
windows_path() { echo "Z:$1" | tr / '\\'; }

"$root/scripts/wine-run" "$sample" "$(windows_path "$dir")" || fail "recording program failed with $?"
[ ! -e "$dir/live.asf" ] || fail "an .asf file was written"
file="$dir/live.avi"
[ -s "$file" ] || fail "no live.avi"

video=$(ffprobe -v error -count_frames -select_streams v \
  -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$file")
codec=$(echo "$video" | cut -d, -f1) width=$(echo "$video" | cut -d, -f2) height=$(echo "$video" | cut -d, -f3)
rate=$(echo "$video" | cut -d, -f4) frames=$(echo "$video" | cut -d, -f5)
[ "$codec,$width,$height" = "mjpeg,320,240" ] || fail "video stream is '$video'"
awk -v r="$rate" -v n="$frames" 'BEGIN {
  split(r, f, "/"); fps = f[1] / (f[2] ? f[2] : 1);
  if (fps < 3 || fps > 25 || n < 15 || n / fps < 3.5 || n / fps > 7) exit 1 }' ||
  fail "rate $rate with $frames frames is not five seconds of pictures"

errors=$(ffmpeg -v error -i "$file" -f null - 2>&1) || fail "ffmpeg failed: $errors"
[ -z "$errors" ] || fail "ffmpeg reported: $errors"

snap=$(identify -format '%m %w %h' "$dir/shot.jpg") || fail "identify cannot read the snapshot"
[ "$snap" = "JPEG 320 240" ] || fail "snapshot is '$snap'"
echo "cseries_record_ffprobe: ok ($frames frames at $rate)"
