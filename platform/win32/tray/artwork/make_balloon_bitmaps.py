#!/usr/bin/env python3
"""Draws the own balloon window's pictures: the error, information and warning icons and the
close button's inactive, active (pointer over it) and pushed looks, as 16 x 16 24-bit BMP files
beside this script. Magenta is the transparent colour (the bottom-left pixel's, which the window
takes as transparent); edges are smoothed towards a light balloon colour. Run it again after a
change of the drawing and commit the pictures."""

import os
import struct

SIZE = 16
SAMPLES = 4
KEY = (255, 0, 255)
# The light colour partly covered edge pixels are blended with.
EDGE = (255, 255, 240)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def stroke(x0, y0, x1, y1, width):
    """A straight line of the width between two points."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2

    return inside


def triangle(a, b, c):
    def side(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


def rounded(left, top, right, bottom, r):
    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    return inside


def cross(offset, width):
    o = offset
    return lambda x, y: stroke(4.5 + o, 4.5 + o, 11.5 + o, 11.5 + o, width)(x, y) or stroke(
        11.5 + o, 4.5 + o, 4.5 + o, 11.5 + o, width)(x, y)


def outside(shape):
    return lambda x, y: not shape(x, y)


# Each picture: layers painted in order, (shape, colour); what no layer covers is transparent.
PICTURES = {
    "error": [
        (circle(8, 8, 7.2), (150, 20, 20)),
        (circle(8, 8, 6.2), (215, 45, 40)),
        (cross(0, 2.2), (255, 255, 255)),
    ],
    "info": [
        (circle(8, 8, 7.2), (25, 80, 170)),
        (circle(8, 8, 6.2), (60, 130, 220)),
        (circle(8, 4.6, 1.3), (255, 255, 255)),
        (rect(6.8, 6.8, 9.2, 12.4), (255, 255, 255)),
    ],
    "warning": [
        (triangle((8, 0.6), (15.4, 14.6), (0.6, 14.6)), (150, 110, 0)),
        (triangle((8, 2.4), (14, 13.6), (2, 13.6)), (250, 200, 40)),
        (rect(7, 5.2, 9, 10.2), (30, 30, 30)),
        (rect(7, 11.2, 9, 13), (30, 30, 30)),
    ],
    "button_close_inactive": [
        (cross(0, 1.8), (90, 90, 90)),
    ],
    "button_close_active": [
        (rounded(1, 1, 15, 15, 2.5), (90, 130, 200)),
        (rounded(2, 2, 14, 14, 1.8), (220, 232, 250)),
        (cross(0, 1.8), (20, 40, 90)),
    ],
    "button_close_pushed": [
        (rounded(1, 1, 15, 15, 2.5), (60, 95, 160)),
        (rounded(2, 2, 14, 14, 1.8), (170, 195, 235)),
        (cross(1, 1.8), (10, 25, 70)),
    ],
}


def pixel(layers, x, y):
    covered = 0
    totals = [0, 0, 0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            colour = None
            for shape, fill in layers:
                if shape(px, py):
                    colour = fill
            if colour is not None:
                covered += 1
                for i in range(3):
                    totals[i] += colour[i]
    if covered == 0:
        return KEY
    total = SAMPLES * SAMPLES
    return tuple(
        round((totals[i] + EDGE[i] * (total - covered)) / total) for i in range(3))


def bmp(rows):
    """A bottom-up 24-bit BMP of rows of (r, g, b) from the top."""
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line + b"\0" * ((4 - len(line) % 4) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0,
                              14 + len(header))
    return file_header + header + data


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, layers in PICTURES.items():
        rows = [[pixel(layers, x, y) for x in range(SIZE)] for y in range(SIZE)]
        assert rows[SIZE - 1][0] == KEY, name + ": the bottom-left pixel must stay transparent"
        with open(os.path.join(folder, "balloon_" + name + ".bmp"), "wb") as out:
            out.write(bmp(rows))


if __name__ == "__main__":
    main()
