#!/usr/bin/env python3
"""Writes a program's icon file (.ico) drawn from code: make_icon.py <design> <output.ico>.

Designs: "setup" (the setup program: a parcel with an arrow into it) and "ostrel" (the console
program: a ledger sheet). Each icon holds 16, 32 and 48 pixel images, 32 bits with alpha
and the 1-bit mask older systems read. Standard library only; the same output every run.
"""

import struct
import sys

SIZES = (16, 32, 48)
SAMPLES = 4  # per pixel side: edges are smoothed by averaging SAMPLES x SAMPLES points


def inside_box(u, v, left, top, right, bottom):
    return left <= u < right and top <= v < bottom


def setup_colour(u, v):
    """The colour (r, g, b, a) of the setup design at (u, v) of the unit square, or None."""
    # The arrow, with its outline, above everything.
    head_top, head_bottom = 0.30, 0.62
    shaft = inside_box(u, v, 0.40, 0.02, 0.60, head_top + 0.02)
    half_width = 0.24 * (head_bottom - v) / (head_bottom - head_top)
    head = head_top <= v < head_bottom and abs(u - 0.5) < half_width
    shaft_outline = inside_box(u, v, 0.36, 0.0, 0.64, head_top + 0.02)
    head_outline = (head_top - 0.04 <= v < head_bottom + 0.05 and
                    abs(u - 0.5) < 0.30 * (head_bottom + 0.05 - v) / (head_bottom + 0.09 - head_top))
    if shaft or head:
        return (46, 160, 67, 255)
    if shaft_outline or head_outline:
        return (20, 80, 30, 255)
    # The parcel: a lid, a body and a band of tape.
    if inside_box(u, v, 0.08, 0.40, 0.92, 0.94):
        if not inside_box(u, v, 0.12, 0.44, 0.88, 0.90):
            return (110, 70, 30, 255)
        if abs(u - 0.5) < 0.07:
            return (240, 220, 170, 255)
        if v < 0.56:
            return (226, 176, 102, 255)
        return (200, 140, 70, 255)
    return None


def ostrel_colour(u, v):
    """The colour of the ledger design at (u, v), or None."""
    if not inside_box(u, v, 0.12, 0.06, 0.88, 0.94):
        return None
    if not inside_box(u, v, 0.16, 0.10, 0.84, 0.90):
        return (40, 60, 80, 255)
    if v < 0.30:
        return (0, 118, 138, 255)
    row = (v - 0.30) / 0.15
    if row - int(row) < 0.22 or abs(u - 0.42) < 0.03:
        return (150, 170, 185, 255)
    # Figures in the right column, a name in the left one.
    if 0.50 < u < 0.78 and 0.40 < row - int(row) < 0.80:
        return (200, 60, 40, 255) if int(row) == 3 else (60, 60, 60, 255)
    if 0.22 < u < 0.36 and 0.40 < row - int(row) < 0.80:
        return (120, 120, 120, 255)
    return (255, 255, 255, 255)


DESIGNS = {"setup": setup_colour, "ostrel": ostrel_colour}


def pixels(design, size):
    """Rows from the top, each a list of (r, g, b, a), colour not premultiplied."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = design((x + (sx + 0.5) / SAMPLES) / size,
                                    (y + (sy + 0.5) / SAMPLES) / size)
                    if colour is not None:
                        for i in range(3):
                            total[i] += colour[i] * colour[3]
                        total[3] += colour[3]
            alpha = total[3] // (SAMPLES * SAMPLES)
            if total[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(total[i] // total[3] for i in range(3)) + (alpha,))
        rows.append(row)
    return rows


def image_entry(rows):
    """The image as an icon file holds it: a bitmap header, the colour rows from the bottom
    (blue, green, red, alpha) and the mask rows (1: transparent), each padded to 4 bytes."""
    size = len(rows)
    colour = b"".join(bytes(b for r, g, bl, a in row for b in (bl, g, r, a))
                      for row in reversed(rows))
    mask_stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask),
                         0, 0, 0, 0)
    return header + colour + mask


def icon_file(design):
    images = [image_entry(pixels(design, size)) for size in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = len(data) + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in DESIGNS:
        sys.stderr.write("usage: make_icon.py {%s} <output.ico>\n" % "|".join(sorted(DESIGNS)))
        return 2
    with open(arguments[1], "wb") as output:
        output.write(icon_file(DESIGNS[arguments[0]]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
