#!/usr/bin/env python3
"""Draws the home-screen icons (icon-192.png, icon-512.png, and icon-maskable-512.png with the
artwork shrunk into the middle 80 % circle that every launcher's mask keeps): three tubes of
coloured balls on the game's blue. Run once after changing the drawing; the PNGs are committed
beside this script."""
import struct
import sys
import zlib
from pathlib import Path

BLUE = (29, 111, 184)
GLASS = (214, 236, 250)
BALLS = [[(230, 57, 70), (255, 196, 0), (46, 196, 96)],
         [(255, 196, 0), (230, 57, 70), (46, 196, 96)],
         [(46, 196, 96), (46, 196, 96), (230, 57, 70)]]


# The farthest point of the artwork from the icon's centre is 15.2 of 32 units; shrunk by this it
# lies 12.2 units out, inside the maskable safe circle's 12.8 (40 % of the icon's side).
MASKABLE_SHRINK = 0.8


def draw(size, shrink=1.0):
    px = [[BLUE] * size for _ in range(size)]
    unit = size * shrink / 32.0
    origin = size * (1 - shrink) / 2

    def disc(cx, cy, r, colour):
        cx, cy = cx + origin, cy + origin
        for y in range(max(0, int(cy - r)), min(size, int(cy + r) + 2)):
            for x in range(max(0, int(cx - r)), min(size, int(cx + r) + 2)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    px[y][x] = colour

    def rect(x0, y0, x1, y1, colour):
        x0, y0, x1, y1 = x0 + origin, y0 + origin, x1 + origin, y1 + origin
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                px[y][x] = colour

    for i, column in enumerate(BALLS):
        cx = (8 + 8 * i) * unit
        rect(cx - 3.4 * unit, 6 * unit, cx + 3.4 * unit, 25 * unit, GLASS)
        disc(cx, 25 * unit, 3.4 * unit, GLASS)
        for j, colour in enumerate(column):
            disc(cx, (24.2 - 5.6 * j) * unit, 2.6 * unit, colour)
    return px


def png(px):
    size = len(px)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    here = Path(sys.argv[0]).resolve().parent
    for size in (192, 512):
        (here / f"icon-{size}.png").write_bytes(png(draw(size)))
    (here / "icon-maskable-512.png").write_bytes(png(draw(512, MASKABLE_SHRINK)))
