"""Pictures drawn by the suite's picture scripts and the Windows files they are written as: 24-bit
BMP, 32-bit icon and monochrome 32 x 32 cursor. One writer of each, so every deliverable's
pictures load the same way."""
import struct


class Picture:
    """Rows of (r, g, b) pixels, top row first, with a few drawing helpers that clip to the
    picture."""

    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def box(self, left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, colour)

    def frame(self, left, top, right, bottom, colour):
        for x in range(left, right):
            self.put(x, top, colour)
            self.put(x, bottom - 1, colour)
        for y in range(top, bottom):
            self.put(left, y, colour)
            self.put(right - 1, y, colour)

    def triangle(self, left, top, right, bottom, colour, pointing_right=True):
        middle = (top + bottom - 1) / 2.0
        half = (bottom - top) / 2.0
        for y in range(top, bottom):
            reach = (right - left) * (1.0 - abs(y - middle) / half)
            for x in range(left, right):
                inside = (x - left) < reach if pointing_right else (right - 1 - x) < reach
                if inside:
                    self.put(x, y, colour)

    def cross(self, left, top, size, colour):
        for i in range(size):
            for w in (0, 1):
                self.put(left + i + w, top + i, colour)
                self.put(left + size - 1 - i + w, top + i, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.put(x, y, colour)

    def bmp(self):
        return bmp24(self.pixels)

    def icon(self):
        return icon32(self.pixels)


def bmp24(rows):
    """A 24-bit BMP file of rows of (r, g, b) pixels, top row first."""
    width, height = len(rows[0]), len(rows)
    row_bytes = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        body += line + bytes(row_bytes - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(body), 0, 0, 14 + len(header))
    return file_header + header + bytes(body)


def icon32(rows):
    """An icon file holding one square 32-bit image of rows of (r, g, b) pixels, all opaque."""
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            xor += bytes((b, g, r, 255))
    mask = bytes(((size + 31) // 32) * 4 * size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    image = header + bytes(xor) + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32,
                                                      len(image), 22) + image


def cursor32(rows, hotspot):
    """A monochrome 32 x 32 cursor file of rows of marks, top row first: '.' transparent, 'o'
    white, '#' (or any other mark) black. Short and missing rows are transparent."""
    rows = list(rows) + ['.' * 32] * (32 - len(rows))
    xor = bytearray()
    and_mask = bytearray()
    for row in reversed(rows):
        row = row.ljust(32, '.')
        xor_bits = and_bits = 0
        for i, c in enumerate(row):
            bit = 1 << (31 - i)
            if c == '.':
                and_bits |= bit
            elif c == 'o':
                xor_bits |= bit
        xor += struct.pack('>I', xor_bits)
        and_mask += struct.pack('>I', and_bits)
    header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, len(xor) + len(and_mask), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + bytes(xor) + bytes(and_mask)
    return struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hotspot[0],
                                                      hotspot[1], len(image), 22) + image
