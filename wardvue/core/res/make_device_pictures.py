#!/usr/bin/env python3
"""Draws the device list's indicator strip (five images of 32 x 16 on white, which is
transparent: empty, a camera pictogram, a blue dot, the pictogram with the dot, an alarm light)
and makes the siren that plays when an alarm asks for sound and no sound file is set (a rising
and falling tone that loops without a click). Run by hand when one changes:
make_device_pictures.py <folder>."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_wall_pictures import blank, box, write_bmp  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (30, 90, 230)
RED = (230, 0, 0)
ORANGE = (255, 150, 0)
GREY = (90, 90, 90)
WIDTH = 32
HEIGHT = 16


def disc(p, cx, cy, r, colour):
    for y in range(HEIGHT):
        for x in range(len(p[0])):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p[y][x] = colour


def pictogram(p, ox):
    # A camera body with its lens towards the right.
    box(p, ox + 3, 5, ox + 15, 12, BLACK)
    box(p, ox + 15, 6, ox + 19, 11, BLACK)
    box(p, ox + 6, 3, ox + 10, 5, BLACK)


def dot(p, ox):
    disc(p, ox + 25, 8, 3, BLUE)


def alarm_light(p, ox):
    # A beacon: a red dome on a dark base, with rays.
    disc(p, ox + 16, 9, 5, RED)
    box(p, ox + 9, 9, ox + 24, 16, WHITE)
    box(p, ox + 10, 9, ox + 23, 13, RED)
    box(p, ox + 9, 13, ox + 24, 15, GREY)
    box(p, ox + 15, 0, ox + 17, 2, ORANGE)
    box(p, ox + 6, 3, ox + 8, 5, ORANGE)
    box(p, ox + 25, 3, ox + 27, 5, ORANGE)


def indicators():
    p = blank(WIDTH * 5, HEIGHT)
    pictogram(p, 1 * WIDTH)
    dot(p, 2 * WIDTH)
    pictogram(p, 3 * WIDTH)
    dot(p, 3 * WIDTH)
    alarm_light(p, 4 * WIDTH)
    return p


def write_siren(path, rate=8000, seconds=1.0):
    # One sweep 600 -> 1200 -> 600 Hz; the phase is carried, so the loop joins smoothly.
    samples = int(rate * seconds)
    phase = 0.0
    data = bytearray()
    for i in range(samples):
        t = i / samples
        frequency = 600 + 600 * (1 - abs(2 * t - 1))
        phase += 2 * math.pi * frequency / rate
        data.append(int(128 + 90 * math.sin(phase)))
    fmt = struct.pack('<4sIHHIIHH', b'fmt ', 16, 1, 1, rate, rate, 1, 8)
    chunk = struct.pack('<4sI', b'data', len(data)) + bytes(data)
    body = b'WAVE' + fmt + chunk
    with open(path, 'wb') as f:
        f.write(struct.pack('<4sI', b'RIFF', len(body)) + body)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, 'DeviceIndicators.bmp'), indicators())
    write_siren(os.path.join(folder, 'Siren.wav'))


if __name__ == '__main__':
    main()
