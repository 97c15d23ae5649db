#!/usr/bin/env python3
"""Draws the control view's pictures into this folder: the six tab bars, the three tool bars'
strips of 18 x 18 images (normal and greyed) and the built-in logo (a JPEG made from a drawn
bitmap with ImageMagick's convert). Run by hand after a change; the files are kept in the
repository. White is the tool bars' transparent colour."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "common", "picture"))
from picture_files import Picture  # noqa: E402

WHITE = (255, 255, 255)
BAR = (150, 190, 215)
EDGE = (40, 110, 150)
INK = (20, 70, 110)
GREY = (150, 150, 150)
GREEN = (40, 150, 60)
RED = (190, 40, 40)
LOGO_BLUE = (17, 74, 100)
LOGO_LIGHT = (220, 230, 240)

TAB_WIDTH, TAB_HEIGHT = 220, 22
IMAGE = 18


def tab(symbol):
    p = Picture(TAB_WIDTH, TAB_HEIGHT, BAR)
    p.frame(0, 0, TAB_WIDTH, TAB_HEIGHT, EDGE)
    symbol(p, 6, 4)
    return p


def list_symbol(p, x, y):
    for row in range(3):
        p.box(x, y + row * 5, x + 12, y + row * 5 + 3, INK)


def settings_symbol(p, x, y):
    p.frame(x, y, x + 14, y + 14, INK)
    p.box(x + 4, y + 4, x + 10, y + 10, INK)


def ptz_symbol(p, x, y):
    p.box(x + 5, y, x + 9, y + 14, INK)
    p.box(x, y + 5, x + 14, y + 9, INK)


def group_symbol(p, x, y):
    p.box(x, y, x + 6, y + 6, INK)
    p.box(x + 8, y, x + 14, y + 6, INK)
    p.box(x + 4, y + 8, x + 10, y + 14, INK)


def record_symbol(p, x, y):
    p.disc(x + 7, y + 7, 6, RED)


def alarm_symbol(p, x, y):
    p.triangle(x, y, x + 14, y + 14, RED)


# Tool images: each draws one 18 x 18 symbol at (x, 0) in the given ink.
def plus(p, x, ink):
    p.box(x + 8, 3, x + 10, 15, ink)
    p.box(x + 3, 8, x + 15, 10, ink)


def search(p, x, ink):
    p.frame(x + 3, 3, x + 11, 11, ink)
    p.box(x + 10, 10, x + 15, 15, ink)


def modify(p, x, ink):
    for i in range(10):
        p.box(x + 4 + i, 13 - i, x + 6 + i, 15 - i, ink)


def delete(p, x, ink):
    p.cross(x + 4, 4, 10, ink)


def start(p, x, ink):
    p.triangle(x + 5, 3, x + 14, 15, GREEN if ink != GREY else GREY)


def stop(p, x, ink):
    p.box(x + 5, 5, x + 13, 13, RED if ink != GREY else GREY)


def groups(p, x, ink):
    p.box(x + 2, 3, x + 8, 9, ink)
    p.box(x + 10, 3, x + 16, 9, ink)
    p.box(x + 6, 10, x + 12, 16, ink)


def cycle(p, x, ink):
    p.frame(x + 3, 3, x + 15, 15, ink)
    p.triangle(x + 11, 1, x + 17, 7, ink)


def strip(symbols, ink):
    p = Picture(IMAGE * len(symbols), IMAGE, WHITE)
    for i, draw in enumerate(symbols):
        draw(p, i * IMAGE, ink)
    return p


def logo():
    p = Picture(250, 65, LOGO_BLUE)
    p.frame(2, 2, 248, 63, LOGO_LIGHT)
    p.box(20, 18, 60, 47, LOGO_LIGHT)
    p.triangle(60, 20, 80, 45, LOGO_LIGHT)
    for x in range(100, 230, 20):
        p.box(x, 28, x + 12, 37, LOGO_LIGHT)
    return p


def main():
    tabs = {"tab-devices": list_symbol, "tab-settings": settings_symbol, "tab-ptz": ptz_symbol,
            "tab-groups": group_symbol, "tab-record": record_symbol, "tab-alarm": alarm_symbol}
    pictures = {name: tab(symbol) for name, symbol in tabs.items()}
    # The device bar's images follow its buttons: add, search, modify, delete, start, stop.
    device = [plus, search, modify, delete, start, stop]
    group = [groups, cycle, stop]
    schedule = [plus, modify, delete]
    for name, symbols in (("device-tools", device), ("group-tools", group), ("schedule-tools", schedule)):
        pictures[name] = strip(symbols, INK)
        pictures[name + "-disabled"] = strip(symbols, GREY)
    for name, picture in pictures.items():
        with open(os.path.join(HERE, name + ".bmp"), "wb") as out:
            out.write(picture.bmp())
    drawn = os.path.join(HERE, "logo.bmp")
    with open(drawn, "wb") as out:
        out.write(logo().bmp())
    subprocess.run(["convert", drawn, "-quality", "90", os.path.join(HERE, "logo.jpg")], check=True)
    os.remove(drawn)


if __name__ == "__main__":
    main()
