#!/usr/bin/env python3
"""Draws the bitmaps of the frame's title and play-control views into this folder: a flat dark
blue title bar's buttons and plain symbols on white for the bottom bar (the drawn buttons leave
near-white pixels out, so the view's background shows around each symbol). Run by hand after a
change; the .bmp files are kept in the repository. The views' background (2 x 2 of the same
dark blue) is ../view_background.bmp."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "common", "picture"))
from picture_files import Picture  # noqa: E402

WHITE = (255, 255, 255)
BLUE = (17, 74, 100)
INK = (40, 160, 210)
LIGHT = (220, 230, 240)
RED = (200, 40, 40)
GREEN = (40, 170, 70)


def title_button(symbol):
    p = Picture(31, 21, BLUE)
    p.frame(0, 0, 31, 21, INK)
    if symbol == "minimise":
        p.box(9, 13, 22, 16, LIGHT)
    elif symbol == "mode":
        p.frame(9, 5, 22, 16, LIGHT)
        p.box(9, 5, 22, 7, LIGHT)
    elif symbol == "close":
        for i in range(10):
            p.box(10 + i, 5 + i, 12 + i, 6 + i, RED)
            p.box(19 - i, 5 + i, 21 - i, 6 + i, RED)
    return p


def logo():
    p = Picture(21, 21, BLUE)
    p.box(4, 6, 14, 15, INK)
    for i in range(5):
        p.box(14, 10 - i, 15 + i, 11 + i, INK)
    return p


def command_button(symbol):
    p = Picture(60, 35, WHITE)
    p.frame(4, 2, 56, 33, INK)
    if symbol == "start":
        for i in range(12):
            p.box(24, 6 + i, 26 + i, 29 - i, GREEN)
    elif symbol == "stop":
        p.box(22, 9, 38, 26, RED)
    elif symbol == "settings":
        p.frame(20, 8, 40, 28, INK)
        p.box(26, 14, 34, 22, INK)
    elif symbol == "history":
        p.frame(16, 9, 44, 27, INK)
        for x in range(18, 43, 4):
            p.box(x, 10, x + 2, 12, INK)
            p.box(x, 24, x + 2, 26, INK)
    elif symbol == "about":
        p.box(28, 9, 32, 12, INK)
        p.box(28, 14, 32, 27, INK)
    return p


def grid_button(columns, rows):
    p = Picture(37, 32, WHITE)
    p.box(3, 3, 34, 29, BLUE)
    for c in range(1, columns):
        p.box(3 + c * 31 // columns, 3, 4 + c * 31 // columns, 29, LIGHT)
    for r in range(1, rows):
        p.box(3, 3 + r * 26 // rows, 34, 4 + r * 26 // rows, LIGHT)
    return p


def full_screen_button():
    p = Picture(37, 32, WHITE)
    p.box(3, 3, 34, 29, BLUE)
    for (x, y) in ((6, 6), (26, 6), (6, 22), (26, 22)):
        p.box(x, y, x + 5, y + 4, LIGHT)
    return p


def main():
    pictures = {
        "logo": logo(),
        "minimise": title_button("minimise"),
        "screen_mode": title_button("mode"),
        "close": title_button("close"),
        "start_all": command_button("start"),
        "stop_all": command_button("stop"),
        "settings": command_button("settings"),
        "history": command_button("history"),
        "about": command_button("about"),
        "full_screen": full_screen_button(),
        "windows4": grid_button(2, 2),
        "windows6": grid_button(3, 2),
        "windows9": grid_button(3, 3),
        "windows16": grid_button(4, 4),
        "windows36": grid_button(6, 6),
        "windows64": grid_button(8, 8),
    }
    for name, picture in pictures.items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as out:
            out.write(picture.bmp())


if __name__ == "__main__":
    main()
