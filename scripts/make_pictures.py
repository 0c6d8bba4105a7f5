#!/usr/bin/env python3
"""Draws the game's pictures (button faces, icons, the two balances' coin and banknote, the promoted apps'
tiles, the steering wheel, the taxi's roof sign) into content/textures/.

Every picture is built from a few signed-distance shapes painted in order, with a one-pixel soft edge, and
written as an RGBA PNG with the standard library only. A test runs it into a scratch folder and compares.

    scripts/make_pictures.py [CONTENT_DIR]
"""
import math
import os
import sys

from pngfile import write_png

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "textures")


# Signed distances in pixels (negative inside). Picture y grows downwards.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def clipped(tile, layers):
    return [(intersect(shape, tile), colour) for shape, colour in layers]


def paint(w, h, layers, background=(0, 0, 0, 0)):
    """layers: (shape, colour) or (shape, fn(x, y) -> colour); painted over one another."""
    pixels = []
    for y in range(h):
        for x in range(w):
            r, g, b, a = [c / 255 for c in background]
            for shape, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5)))
                if cover <= 0:
                    continue
                cr, cg, cb, ca = colour(x, y) if callable(colour) else colour
                sa = ca / 255 * cover
                out_a = sa + a * (1 - sa)
                if out_a > 0:
                    r = (cr / 255 * sa + r * a * (1 - sa)) / out_a
                    g = (cg / 255 * sa + g * a * (1 - sa)) / out_a
                    b = (cb / 255 * sa + b * a * (1 - sa)) / out_a
                a = out_a
            pixels.append(bytes(int(round(v * 255)) for v in (r, g, b, a)))
    return pixels


def vertical(top, bottom, h):
    def colour(x, y):
        t = y / max(h - 1, 1)
        return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
    return colour


def button_face(name, top, bottom, edge, w=480, h=120):
    r = 26
    layers = [(box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), edge),
              (box(w / 2, h / 2 - 2, w / 2 - 5, h / 2 - 7, r - 4), vertical(top, bottom, h)),
              (box(w / 2, h * 0.3, w / 2 - 16, h * 0.12, 12), (255, 255, 255, 38))]
    write_png(os.path.join(OUT, "ui", name + ".png"), w, h, paint(w, h, layers))


def icons():
    s = 96
    c = s / 2
    gold, dark_gold = (255, 196, 40, 255), (196, 128, 16, 255)
    coin = [(circle(c, c, 44), dark_gold), (circle(c, c - 2, 40), gold), (ring(c, c - 2, 29, 5), dark_gold),
            (box(c, c - 2, 6, 18, 3), dark_gold)]
    write_png(os.path.join(OUT, "ui", "coin.png"), s, s, paint(s, s, coin))
    # Cash, the balance that play earns, is a banknote on another: green and square where the coins are gold
    # and round, so the two read apart at a glance.
    green, dark_green, light_green = (84, 184, 104, 255), (26, 100, 50, 255), (176, 232, 184, 255)
    cash = [(box(c + 6, c - 8, 42, 25, 6), dark_green), (box(c + 6, c - 8, 38, 21, 4), (58, 146, 78, 255)),
            (box(c - 4, c + 6, 42, 25, 6), dark_green), (box(c - 4, c + 6, 38, 21, 4), green),
            (ring(c - 4, c + 6, 13, 5), light_green), (circle(c - 4, c + 6, 5), light_green),
            (circle(c - 32, c - 8, 4), light_green), (circle(c + 24, c + 20, 4), light_green)]
    write_png(os.path.join(OUT, "ui", "cash.png"), s, s, paint(s, s, cash))
    white = (255, 255, 255, 255)
    lock = [(minus(box(c, 34, 22, 24, 22), box(c, 40, 11, 22, 11)), white), (box(c, 62, 32, 24, 8), white),
            (circle(c, 58, 7), (40, 44, 60, 255)), (box(c, 68, 3, 8, 2), (40, 44, 60, 255))]
    write_png(os.path.join(OUT, "ui", "lock.png"), s, s, paint(s, s, lock))
    check = [(circle(c, c, 44), (46, 178, 90, 255)), (segment(26, 50, 42, 66, 11), white),
             (segment(42, 66, 72, 32, 11), white)]
    write_png(os.path.join(OUT, "ui", "check.png"), s, s, paint(s, s, check))
    teeth = [box(c + 34 * math.cos(a), c + 34 * math.sin(a), 8, 8, 2) for a in [i * math.pi / 4 for i in range(8)]]
    gear = [(minus(union(circle(c, c, 30), *teeth), circle(c, c, 13)), white)]
    write_png(os.path.join(OUT, "ui", "gear.png"), s, s, paint(s, s, gear))
    left = [(segment(60, 20, 32, 48, 14), white), (segment(32, 48, 60, 76, 14), white)]
    write_png(os.path.join(OUT, "ui", "arrow_left.png"), s, s, paint(s, s, left))
    right = [(segment(36, 20, 64, 48, 14), white), (segment(64, 48, 36, 76, 14), white)]
    write_png(os.path.join(OUT, "ui", "arrow_right.png"), s, s, paint(s, s, right))
    skin, cap = (240, 196, 160, 255), (255, 140, 26, 255)
    avatar = [(circle(c, c, 46), (32, 38, 58, 255)), (box(c, 84, 30, 20, 18), (60, 110, 200, 255)),
              (circle(c, 44, 20), skin), (box(c, 28, 22, 8, 6), cap), (box(c + 14, 34, 16, 4, 3), cap)]
    write_png(os.path.join(OUT, "ui", "avatar.png"), s, s, paint(s, s, avatar))


