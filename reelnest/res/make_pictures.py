#!/usr/bin/env python3
"""Draws Reelnest's pictures and writes its language file. Run by the build:
make_pictures.py <picture folder> <program folder> <texts>.

The view buttons' pictures are 32 x 32 with a white margin: one black square for the single
window view, four in a 2 x 2 grid for the four-window view. The language file is UTF-16 LE with
a byte-order mark, section "lang".
"""
import os
import struct
import sys

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def bmp24(pixels, width, height):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixels[y][x]
            line += bytes((b, g, r))
        line += bytes(row - len(line))
        data += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def squares(boxes):
    pixels = [[WHITE] * 32 for _ in range(32)]
    for left, top, right, bottom in boxes:
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[y][x] = BLACK
    return bmp24(pixels, 32, 32)


def icon():
    size = 32
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            inside = 6 <= x < 26 and 8 <= y < 24
            xor += bytes((160, 80, 20, 255)) if inside else bytes((40, 40, 40, 255))
    andmask = bytes(size * 4)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    image = info + bytes(xor) + andmask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 22) + image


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
