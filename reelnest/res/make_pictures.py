#!/usr/bin/env python3
"""Draws Reelnest's pictures and writes its language file. Run by the build:
make_pictures.py <picture folder> <program folder> <texts>.

The view buttons' pictures are 32 x 32 with a white margin: one black square for the single
window view, four in a 2 x 2 grid for the four-window view. The language file is UTF-16 LE with
a byte-order mark, section "lang".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common",
                                "picture"))
from picture_files import Picture  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def squares(boxes):
    picture = Picture(32, 32, WHITE)
    for left, top, right, bottom in boxes:
        picture.box(left, top, right, bottom, BLACK)
    return picture.bmp()


def icon():
    picture = Picture(32, 32, (40, 40, 40))
    picture.box(6, 8, 26, 24, (20, 80, 160))
    return picture.icon()


def main():
    pictures, program, texts = sys.argv[1:4]
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(program, exist_ok=True)
    with open(os.path.join(pictures, 'OneWindow.bmp'), 'wb') as out:
        out.write(squares([(6, 6, 26, 26)]))
    with open(os.path.join(pictures, 'FourWindows.bmp'), 'wb') as out:
        out.write(squares([(4, 4, 15, 15), (17, 4, 28, 15), (4, 17, 15, 28), (17, 17, 28, 28)]))
    with open(os.path.join(pictures, 'Reelnest.ico'), 'wb') as out:
        out.write(icon())
    lines = ['[lang]']
    with open(texts, encoding='utf-8') as source:
        for line in source:
            line = line.rstrip('\n')
            if not line or line.startswith(';'):
                continue
            key, text = line.split('|', 1)
            lines.append('%s=%s' % (key, text))
    with open(os.path.join(program, 'LangReel.ini'), 'wb') as out:
        out.write(b'\xff\xfe' + ('\r\n'.join(lines) + '\r\n').encode('utf-16-le'))


if __name__ == '__main__':
    main()