def promoted_apps():
    s = 256
    tile = box(128, 128, 128, 128, 40)
    # Harbor Haul: a freighter with stacked boxes on the evening sea.
    sky = vertical((34, 86, 160, 255), (110, 170, 220, 255), s)
    sea = vertical((20, 70, 130, 255), (10, 40, 90, 255), s)
    hull = polygon([(40, 150), (216, 150), (196, 188), (60, 188)])
    waves = union(*[circle(x, 214, 24) for x in range(-8, 280, 40)])
    harbor = [(box(128, 128, 128, 128, 40), sky), (circle(196, 70, 22), (255, 214, 120, 255)),
              (box(128, 226, 128, 40), sea), (hull, (200, 52, 40, 255)), (box(128, 156, 88, 4), (255, 255, 255, 255)),
              (box(90, 134, 22, 14, 2), (255, 176, 40, 255)), (box(138, 134, 22, 14, 2), (60, 170, 120, 255)),
              (box(114, 108, 22, 12, 2), (230, 230, 240, 255)), (box(180, 122, 14, 26, 2), (240, 240, 245, 255)),
              (waves, (30, 90, 160, 200))]
    write_png(os.path.join(OUT, "cp", "harbor_haul.png"), s, s, paint(s, s, clipped(tile, harbor)))
    # Sky Courier: a parcel carried by a four-rotor drone over the rooftops.
    sky2 = vertical((255, 170, 90, 255), (255, 120, 80, 255), s)
    roofs = union(box(40, 230, 40, 50), box(120, 245, 34, 40), box(200, 225, 50, 55))
    rotors = union(*[box(x, 70, 30, 5, 4) for x in (64, 192)])
    arms = union(segment(64, 80, 128, 100, 10), segment(192, 80, 128, 100, 10))
    courier = [(box(128, 128, 128, 128, 40), sky2), (roofs, (120, 50, 70, 255)), (arms, (40, 44, 60, 255)),
               (rotors, (240, 240, 250, 255)), (box(128, 100, 30, 14, 8), (40, 44, 60, 255)),
               (segment(128, 110, 128, 132, 4), (40, 44, 60, 255)), (box(128, 156, 34, 26, 4), (196, 140, 80, 255)),
               (box(128, 156, 6, 26), (240, 220, 160, 255))]
    write_png(os.path.join(OUT, "cp", "sky_courier.png"), s, s, paint(s, s, clipped(tile, courier)))
    # Rail Runner: a train nose bursting out of a tunnel.
    night = vertical((40, 30, 80, 255), (90, 60, 140, 255), s)
    nose = union(box(128, 150, 70, 60, 30), box(128, 196, 80, 18, 6))
    rail = [(box(128, 128, 128, 128, 40), night), (circle(128, 150, 110), (60, 50, 90, 255)),
            (circle(128, 150, 92), (20, 16, 36, 255)), (nose, (240, 240, 250, 255)),
            (box(128, 126, 50, 22, 10), (40, 120, 200, 255)), (circle(96, 184, 9), (255, 220, 90, 255)),
            (circle(160, 184, 9), (255, 220, 90, 255)), (box(128, 232, 128, 8), (150, 150, 170, 255))]
    write_png(os.path.join(OUT, "cp", "rail_runner.png"), s, s, paint(s, s, clipped(tile, rail)))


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


