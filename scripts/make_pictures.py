#!/usr/bin/env python3
"""Draws the game's pictures into content/textures/ as RGBA PNG files.

ui/steering_wheel: the on-screen steering wheel of the car's controls, a rim with three spokes and a hub in
white (the scene tints it), with a notch at the top so the player sees how far it is turned. Everything is
computed per pixel with four-times supersampled edges, so running it again writes the same file. Standard
library only.

    scripts/make_pictures.py [CONTENT_DIR]
"""
import math
import os
import struct
import sys
import zlib


def png(path, width, height, rgba):
    """Writes 8-bit RGBA rows as a PNG file."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        raw.extend(rgba[y * width * 4:(y + 1) * width * 4])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def wheel_cover(x, y):
    """How much of the wheel covers point (x, y) of the unit square, centre (0.5, 0.5): 0, or the shade 0..1."""
    cx, cy = x - 0.5, y - 0.5
    r = math.hypot(cx, cy)
    if 0.39 <= r <= 0.48:  # rim
        # The notch: a darker band at the top of the rim (image y grows downwards).
        if abs(math.atan2(cx, -cy)) < 0.12:
            return 0.55
        return 1.0
    if r <= 0.11:  # hub
        return 0.85 if r > 0.075 else 1.0
    # Spokes from the hub into the rim: left and right a little below the middle, and straight down.
    for ex, ey in ((0.07, 0.56), (0.93, 0.56), (0.5, 0.93)):
        if segment_distance(x, y, 0.5, 0.5, ex, ey) <= 0.045 and r < 0.42:
            return 0.9
    return 0.0


def steering_wheel(size=256, samples=4):
    rgba = bytearray(size * size * 4)
    for py in range(size):
        for px in range(size):
            cover = shade = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    s = wheel_cover((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if s > 0:
                        cover += 1
                        shade += s
            i = (py * size + px) * 4
            if cover:
                v = int(round(255 * shade / cover))
                rgba[i:i + 4] = bytes((v, v, v, int(round(255 * cover / samples ** 2))))
    return size, size, rgba


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    folder = os.path.join(content, "textures", "ui")
    os.makedirs(folder, exist_ok=True)
    w, h, rgba = steering_wheel()
    png(os.path.join(folder, "steering_wheel.png"), w, h, rgba)


if __name__ == "__main__":
    main()
