#!/usr/bin/env python3
"""Makes the record tree wardvue_devices_bench walks, on the Linux side, in seconds.

Creating 140 000 files through Wine takes a quarter of an hour on a busy machine; written here
they are the same tree the bench would make itself: <root>/dev<N>/<day>_<hour>.avi, empty, each
last written <day> days and <hour> hours before now. Give the bench the folder as Wine sees it
(Z:\\...), and it walks the tree instead of making one.

Usage: make_record_tree.py ROOT [devices [days [files per day]]]   (defaults 16 365 24)
"""
import os
import sys
import time


def make_tree(root, devices, days, per_day):
    now = time.time()
    made = 0
    for device in range(devices):
        folder = os.path.join(root, "dev%d" % device)
        os.makedirs(folder, exist_ok=True)
        for day in range(days):
            for hour in range(per_day):
                path = os.path.join(folder, "%d_%d.avi" % (day, hour))
                with open(path, "wb"):
                    pass
                written = now - (day * 86400 + hour * 3600)
                os.utime(path, (written, written))
                made += 1
    return made


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    root = argv[1]
    devices, days, per_day = (int(argv[i]) if len(argv) > i else default
                              for i, default in ((2, 16), (3, 365), (4, 24)))
    if os.path.exists(root):
        sys.exit("make_record_tree: %s exists; give a new folder" % root)
    start = time.time()
    made = make_tree(root, devices, days, per_day)
    print("made %d files in %.1f s" % (made, time.time() - start))


if __name__ == "__main__":
    main(sys.argv)