def steering_wheel_picture():
    """ui/steering_wheel: the car controls' wheel, a rim with three spokes and a hub in white (the scene tints
    it), with a notch at the top so the player sees how far it is turned."""
    folder = os.path.join(OUT, "ui")
    os.makedirs(folder, exist_ok=True)
    w, h, rgba = steering_wheel()
    write_png(os.path.join(folder, "steering_wheel.png"), w, h, rgba)


def taxi_sign(w=256, h=64):
    """world/taxi_sign: the word TAXI in black block letters on the sign's lit cream face, inside a dark rim.
    Drawn upright as a picture; the car's sign plates flip it to the mesh's upward v."""
    top, bottom, stroke = 13, 51, 9
    width, gap = 38, 12
    x0 = (w - (4 * width + 3 * gap)) / 2
    ink = (20, 20, 24, 255)

    def letter(i):
        left = x0 + i * (width + gap)
        right, mid = left + width, left + width / 2
        edge = stroke / 2
        if i == 0:  # T
            return union(segment(left + edge, top + edge, right - edge, top + edge, stroke),
                         segment(mid, top + edge, mid, bottom - edge, stroke))
        if i == 1:  # A
            return union(segment(left + edge, bottom - edge, mid, top + edge, stroke),
                         segment(mid, top + edge, right - edge, bottom - edge, stroke),
                         segment(left + width * 0.28, bottom - 13, right - width * 0.28, bottom - 13, stroke * 0.8))
        if i == 2:  # X
            return union(segment(left + edge, top + edge, right - edge, bottom - edge, stroke),
                         segment(right - edge, top + edge, left + edge, bottom - edge, stroke))
        return union(segment(mid, top + edge, mid, bottom - edge, stroke),  # I, with serifs
                     segment(mid - 11, top + edge, mid + 11, top + edge, stroke),
                     segment(mid - 11, bottom - edge, mid + 11, bottom - edge, stroke))
    layers = [(box(w / 2, h / 2, w / 2, h / 2), (40, 36, 30, 255)),
              (box(w / 2, h / 2, w / 2 - 5, h / 2 - 5, 6), vertical((255, 250, 214, 255), (250, 226, 150, 255), h))]
    layers += [(letter(i), ink) for i in range(4)]
    folder = os.path.join(OUT, "world")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "taxi_sign.png"), w, h, paint(w, h, layers))


