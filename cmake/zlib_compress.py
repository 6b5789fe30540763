#!/usr/bin/env python3
"""Writes a file compressed in zlib form: zlib_compress.py <input> <output>."""
import sys
import zlib

with open(sys.argv[1], "rb") as source:
    data = source.read()
with open(sys.argv[2], "wb") as target:
    target.write(zlib.compress(data, 9))
