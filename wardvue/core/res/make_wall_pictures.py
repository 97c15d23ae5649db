#!/usr/bin/env python3
"""Draws the video wall's pictures: the bottom-bar icons of a video window (13 icons of 16 x 16
on white, which is transparent), the alarm icon, and the swap and drop cursors of the video
view. Run by hand when a picture changes: make_wall_pictures.py <folder>."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "common", "picture"))
from picture_files import bmp24, cursor32  # noqa: E402

WHITE = (255, 255, 255)
GREEN = (0, 200, 0)
RED = (230, 0, 0)
GREY = (160, 160, 160)
YELLOW = (255, 220, 0)
BLUE = (40, 120, 230)


def blank(width, height, colour=WHITE):
    return [[colour] * width for _ in range(height)]


def box(p, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            p[y][x] = colour


def disc(p, cx, cy, r, colour, ox=0):
    for y in range(len(p)):
        for x in range(ox, ox + 16):
            if (x - ox - cx) ** 2 + (y - cy) ** 2 <= r * r:
                p[y][x] = colour


def write_bmp(path, p):
    with open(path, 'wb') as f:
        f.write(bmp24(p))


def icon(p, i, draw):
    draw(p, i * 16)


def buttons():
    p = blank(16 * 13, 16)
    # 3 snapshot: a camera body; 7/8 record off/on; 9/10 listen off/on; 11/12 talk off/on.
    box(p, 3 * 16 + 2, 5, 3 * 16 + 14, 13, GREY)
    disc(p, 8, 9, 2, BLUE, 3 * 16)
    disc(p, 8, 8, 5, GREY, 7 * 16)
    disc(p, 8, 8, 5, RED, 8 * 16)
    for i, colour in ((9, GREY), (10, GREEN)):
        box(p, i * 16 + 3, 6, i * 16 + 7, 11, colour)
        box(p, i * 16 + 7, 3, i * 16 + 10, 14, colour)
    for i, colour in ((11, GREY), (12, GREEN)):
        box(p, i * 16 + 6, 2, i * 16 + 10, 10, colour)
        box(p, i * 16 + 4, 11, i * 16 + 12, 13, colour)
    return p


def alarm():
    p = blank(16, 16)
    for y in range(2, 14):
        half = (y - 2) // 2
        box(p, 8 - half - 1, y, 8 + half + 1, y + 1, YELLOW)
    box(p, 7, 5, 9, 10, RED)
    box(p, 7, 11, 9, 13, RED)
    return p


def write_cursor(path, draw, hotspot):
    # Shapes mark a 32 x 32 grid: 1 black, 2 white, anything else transparent.
    shape = [[0] * 32 for _ in range(32)]
    draw(shape)
    rows = [''.join({1: '#', 2: 'o'}.get(cell, '.') for cell in row) for row in shape]
    with open(path, 'wb') as f:
        f.write(cursor32(rows, hotspot))


def swap_shape(s):
    # Two arrows pointing apart: left and right, black with a white outline.
    for x in range(4, 28):
        s[15][x] = 1
        s[14][x] = s[16][x] = 2
    for d in range(1, 6):
        for y in (15 - d, 15 + d):
            s[y][4 + d] = 1
            s[y][27 - d] = 1


def drop_shape(s):
    # A plus sign in a frame.
    for i in range(6, 26):
        s[15][i] = s[i][15] = 1
        s[6][i] = s[25][i] = s[i][6] = s[i][25] = 2


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, 'PaneButtons.bmp'), buttons())
    write_bmp(os.path.join(folder, 'PaneAlarm.bmp'), alarm())
    write_cursor(os.path.join(folder, 'Swap.cur'), swap_shape, (15, 15))
    write_cursor(os.path.join(folder, 'Drop.cur'), drop_shape, (15, 15))


if __name__ == '__main__':
    main()
