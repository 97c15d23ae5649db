#!/usr/bin/env python3
"""Draws QivPlayer's pictures (button states, slider parts, logo, icon, cursors) and writes its
language files. Run by the build: make_pictures.py <picture folder> <language folder> <texts>.

Every picture is a plain symbol on a flat face; the states of one button differ in the face
colour (normal, pressed darker, hover lighter) so that a look can be told apart by one pixel.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common",
                                "picture"))
from picture_files import Picture, cursor32  # noqa: E402

# Faces of the button states, shared with the tests (qivplayer/tests/PictureColours.h).
NORMAL = (64, 64, 64)
PRESSED = (32, 32, 96)
HOVER = (96, 128, 192)
SYMBOL = (230, 230, 230)
PAUSE_LOOK = (40, 96, 40)       # normal face of the Play button in its pause look
THUMB_KEY = (255, 0, 255)       # the thumbs' transparent colour (their top-left pixel)


def symbol_picture(width, height, face, draw):
    picture = Picture(width, height, face)
    draw(picture)
    return picture


def button_states(width, height, draw, faces=(NORMAL, PRESSED, HOVER)):
    return [symbol_picture(width, height, face, draw) for face in faces]


def play(p):
    p.triangle(12, 8, 28, 28, SYMBOL)


def pause(p):
    p.box(11, 9, 16, 27, SYMBOL)
    p.box(20, 9, 25, 27, SYMBOL)


def stop(p):
    p.box(9, 9, 23, 23, SYMBOL)


def previous(p):
    p.box(8, 9, 11, 23, SYMBOL)
    p.triangle(11, 9, 24, 23, SYMBOL, pointing_right=False)


def following(p):
    p.triangle(8, 9, 21, 23, SYMBOL)
    p.box(21, 9, 24, 23, SYMBOL)


def grid(cells):
    def draw(p):
        step = 24 // cells
        for i in range(cells + 1):
            p.box(4 + i * step, 4, 5 + i * step, 5 + cells * step, SYMBOL)
            p.box(4, 4 + i * step, 5 + cells * step, 5 + i * step, SYMBOL)
    return draw


def play_all(p):
    p.triangle(6, 8, 18, 24, SYMBOL)
    p.triangle(20, 8, 32, 24, SYMBOL)
    p.box(33, 8, 36, 24, SYMBOL)


def stop_all(p):
    p.box(6, 9, 19, 23, SYMBOL)
    p.box(23, 9, 36, 23, SYMBOL)


def slower(p):
    p.triangle(8, 1, 15, 10, SYMBOL, pointing_right=False)
    p.triangle(16, 1, 23, 10, SYMBOL, pointing_right=False)


def faster(p):
    p.triangle(9, 1, 16, 10, SYMBOL)
    p.triangle(17, 1, 24, 10, SYMBOL)


def minimise(p):
    p.box(5, 13, 15, 15, SYMBOL)


def maximise(p):
    p.frame(4, 4, 16, 16, SYMBOL)
    p.box(4, 5, 16, 6, SYMBOL)


def restore(p):
    p.frame(7, 3, 17, 12, SYMBOL)
    p.box(3, 8, 13, 17, (0, 0, 0))
    p.frame(3, 8, 13, 17, SYMBOL)


def close(p):
    p.cross(4, 4, 12, SYMBOL)


def refresh(p):
    p.disc(16, 16, 10, SYMBOL)
    p.disc(16, 16, 7, p.pixels[0][0])
    p.box(16, 4, 28, 16, p.pixels[0][0])
    p.triangle(16, 2, 24, 12, SYMBOL)


def channel(colour):
    picture = Picture(3000, 11, (0, 0, 0))
    picture.box(0, 4, 3000, 7, colour)
    return picture


def thumb(colour):
    picture = Picture(23, 11, THUMB_KEY)
    picture.box(2, 0, 21, 11, colour)
    picture.box(10, 2, 13, 9, (0, 0, 0))
    return picture


def logo():
    picture = Picture(32, 32, (0, 0, 0))
    picture.disc(15.5, 15.5, 14, (40, 110, 200))
    picture.disc(15.5, 15.5, 8, (10, 20, 40))
    picture.disc(12, 12, 3, (230, 230, 250))
    return picture


def pictures():
    """Resource id -> picture."""
    out = {}

    def states(ids, width, height, draw, faces=(NORMAL, PRESSED, HOVER)):
        for picture_id, picture in zip(ids, button_states(width, height, draw, faces)):
            out[picture_id] = picture

    states((207, 211, 212), 36, 36, play)
    states((210, 208, 209), 36, 36, pause, (PAUSE_LOOK, PRESSED, HOVER))
    states((198, 199, 200), 32, 32, stop)
    states((201, 202, 203), 32, 32, previous)
    states((204, 205, 206), 32, 32, following)
    # Layout buttons: one normal picture (also the pressed one) and a hover picture each.
    for normal, hover, cells in ((166, 223, 2), (167, 225, 3), (168, 226, 4), (169, 227, 6),
                                 (165, 224, 8)):
        out[normal] = symbol_picture(32, 32, NORMAL, grid(cells))
        out[hover] = symbol_picture(32, 32, HOVER, grid(cells))
    states((216, 214, 215), 42, 32, play_all)
    states((213, 217, 218), 42, 32, stop_all)
    out[189] = symbol_picture(32, 11, NORMAL, slower)
    out[186] = symbol_picture(32, 11, HOVER, slower)
    out[187] = symbol_picture(32, 11, NORMAL, faster)
    out[188] = symbol_picture(32, 11, HOVER, faster)
    out[183] = channel((90, 90, 90))
    out[184] = channel((60, 140, 230))
    out[185] = thumb((200, 200, 200))
    out[182] = thumb((255, 200, 60))
    states((139, 138), 20, 20, minimise, (NORMAL, HOVER))
    states((181, 180), 20, 20, maximise, (NORMAL, HOVER))
    states((194, 195), 20, 20, restore, (PAUSE_LOOK, HOVER))
    states((135, 141), 20, 20, close, (NORMAL, (170, 40, 40)))
    states((219, 220, 221), 32, 32, refresh)
    out[222] = logo()
    return out


ARROW = ['#', '##', '#o#', '#oo#', '#ooo#', '#oooo#', '#ooooo#', '#oooooo#', '#ooooooo#',
         '#oooooooo#', '#ooooo#####', '#oo#oo#', '#o# #oo#', '##  #oo#', '#    #oo#', '      ##']


def with_badge(badge):
    rows = [row.replace(' ', '.') for row in ARROW]
    return rows + ['.' * 12 + line for line in badge]


DROP_BADGE = ['#########', '#ooooooo#', '#oo###oo#', '#oo###oo#', '#ooooooo#', '#########']
SWAP_BADGE = ['...#.....', '..##.....', '.#o######', '#ooooooo#', '.#o######', '..##.....',
              '...#.....', '.....#...', '.....##..', '######o#.', '#ooooooo#', '######o#.',
              '.....##..', '.....#...']


def write(path, data):
    with open(path, 'wb') as out:
        out.write(data)


def language_files(texts_path, folder):
    """The texts file holds lines "cn|en|key|text"; each language file is UTF-16 LE with BOM."""
    lines = {'cn': [], 'en': []}
    with open(texts_path, encoding='utf-8') as source:
        for raw in source:
            raw = raw.rstrip('\n')
            if not raw or raw.startswith(';'):
                continue
            language, key, text = raw.split('|', 2)
            lines[language].append((key, text))
    for language, entries in lines.items():
        body = '[config]\r\n' + ''.join('%s=%s\r\n' % entry for entry in entries)
        write(os.path.join(folder, 'QivPlayer_%s.ini' % language),
              b'\xff\xfe' + body.encode('utf-16-le'))


def main():
    picture_folder, language_folder, texts = sys.argv[1:4]
    os.makedirs(picture_folder, exist_ok=True)
    os.makedirs(language_folder, exist_ok=True)
    for picture_id, picture in pictures().items():
        write(os.path.join(picture_folder, '%d.bmp' % picture_id), picture.bmp())
    write(os.path.join(picture_folder, 'QivPlayer.ico'), logo().icon())
    write(os.path.join(picture_folder, 'drop.cur'), cursor32(with_badge(DROP_BADGE), (0, 0)))
    write(os.path.join(picture_folder, 'swap.cur'), cursor32(with_badge(SWAP_BADGE), (0, 0)))
    language_files(texts, language_folder)


if __name__ == '__main__':
    main()
