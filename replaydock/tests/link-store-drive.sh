#!/bin/sh
# Links drive M: of the test prefix to an empty folder of the build tree, where the record
# store tests write their recordings, and makes sure no other drive D: to Z: (Z: is the host's
# root) holds a "MediaRecord" folder that the server's scans would also find.
set -eu
store=$1
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
rm -rf "$store"
mkdir -p "$store/MediaRecord"
ln -sfn "$store" "$WINEPREFIX/dosdevices/m:"
for drive in "$WINEPREFIX"/dosdevices/[d-z]:; do
  [ -e "$drive" ] || continue
  [ "${drive##*/}" = "m:" ] && continue
  if [ -e "$drive/MediaRecord" ] || [ -e "$drive/mediarecord" ]; then
    echo "link-store-drive: drive ${drive##*/} holds a MediaRecord folder; record store tests would see it" >&2
    exit 1
  fi
done
echo "link-store-drive: M: is $store"
