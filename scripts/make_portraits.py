#!/usr/bin/env python3
"""Draws the dialogue speakers' portraits into content/textures/portraits/ as 128x128 RGBA PNG files.

Each face is built from a few shapes (backdrop, shoulders, neck, head, hair, eyes, mouth and one feature of
its own), supersampled for smooth edges. Standard library only; running it again writes the same files.

    scripts/make_portraits.py [CONTENT_DIR]
"""
import math
import os
import sys

from pngfile import write_png

SIZE = 128
SAMPLES = 3  # per axis, per pixel


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def above(shape, y_limit):
    return lambda x, y: y <= y_limit and shape(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def face(backdrop, skin, hair, shirt, hair_style, extra=()):
    """Layers from back to front: (shape, colour). Coordinates are 0..1, y down."""
    layers = [(lambda x, y: True, backdrop),
              (ellipse(0.5, 1.08, 0.46, 0.32), shirt),
              (box(0.43, 0.62, 0.57, 0.82), skin)]
    if hair_style == "long":
        layers.append((union(ellipse(0.5, 0.5, 0.3, 0.34), box(0.2, 0.45, 0.8, 0.8)), hair))
    layers.append((ellipse(0.5, 0.47, 0.22, 0.27), skin))
    if hair_style in ("short", "long"):
        layers.append((above(ellipse(0.5, 0.42, 0.24, 0.27), 0.33), hair))
    elif hair_style == "bun":
        layers += [(above(ellipse(0.5, 0.42, 0.24, 0.27), 0.32), hair), (ellipse(0.5, 0.16, 0.1, 0.08), hair)]
    elif hair_style == "bald":
        layers.append((union(ellipse(0.29, 0.45, 0.04, 0.08), ellipse(0.71, 0.45, 0.04, 0.08)), hair))
    eye = (0.1, 0.08, 0.08)
    layers += [(ellipse(0.42, 0.47, 0.028, 0.032), eye), (ellipse(0.58, 0.47, 0.028, 0.032), eye),
               (box(0.44, 0.6, 0.56, 0.615), (0.55, 0.25, 0.25))]
    layers += list(extra)
    return layers


def render(layers):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    colour = (0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c
                    for i in range(3):
                        acc[i] += colour[i]
            n = SAMPLES * SAMPLES
            row += [round(255 * acc[0] / n), round(255 * acc[1] / n), round(255 * acc[2] / n), 255]
        rows.append(row)
    return rows


GLASSES = [(union(box(0.36, 0.445, 0.48, 0.5), box(0.52, 0.445, 0.64, 0.5)), (0.15, 0.15, 0.18)),
           (box(0.48, 0.46, 0.52, 0.475), (0.15, 0.15, 0.18))]
HEADSET = [(box(0.24, 0.38, 0.3, 0.56), (0.2, 0.2, 0.22)), (box(0.3, 0.56, 0.44, 0.58), (0.2, 0.2, 0.22)),
           (ellipse(0.44, 0.57, 0.025, 0.02), (0.9, 0.3, 0.2))]
CAP = [(above(ellipse(0.5, 0.36, 0.26, 0.2), 0.3), (0.95, 0.75, 0.1)), (box(0.5, 0.27, 0.8, 0.31), (0.95, 0.75, 0.1))]
BOWTIE = [(union(ellipse(0.45, 0.85, 0.05, 0.035), ellipse(0.55, 0.85, 0.05, 0.035)), (0.75, 0.1, 0.15))]
RED_EYES = [(ellipse(0.42, 0.47, 0.03, 0.034), (1, 0.1, 0.05)), (ellipse(0.58, 0.47, 0.03, 0.034), (1, 0.1, 0.05)),
            (box(0.37, 0.41, 0.47, 0.425), (0.1, 0.05, 0.05)), (box(0.53, 0.41, 0.63, 0.425), (0.1, 0.05, 0.05))]

GREY_CAP = [(above(ellipse(0.5, 0.36, 0.26, 0.2), 0.3), (0.42, 0.44, 0.48)),
            (box(0.2, 0.27, 0.5, 0.31), (0.2, 0.2, 0.22))]
CHAIN = [(union(ellipse(0.4, 0.86, 0.03, 0.03), ellipse(0.5, 0.9, 0.035, 0.035), ellipse(0.6, 0.86, 0.03, 0.03)),
          (0.95, 0.78, 0.2))]

PEOPLE = {
    "marge": face((0.95, 0.6, 0.3), (0.93, 0.75, 0.62), (0.55, 0.55, 0.6), (0.3, 0.35, 0.6), "bun", HEADSET),
    "sam": face((0.3, 0.55, 0.8), (0.8, 0.6, 0.45), (0.2, 0.14, 0.1), (0.15, 0.15, 0.17), "short", CAP),
    "rosa": face((0.85, 0.4, 0.55), (0.75, 0.55, 0.42), (0.1, 0.07, 0.06), (0.9, 0.8, 0.3), "long"),
    "okafor": face((0.45, 0.35, 0.6), (0.42, 0.28, 0.2), (0.85, 0.85, 0.85), (0.4, 0.3, 0.2), "bald",
                   GLASSES + BOWTIE),
    "vance": face((0.35, 0.6, 0.4), (0.92, 0.76, 0.66), (0.65, 0.45, 0.2), (0.25, 0.25, 0.3), "short", GLASSES),
    "kim": face((0.5, 0.6, 0.7), (0.9, 0.78, 0.6), (0.08, 0.08, 0.1), (0.55, 0.2, 0.2), "short"),
    "eddie": face((0.35, 0.05, 0.05), (0.7, 0.55, 0.5), (0.15, 0.1, 0.08), (0.35, 0.04, 0.05), "short", RED_EYES),
    "lena": face((0.55, 0.75, 0.6), (0.95, 0.82, 0.72), (0.85, 0.6, 0.25), (0.3, 0.5, 0.75), "long"),
    # Eddie once the demon has gone: his own eyes, a clean shirt, daylight behind him.
    "eddie_calm": face((0.55, 0.7, 0.85), (0.7, 0.55, 0.5), (0.15, 0.1, 0.08), (0.45, 0.7, 0.95), "short"),
    # Vance's chauffeur in his grey cap, and the mayor with her chain of office.
    "gus": face((0.45, 0.47, 0.5), (0.85, 0.66, 0.55), (0.3, 0.3, 0.32), (0.3, 0.32, 0.36), "short", GREY_CAP),
    "duarte": face((0.2, 0.3, 0.5), (0.62, 0.45, 0.34), (0.12, 0.1, 0.1), (0.55, 0.1, 0.2), "bun", CHAIN),
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    folder = os.path.join(content, "textures", "portraits")
    os.makedirs(folder, exist_ok=True)
    for name, layers in PEOPLE.items():
        pixels = bytes(c for row in render(layers) for c in row)
        write_png(os.path.join(folder, name + ".png"), SIZE, SIZE, pixels)


if __name__ == "__main__":
    main()
