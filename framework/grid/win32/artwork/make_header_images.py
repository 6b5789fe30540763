#!/usr/bin/env python3
"""Draws the grid header menu's pictures HdrImg1..HdrImg11: 16x16 bitmaps (8 bits a pixel,
HdrImg8 4 bits) written as BMP files beside this script, from the pixel maps below. Magenta is
the transparent colour the menu masks out. Run it again after a change and commit the files."""

import os
import struct

PALETTE = {
    ".": (255, 0, 255),   # transparent
    "k": (0, 0, 0),
    "g": (128, 128, 128),
    "b": (0, 70, 200),
    "r": (200, 30, 30),
    "y": (240, 200, 40),
    "w": (255, 255, 255),
    "n": (0, 128, 0),
}

# Sort ascending: an arrow up beside small to large bars.
ASC = """
................
...b............
..bbb.....kk....
.bbbbb....kk....
...b............
...b......kkkk..
...b......kkkk..
...b............
...b......kkkkkk
...b......kkkkkk
...b............
...b....kkkkkkkk
...b....kkkkkkkk
...b............
................
................"""

# Sort descending: an arrow down beside large to small bars.
DESC = """
................
...b............
...b....kkkkkkkk
...b....kkkkkkkk
...b............
...b......kkkkkk
...b......kkkkkk
...b............
...b......kkkk..
...b......kkkk..
...b............
.bbbbb....kk....
..bbb.....kk....
...b............
................
................"""

# Group by this column: a header dragged into a box.
GROUP = """
................
.gggggggggggggg.
.g............g.
.g..yyyyyyyy..g.
.g..ykkkkkky..g.
.g..yyyyyyyy..g.
.g............g.
.gggggggggggggg.
................
.......b........
.......b........
.....bbbbb......
......bbb.......
.......b........
................
................"""


def lines_picture(offsets):
    """Text lines starting at the given offsets: the alignment pictures."""
    rows = []
    for y in range(16):
        row = ["."] * 16
        line = (y - 2) // 3
        if (y - 2) % 3 < 2 and 0 <= line < 4:
            start, length = offsets[line]
            for x in range(start, start + length):
                row[x] = "k"
        rows.append("".join(row))
    return "\n" + "\n".join(rows)


ALIGN_LEFT = lines_picture([(1, 14), (1, 9), (1, 12), (1, 7)])
ALIGN_RIGHT = lines_picture([(1, 14), (6, 9), (3, 12), (8, 7)])
ALIGN_CENTER = lines_picture([(1, 14), (3, 10), (2, 12), (4, 8)])

# The group-by box: a bar with a header inside.
GROUP_BOX = """
................
................
gggggggggggggggg
gwwwwwwwwwwwwwwg
gwyyyyyyyywwwwwg
gwykkkkkkywwwwwg
gwyyyyyyyywwwwwg
gwwwwwwwwwwwwwwg
gggggggggggggggg
................
kkkkkkkkkkkkkkkk
k......k.......k
k......k.......k
kkkkkkkkkkkkkkkk
................
................"""

# The column chooser: a list of columns with a check.
CHOOSER = """
................
.kkkkkkkkkkkkkk.
.kwwwwwwwwwwwwk.
.kwnwwkkkkkkwwk.
.kwwnwwwwwwwwwk.
.kwnwwkkkkkkwwk.
.kwwwwwwwwwwwwk.
.kwnwwkkkkkkwwk.
.kwwnwwwwwwwwwk.
.kwnwwkkkkkkwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
................
................
................
................"""

# Best fit: a column between two arrows pointing at its edges.
BEST_FIT = """
................
.....k....k.....
.....k....k.....
.....k....k.....
..b..k....k..b..
.bb..k....k..bb.
bbbbbk....kbbbbb
.bb..k....k..bb.
..b..k....k..b..
.....k....k.....
.....k....k.....
.....k....k.....
................
................
................
................"""

# The footer: rows above a summed line.
FOOTER = """
................
.kkkkkkkkkkkkkk.
.k............k.
.kkkkkkkkkkkkkk.
.k............k.
.kkkkkkkkkkkkkk.
.k............k.
.kkkkkkkkkkkkkk.
.krrrrrrrrrrrrk.
.kr..r.....r..k.
.krrrrrrrrrrrrk.
.kkkkkkkkkkkkkk.
................
................
................
................"""

# Group footers: two groups each closed by a summary line.
GROUP_FOOTER = """
................
.yyyyyyyyyyyyyy.
..kkkkkkkkkkkkk.
..kkkkkkkkkkkkk.
..rrrrrrrrrrrrr.
..r...r....r..r.
..rrrrrrrrrrrrr.
................
.yyyyyyyyyyyyyy.
..kkkkkkkkkkkkk.
..kkkkkkkkkkkkk.
..rrrrrrrrrrrrr.
..r...r....r..r.
..rrrrrrrrrrrrr.
................
................"""

PICTURES = [ASC, DESC, GROUP, ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTER, GROUP_BOX, CHOOSER,
            BEST_FIT, FOOTER, GROUP_FOOTER]
COLOURS = list(PALETTE)


def bmp(picture, bits):
    rows = picture.strip("\n").split("\n")
    assert len(rows) == 16 and all(len(row) == 16 for row in rows), picture
    colours = 1 << bits
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE.values())
    palette += b"\0" * (4 * colours - len(palette))
    pixels = b""
    for row in reversed(rows):
        indexes = [COLOURS.index(c) for c in row]
        if bits == 4:
            line = bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, 16, 2))
        else:
            line = bytes(indexes)
        pixels += line + b"\0" * (-len(line) % 4)
    info = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, bits, 0, len(pixels), 2835, 2835,
                       colours, 0)
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for number, picture in enumerate(PICTURES, start=1):
        bits = 4 if number == 8 else 8
        with open(os.path.join(folder, f"HdrImg{number}.bmp"), "wb") as out:
            out.write(bmp(picture, bits))


if __name__ == "__main__":
    main()
