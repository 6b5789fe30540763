#!/usr/bin/env python3
"""Draws the back button's pictures: a round button with a left arrow, in four looks and two
sizes (30 and 38 pixels), as RGBA PNG files beside this script. Run it again after a change of
the drawing and commit the pictures."""

import os
import struct
import zlib

LOOKS = {
    "": ((43, 111, 201), (255, 255, 255)),
    "_HOT": ((76, 143, 230), (255, 255, 255)),
    "_DOWN": ((29, 79, 150), (220, 230, 245)),
    "_DISABLED": ((168, 168, 168), (235, 235, 235)),
}
SIZES = {"100": 30, "125": 38}
SAMPLES = 4


def inside_arrow(x, y, size):
    """The arrow pointing left: a triangle head and a shaft, in a unit square scaled to size."""
    u, v = x / size, y / size
    head = u >= 0.24 and u <= 0.52 and abs(v - 0.5) <= (u - 0.24) * 0.9
    shaft = u >= 0.45 and u <= 0.76 and abs(v - 0.5) <= 0.08
    return head or shaft


def pixel(x, y, size, fill, arrow):
    centre = size / 2
    radius = size / 2 - 1
    ring = 0
    body = 0
    mark = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            px = x + (sx + 0.5) / SAMPLES
            py = y + (sy + 0.5) / SAMPLES
            distance = ((px - centre) ** 2 + (py - centre) ** 2) ** 0.5
            if distance <= radius:
                body += 1
                if distance > radius - 1.2:
                    ring += 1
                elif inside_arrow(px, py, size):
                    mark += 1
    total = SAMPLES * SAMPLES
    if body == 0:
        return (0, 0, 0, 0)
    # A lighter top half gives the button its depth.
    shade = 1.15 if y < size / 2 else 1.0
    base = [min(255, int(c * shade)) for c in fill]
    edge = [int(c * 0.7) for c in fill]
    rgb = []
    for i in range(3):
        inner = body - ring - mark
        value = (base[i] * inner + edge[i] * ring + arrow[i] * mark) / body
        rgb.append(int(round(value)))
    return (*rgb, int(round(255 * body / total)))


def png(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for scale, size in SIZES.items():
        for suffix, (fill, arrow) in LOOKS.items():
            rows = [[pixel(x, y, size, fill, arrow) for x in range(size)] for y in range(size)]
            name = f"back_{scale}{suffix.lower()}.png"
            with open(os.path.join(folder, name), "wb") as out:
                out.write(png(size, size, rows))


if __name__ == "__main__":
    main()
