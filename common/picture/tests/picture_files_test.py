#!/usr/bin/env python3
"""The picture scripts' file writers, read back by ImageMagick as a user's tools would read them:
pixels in place (rows bottom-up, blue-green-red, rows padded to four bytes), icons opaque,
cursors black, white and see-through where they were drawn so."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from picture_files import Picture, bmp24, cursor32  # noqa: E402

RED, GREEN, BLUE, BLACK, WHITE = (255, 0, 0), (0, 255, 0), (0, 0, 255), (0, 0, 0), (255, 255, 255)


def read_pixels(data, suffix):
    """{(x, y): (r, g, b, a)} of a picture file as ImageMagick reads it."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "picture" + suffix)
        with open(path, "wb") as out:
            out.write(data)
        text = subprocess.run(["convert", path + "[0]", "-alpha", "on", "txt:-"], check=True,
                              capture_output=True, text=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        match = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+),(\d+)\)", line)
        if not match:
            raise AssertionError("unexpected line: " + line)
        x, y, r, g, b, a = (int(value) for value in match.groups())
        pixels[(x, y)] = (r, g, b, a)
    return pixels


class PictureFilesTest(unittest.TestCase):
    def test_bitmaps_keep_every_pixel_in_place_whatever_the_row_padding(self):
        for width, height in ((3, 2), (4, 3), (1, 1), (5, 1)):
            with self.subTest(size=(width, height)):
                rows = [[((x * 50) % 256, (y * 80) % 256, (x + y) * 10) for x in range(width)]
                        for y in range(height)]
                rows[0][0] = RED
                rows[height - 1][width - 1] = BLUE
                pixels = read_pixels(bmp24(rows), ".bmp")
                self.assertEqual(len(pixels), width * height)
                for y in range(height):
                    for x in range(width):
                        self.assertEqual(pixels[(x, y)], rows[y][x] + (255,), (x, y))

    def test_drawing_clips_to_the_picture(self):
        picture = Picture(4, 4, BLACK)
        picture.box(-2, -2, 2, 2, RED)
        picture.disc(3, 3, 1, GREEN)
        pixels = read_pixels(picture.bmp(), ".bmp")
        self.assertEqual(pixels[(0, 0)][:3], RED)
        self.assertEqual(pixels[(1, 1)][:3], RED)
        self.assertEqual(pixels[(2, 2)][:3], BLACK)
        self.assertEqual(pixels[(3, 3)][:3], GREEN)
        self.assertEqual(pixels[(3, 2)][:3], GREEN)

    def test_an_icon_is_opaque_and_keeps_its_picture(self):
        picture = Picture(32, 32, (40, 40, 40))
        picture.box(6, 8, 26, 24, (20, 80, 160))
        pixels = read_pixels(picture.icon(), ".ico")
        self.assertEqual(len(pixels), 32 * 32)
        self.assertEqual(pixels[(0, 0)], (40, 40, 40, 255))
        self.assertEqual(pixels[(6, 8)], (20, 80, 160, 255))
        self.assertEqual(pixels[(25, 23)], (20, 80, 160, 255))
        self.assertEqual(pixels[(25, 24)], (40, 40, 40, 255))

    def test_a_cursor_is_black_white_and_clear_where_its_marks_say(self):
        pixels = read_pixels(cursor32(["#o.", "o#", "", "...#"], (1, 2)), ".cur")
        self.assertEqual(len(pixels), 32 * 32)
        expected = {(0, 0): BLACK, (1, 0): WHITE, (0, 1): WHITE, (1, 1): BLACK, (3, 3): BLACK}
        for (x, y), colour in expected.items():
            self.assertEqual(pixels[(x, y)], colour + (255,), (x, y))
        # Short rows, empty rows and the rows never given are see-through.
        for place in ((2, 0), (2, 1), (31, 0), (0, 2), (2, 3), (0, 31), (31, 31)):
            self.assertEqual(pixels[place][3], 0, place)


if __name__ == "__main__":
    unittest.main()