def map_pictures():
    """The minimap's frame (a rounded border over the square map, its inner corners round too) and the icons
    that must show a heading: the hero and the car as arrows pointing up the picture, white for the scene to
    tint, with a dark edge so they read on any ground."""
    s, t = 256, 22  # the frame picture is drawn 22 px past each edge of the map
    dark, rim = (22, 26, 36, 255), (235, 238, 245, 255)
    outer, inner = box(s / 2, s / 2, s / 2 - 1, s / 2 - 1, 40), box(s / 2, s / 2, s / 2 - t, s / 2 - t, 26)
    frame = [(minus(outer, inner), dark), (minus(box(s / 2, s / 2, s / 2 - 7, s / 2 - 7, 34), inner), rim),
             (minus(box(s / 2, s / 2, s / 2 - 11, s / 2 - 11, 30), inner), dark)]
    os.makedirs(os.path.join(OUT, "map"), exist_ok=True)
    write_png(os.path.join(OUT, "ui", "minimap_ring.png"), s, s, paint(s, s, frame))
    n = 96
    arrow = [(48, 8), (84, 84), (48, 66), (12, 84)]
    head = [(polygon(arrow), (20, 24, 34, 255)),
            (polygon([(48, 20), (74, 74), (48, 60), (22, 74)]), (255, 255, 255, 255))]
    write_png(os.path.join(OUT, "map", "player.png"), n, n, paint(n, n, head))
    car = [(box(48, 48, 24, 40, 10), (20, 24, 34, 255)), (box(48, 48, 19, 35, 8), (255, 255, 255, 255)),
           (polygon([(48, 16), (62, 36), (34, 36)]), (20, 24, 34, 255))]
    write_png(os.path.join(OUT, "map", "car.png"), n, n, paint(n, n, car))


# ---------------------------------------------------------------- the city's signs and road paint

# A 5x7 capital letter font, one string of five columns' bits a row, top row first.
GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    " ": "00000 00000 00000 00000 00000 00000 00000",
}


def sign_picture(text, colour, w=256, h=64):
    """White capitals centred on the sign's colour with a light border; the text shrinks to fit."""
    text = text.upper()
    cell = max(1, min((h - 16) // 7, (w - 16) // (6 * len(text) - 1)))
    tw, th = (6 * len(text) - 1) * cell, 7 * cell
    x0, y0 = (w - tw) // 2, (h - th) // 2
    bg = bytes(int(c * 255) for c in colour)
    px = bytearray(bg * (w * h))
    white = b"\xff\xff\xff\xff"
    for y in range(h):
        for x in range(w):
            if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
                px[(y * w + x) * 4:(y * w + x) * 4 + 4] = white
    for n, ch in enumerate(text):
        rows = GLYPHS[ch].split()
        for gy, row in enumerate(rows):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for yy in range(cell):
                        at = ((y0 + gy * cell + yy) * w + x0 + (n * 6 + gx) * cell) * 4
                        px[at:at + 4 * cell] = white * cell
    return w, h, bytes(px)


def city_pictures():
    sys.dont_write_bytecode = True  # nothing left beside the scripts
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import city_layout
    for place in city_layout.PLACES:
        if place["sign"]:
            w, h, px = sign_picture(place["name"], place["sign"])
            write_png(os.path.join(OUT, "world", "sign_" + place["key"].lower() + ".png"), w, h, px)
    # A zebra crossing's stripes on asphalt: one stripe a tile.
    s = 32
    px = bytearray()
    for y in range(s):
        for x in range(s):
            px += b"\xf2\xf2\xee\xff" if 6 <= x < 26 else b"\x3a\x3a\x3d\xff"
    write_png(os.path.join(OUT, "world", "zebra.png"), s, s, bytes(px))


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = os.path.join(sys.argv[1], "textures")
    button_face("btn_select", (86, 214, 124, 255), (30, 150, 76, 255), (16, 90, 44, 255))
    button_face("btn_play", (255, 178, 70, 255), (236, 110, 20, 255), (150, 64, 8, 255))
    button_face("btn_locked", (120, 126, 146, 255), (74, 80, 100, 255), (44, 48, 64, 255))
    button_face("index_normal", (236, 238, 245, 255), (196, 202, 218, 255), (120, 128, 150, 255), 220, 120)
    button_face("index_current", (255, 178, 70, 255), (236, 110, 20, 255), (150, 64, 8, 255), 220, 120)
    icons()
    promoted_apps()
    steering_wheel_picture()
    taxi_sign()
    map_pictures()
    city_pictures()


if __name__ == "__main__":
    main()
