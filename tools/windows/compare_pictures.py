#!/usr/bin/env python3
"""Compares the editor pictures the Windows build drew under Wine with the Linux build's.

JUCE draws text through GDI on Windows and FreeType on Linux, so glyph edges may differ a
little; everything else (layout, pictures, controls) must match. Fails when the two differ in
size, or when more than the allowed share of pixels differs strongly, as a missing font, a
picture that did not decode or a shifted layout would.

    compare_pictures.py LINUX.png WINDOWS.png [MAX_STRONG_PERCENT]
"""
import os
import struct
import sys
import zlib

STRONG_DIFFERENCE = 32          # a channel apart by more than this is more than anti-aliasing
DEFAULT_MAX_STRONG_PERCENT = 1.0


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """The width, height, bytes per pixel and pixel rows of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    position, compressed = 8, b""
    while position < len(data):
        length, = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0:
                raise ValueError(f"{path}: only 8-bit non-interlaced pictures are compared")
        elif kind == b"IDAT":
            compressed += body
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            up_left = previous[x - channels] if x >= channels else 0
            row[x] = (row[x] + (0, left, up, (left + up) >> 1, paeth(left, up, up_left))[kind]) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows


def main():
    linux_path, windows_path = sys.argv[1], sys.argv[2]
    max_strong = float(sys.argv[3]) if len(sys.argv) > 3 else DEFAULT_MAX_STRONG_PERCENT
    linux, windows = read_png(linux_path), read_png(windows_path)
    if linux[:3] != windows[:3]:
        print(f"{os.path.basename(windows_path)}: {windows[0]}x{windows[1]}, Linux {linux[0]}x{linux[1]}")
        return 1
    width, height, channels, _ = linux
    colour_channels = min(channels, 3)
    differing = strong = 0
    for linux_row, windows_row in zip(linux[3], windows[3]):
        for x in range(0, len(linux_row), channels):
            apart = max(abs(linux_row[x + c] - windows_row[x + c]) for c in range(colour_channels))
            differing += apart > 0
            strong += apart > STRONG_DIFFERENCE
    pixels = width * height
    strong_percent = 100.0 * strong / pixels
    print(f"{os.path.basename(windows_path)}: {100.0 * differing / pixels:.2f}% of pixels differ from Linux, "
          f"{strong_percent:.2f}% by more than {STRONG_DIFFERENCE} (allowed {max_strong}%)")
    return 0 if strong_percent <= max_strong else 1


if __name__ == "__main__":
    sys.exit(main())
