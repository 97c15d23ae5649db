# Checks the host tests share on recordings and snapshots the programs under Wine wrote: a
# player's demuxer and decoders must read them as a user's player would. Sourced by a test
# script after it sets check_name (and root, the checkout, for run_sample); fail() ends the test
# with that name.

fail() { echo "$check_name: $*" >&2; exit 1; }
windows_path() { echo "Z:$1" | tr / '\\'; }

# run_sample <program> <args...>: runs a recording program under Wine. On a loaded machine
# Wine now and then kills a program (137) while it ends; one that had said "<name>: done" had
# finished its files, which the checks then read as they would anyway.
run_sample() {
  said=$(mktemp)
  { rc=0; "${root:?}/scripts/wine-run" "$@" || rc=$?; echo "$rc" >"$said.rc"; } | tee "$said"
  rc=$(cat "$said.rc")
  if [ "$rc" = 137 ] && grep -q "^$(basename "$1" .exe): done" "$said"; then
    echo "$check_name: the recording program was killed while ending, after it said it was done" >&2
    rc=0
  fi
  rm -f "$said" "$said.rc"
  [ "$rc" = 0 ] || fail "recording program failed with $rc"
}

# check_mjpeg_seconds <file> <width>x<height> <min fps> <max fps> <min frames> <min s> <max s>
#                     [ffprobe input options]
# One MJPEG video stream of that size whose rate lies in the bounds and whose frames / rate is
# the recording's length within the bounds (the rate is what the module measured: a busy
# machine takes in fewer pictures than a camera sends). Prints the frames and the rate.
check_mjpeg_seconds() {
  file=$1 size=$2 min_fps=$3 max_fps=$4 min_frames=$5 min_s=$6 max_s=$7
  shift 7
  video=$(ffprobe -v error "$@" -count_frames -select_streams v \
    -show_entries stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$file")
  codec=$(echo "$video" | cut -d, -f1) width=$(echo "$video" | cut -d, -f2)
  height=$(echo "$video" | cut -d, -f3)
  rate=$(echo "$video" | cut -d, -f4) frames=$(echo "$video" | cut -d, -f5)
  [ "$codec,${width}x$height" = "mjpeg,$size" ] || fail "video stream is '$video'"
  awk -v r="$rate" -v n="$frames" -v lf="$min_fps" -v hf="$max_fps" -v ln="$min_frames" \
      -v ls="$min_s" -v hs="$max_s" 'BEGIN {
    split(r, f, "/"); fps = f[1] / (f[2] ? f[2] : 1);
    if (fps < lf || fps > hf || n < ln || n / fps < ls || n / fps > hs) exit 1 }' ||
    fail "rate $rate with $frames frames is not $min_s-$max_s seconds of pictures"
  echo "$frames frames at $rate"
}

# check_decodes_cleanly <file> [ffmpeg input options]: every packet decodes without an error.
check_decodes_cleanly() {
  file=$1
  shift
  errors=$(ffmpeg -v error "$@" -i "$file" -f null - 2>&1) || fail "ffmpeg failed: $errors"
  [ -z "$errors" ] || fail "ffmpeg reported: $errors"
}

# check_picture <file> <"FORMAT width height">...: identify reads it as one of the given forms.
check_picture() {
  file=$1
  shift
  picture=$(identify -format '%m %w %h' "$file") || fail "identify cannot read $file"
  for wanted in "$@"; do [ "$picture" = "$wanted" ] && return 0; done
  fail "$file is '$picture'"
}
