#!/bin/sh
# Links drive M: of the test prefix to an empty folder of the build tree, where the record
# store tests write their recordings, and makes sure no other drive D: to Z: (Z: is the host's
# root) holds a "MediaRecord" folder that the server's scans would also find.
#
# Beside it, "M:\LinkedRecord" is a record root made of links, as Wine shows a Windows link
# (a Unix symlink carries no mark a Windows program can see): a record file that is a link, a
# device folder that is a link, and a date folder that is an absolute link as a junction is.
# Each leads to "M:\outside", where the tests write what a link must never serve. The tests
# swap it in for "M:\MediaRecord" by renaming the two real folders (moving a link itself
# would move what it points to).
set -eu
store=$1
: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
rm -rf "$store"
mkdir -p "$store/MediaRecord"
linked="$store/LinkedRecord"
mkdir -p "$linked/2012_05_10/10.0.0.6-80-1" "$store/outside/device" \
  "$store/outside/date/10.0.0.8-80-1"
ln -s ../../../outside/N1_080000_090000.264 "$linked/2012_05_10/10.0.0.6-80-1/N1_080000_090000.264"
ln -s ../../outside/device "$linked/2012_05_10/10.0.0.7-80-1"
ln -s "$store/outside/date" "$linked/2012_05_11"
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
