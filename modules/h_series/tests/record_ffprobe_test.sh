#!/bin/sh
# A recording made through Switchyard and H_QivSDK.dll from the fake H device: a player's demuxer
# and decoder read it whole as three seconds of MJPEG pictures (whatever its ".asf" name says),
# and a snapshot of it played back by VXSDK is a BMP picture of the same size.
set -eu
sample=$1
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
fail() { echo "hseries_record_ffprobe: $*" >&2; exit 1; }
windows_path() { echo "Z:$1" | tr / '\\'; }

"$root/scripts/wine-run" "$sample" "$(windows_path "$dir")" || fail "recording program failed with $?"
file="$dir/live.asf"
[ -s "$file" ] || fail "no live.asf"

video=$(ffprobe -v error -f avi -count_frames -select_streams v \
  -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$file")
codec=$(echo "$video" | cut -d, -f1) width=$(echo "$video" | cut -d, -f2) height=$(echo "$video" | cut -d, -f3)
rate=$(echo "$video" | cut -d, -f4) frames=$(echo "$video" | cut -d, -f5)
[ "$codec,$width,$height" = "mjpeg,320,240" ] || fail "video stream is '$video'"
awk -v r="$rate" -v n="$frames" 'BEGIN {
  split(r, f, "/"); fps = f[1] / (f[2] ? f[2] : 1);
  if (fps < 5 || fps > 25 || n < 20 || n / fps < 2 || n / fps > 4.5) exit 1 }' ||
  fail "rate $rate with $frames frames is not three seconds of pictures"

errors=$(ffmpeg -v error -f avi -i "$file" -f null - 2>&1) || fail "ffmpeg failed: $errors"
[ -z "$errors" ] || fail "ffmpeg reported: $errors"

snap=$(identify -format '%m %w %h' "$dir/played.bmp") || fail "identify cannot read the snapshot"
case "$snap" in "BMP 320 240" | "BMP3 320 240") ;; *) fail "snapshot is '$snap'" ;; esac
echo "hseries_record_ffprobe: ok ($frames frames at $rate)"
