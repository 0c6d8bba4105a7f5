"""The objects of the city, built from scripts/city_layout.py: the roads and their markings, the blocks of each
district with their buildings and landmarks, the street furniture, the city's edge (the quay and the sea to
the south, hills round the rest) and the bays the levels name. make_gameplay_scene.py puts it in the scene."""
import math
import random

import city_layout as L
from scenegen import instance, material, node, renderer

ROAD_Y, LINE_Y = -0.1, 0.005
ASPHALT = material("asphalt", [0.22, 0.22, 0.24, 1], "world/asphalt")
LANE_DASH = material("lane_dash", [0.95, 0.95, 0.9, 1], "world/lane_dash")
CENTRE_LINE = material("centre_line", [0.95, 0.8, 0.2, 1])
ZEBRA = material("zebra", [1, 1, 1, 1], "world/zebra")
PAVING = material("paving", [0.66, 0.64, 0.6, 1], "world/paving")
GRASS = material("grass", [0.32, 0.55, 0.26, 1], "world/grass")
CONCRETE = [0.62, 0.61, 0.58, 1]
METAL = [0.3, 0.32, 0.35, 1]
WATER = [0.12, 0.32, 0.48, 1]


def box(name, pos, scale, colour, texture=None, tiling=None, collider=False, rot=None, mesh="cube", shadows=None):
    comps = [renderer(mesh, material(name.lower(), colour, texture, tiling), shadows)]
    if collider:
        comps.append({"type": "BoxCollider"})
    return node(name, *comps, position=[round(v, 2) for v in pos], rotation=rot, scale=[round(v, 2) for v in scale])


def wall(name, pos, scale):
    """A collider with nothing drawn: it keeps cars in where the edge already shows."""
    return node(name, {"type": "BoxCollider"}, position=pos, scale=scale)


# ---------------------------------------------------------------- roads


def roads():
    # An avenue is laid a stretch at a time, junction middle to junction middle (the ends out to the kerb of
    # the ring): one box across the whole city leaves a car's wheels sinking through it.
    pieces = []
    last = len(L.ROAD_LINES) - 2
    for k, z in enumerate(L.ROAD_LINES):
        for i in range(last + 1):
            x0 = L.ROAD_LINES[i] - (L.HALF_ROAD if i == 0 else 0)
            x1 = L.ROAD_LINES[i + 1] + (L.HALF_ROAD if i == last else 0)
            pieces.append(node(L.AVENUES[k].replace(" ", "") + str(i), renderer("cube", dict(
                ASPHALT, mainTextureScale=[(x1 - x0) // 6, 2])), {"type": "BoxCollider"},
                position=((x0 + x1) / 2, ROAD_Y, z), scale=(x1 - x0, 0.2, L.ROAD_WIDTH)))
    for k, x in enumerate(L.ROAD_LINES):
        for j in range(L.BLOCKS_EACH_WAY):
            z = L.ROAD_LINES[j] + L.ROAD_SPACING / 2
            pieces.append(node(L.STREETS[k].replace(" ", "") + str(j), renderer("cube", dict(
                ASPHALT, mainTextureScale=[2, L.BLOCK_SIZE // 6])), {"type": "BoxCollider"},
                position=(x, ROAD_Y, z), scale=(L.ROAD_WIDTH, 0.2, L.BLOCK_SIZE)))
    # The cars' navigation prefers the asphalt.
    return node("Roads", {"type": "NavMeshArea", "area": 2}, children=pieces)


def road_markings():
    """Between junctions: a solid centre line and a dashed line between the lanes each way; a zebra crossing
    across every arm of every junction."""
    marks = []
    half = L.BLOCK_SIZE / 2 - 4  # stops short of the crossings
    for k, line in enumerate(L.ROAD_LINES):
        for j in range(L.BLOCKS_EACH_WAY):
            mid = L.ROAD_LINES[j] + L.ROAD_SPACING / 2
            for avenue in (True, False):
                tag = ("A" if avenue else "S") + "%d_%d" % (k, j)

                def at(off):
                    return (mid, LINE_Y, line + off) if avenue else (line + off, LINE_Y, mid)

                def size(w):
                    return (2 * half, 1, w) if avenue else (w, 1, 2 * half)

                tiling = [2 * half // 3, 1] if avenue else [1, 2 * half // 3]
                marks.append(node("Centre" + tag, renderer("plane", CENTRE_LINE, False), position=at(0), scale=size(0.25)))
                for side in (-1, 1):
                    marks.append(node("Lanes%s%s" % (tag, "LR"[side > 0]), renderer(
                        "plane", dict(LANE_DASH, mainTextureScale=tiling), False), position=at(side * L.LANE_WIDTH),
                        scale=size(0.15)))
    for a, x in enumerate(L.ROAD_LINES):
        for b, z in enumerate(L.ROAD_LINES):
            for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                if not (0 <= a + dx < len(L.ROAD_LINES) and 0 <= b + dz < len(L.ROAD_LINES)):
                    continue
                d = L.HALF_ROAD + 2
                scale = (3, 1, L.ROAD_WIDTH) if dx else (L.ROAD_WIDTH, 1, 3)
                tiling = [1, 6] if dx else [6, 1]
                marks.append(node("Zebra%d_%d_%d%d" % (a, b, dx, dz), renderer(
                    "plane", dict(ZEBRA, mainTextureScale=tiling), False), position=(x + dx * d, LINE_Y, z + dz * d),
                    scale=scale))
    return node("RoadMarkings", children=marks)


# ---------------------------------------------------------------- buildings

PALETTES = {
    "downtown": [[0.45, 0.52, 0.6, 1], [0.35, 0.4, 0.48, 1], [0.6, 0.64, 0.68, 1], [0.3, 0.36, 0.44, 1],
                 [0.55, 0.6, 0.66, 1]],
    "shopping": [[0.86, 0.76, 0.6, 1], [0.78, 0.56, 0.45, 1], [0.9, 0.86, 0.74, 1], [0.7, 0.62, 0.52, 1]],
    "residential": [[0.88, 0.84, 0.74, 1], [0.8, 0.6, 0.5, 1], [0.74, 0.78, 0.7, 1], [0.92, 0.9, 0.84, 1],
                    [0.7, 0.55, 0.42, 1]],
    "harbour": [[0.55, 0.35, 0.28, 1], [0.45, 0.5, 0.55, 1], [0.62, 0.6, 0.52, 1], [0.35, 0.42, 0.38, 1]],
    "civic": [[0.85, 0.82, 0.74, 1], [0.78, 0.74, 0.66, 1], [0.72, 0.7, 0.68, 1]],
    "campus": [[0.72, 0.5, 0.4, 1], [0.8, 0.74, 0.62, 1], [0.65, 0.6, 0.55, 1]],
}
ROOFS = [[0.3, 0.3, 0.32, 1], [0.42, 0.26, 0.22, 1], [0.25, 0.28, 0.3, 1], [0.5, 0.48, 0.44, 1]]
AWNINGS = [[0.8, 0.15, 0.15, 1], [0.15, 0.45, 0.7, 1], [0.2, 0.6, 0.3, 1], [0.9, 0.6, 0.1, 1], [0.5, 0.2, 0.5, 1]]
CONTAINERS = [[0.75, 0.2, 0.15, 1], [0.15, 0.35, 0.65, 1], [0.2, 0.55, 0.3, 1], [0.85, 0.6, 0.1, 1],
              [0.55, 0.55, 0.58, 1]]


def building(name, x, z, w, d, h, colour, roof=None, window=3):
    """A building from the prefab: its footprint w (x) by d (z), h high, standing on the pavement."""
    over = {"Body": {"MeshRenderer": {"material": {"color": colour, "mainTextureScale": [
        max(1, round(max(w, d) / window)), max(1, round(h / window))]}}}}
    if roof:
        over["Roof"] = {"MeshRenderer": {"material": {"color": roof}}}
    return instance("world/Building", name, position=(round(x, 2), 0.1, round(z, 2)), scale=(w, h, d),
                    overrides=over)


def gable(name, x, z, w, d, h, colour):
    """A pitched roof over a house: a cube turned on its ridge, half of it showing."""
    s = min(w, d) / math.sqrt(2)
    along_x = w >= d
    return box(name, (x, h + 0.1, z), (w if along_x else s, s, s if along_x else d), colour,
               rot=(45, 0, 0) if along_x else (0, 0, 45))


def face_frame(face):
    """For a block face: (outward x, outward z, along x, along z)."""
    return {"N": (0, 1, 1, 0), "S": (0, -1, 1, 0), "E": (1, 0, 0, 1), "W": (-1, 0, 0, 1)}[face]


def sign(name, key, colour, x, y, z, face, width):
    """The place's name on a board over its entrance, facing the street."""
    ox, oz, _, _ = face_frame(face)
    yaw = {"N": 0, "S": 180, "E": 90, "W": 270}[face]
    return node(name, position=(round(x, 2), y, round(z, 2)), rotation=(0, yaw, 0), children=[
        box("Board", (0, 0, 0), (width, width / 4, 0.3), colour),
        box("Face", (0, 0, 0.16), (width * 0.96, width / 4 * 0.9, 0.02), [1, 1, 1, 1], "world/sign_" + key.lower(),
            shadows=False)])


def lot_buildings(i, j, kind, rnd, skip_face=None):
    """The ordinary buildings of a block, in its district's manner; skip_face leaves the half of the block on
    that face to a landmark."""
    cx, cz = L.block_centre(i, j)
    inner = L.BLOCK_SIZE / 2 - L.PAVEMENT  # 27
    pal = PALETTES.get(kind, PALETTES["civic"])
    out = []

    def free(x, z):
        if skip_face is None:
            return True
        ox, oz, _, _ = face_frame(skip_face)
        return (x - cx) * ox + (z - cz) * oz < 2

    if kind == "downtown":
        for n, (qx, qz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            x, z = cx + qx * 13.5, cz + qz * 13.5
            if free(x, z):
                h = rnd.choice([36, 45, 54, 63, 75, 90])
                out.append(building("Tower%d" % n, x, z, 22, 22, h, rnd.choice(pal), ROOFS[0]))
                if h > 50:  # a set-back crown on the taller ones
                    out.append(box("Crown%d" % n, (x, h + 3, z), (14, 6, 14), rnd.choice(pal)))
    elif kind == "shopping":
        # Shop fronts with awnings along Market Avenue on the block's side of it, taller houses behind.
        face = "N" if j == 1 else "S"
        ox, oz, _, _ = face_frame(face)
        for n in range(6):
            x = cx - 22.5 + n * 9
            z = cz + oz * 22
            if not free(x, z):
                continue
            h = rnd.choice([7, 8, 9, 10])
            out.append(building("Shop%d" % n, x, z, 8.6, 10, h, rnd.choice(pal), ROOFS[1]))
            out.append(box("Awning%d" % n, (x, 3.2, z + oz * 5.9), (7.6, 0.2, 1.8), AWNINGS[(n + i) % len(AWNINGS)],
                           rot=(-12 * oz, 0, 0)))
            out.append(box("Window%d" % n, (x, 1.6, z + oz * 5.03), (6.5, 2.2, 0.1), [0.55, 0.7, 0.8, 1]))
        for n in range(3):
            x, z = cx - 18 + n * 18, cz - oz * 14
            if free(x, z):
                out.append(building("Block%d" % n, x, z, 16, 22, rnd.choice([15, 18, 21, 24]), rnd.choice(pal)))
    elif kind == "residential":
        if (i + j) % 2 == 0:
            # Houses with gardens and pitched roofs.
            for n in range(9):
                x, z = cx - 17 + (n % 3) * 17, cz - 17 + (n // 3) * 17
                if free(x, z):
                    h = rnd.choice([5, 6, 7])
                    out.append(building("House%d" % n, x, z, 10, 9, h, rnd.choice(pal)))
                    out.append(gable("HouseRoof%d" % n, x, z, 10.4, 9.4, h, rnd.choice(ROOFS[1:])))
        else:
            for n, z in enumerate((cz - 14, cz + 14)):
                if free(cx, z):
                    out.append(building("Apartments%d" % n, cx, z, 46, 14, rnd.choice([18, 21, 24, 27]),
                                        rnd.choice(pal), ROOFS[2]))
    elif kind == "harbour":
        for n, x in enumerate((cx - 13, cx + 13)):
            if free(x, cz + 8):
                out.append(building("Warehouse%d" % n, x, cz + 8, 24, 30, rnd.choice([9, 11, 13]), rnd.choice(pal),
                                    ROOFS[3], window=6))
        for n in range(8):
            x, z = cx - 21 + (n % 4) * 14, cz - 18 + (n // 4) * 3
            if free(x, z):
                for level in range(rnd.choice([1, 2, 3])):
                    out.append(box("Container%d_%d" % (n, level), (x, 1.4 + level * 2.6, z), (12, 2.6, 2.5),
                                   rnd.choice(CONTAINERS), collider=level == 0))
    elif kind == "campus":
        for n, (qx, qz) in enumerate(((-1, -1), (1, 1))):
            x, z = cx + qx * 12, cz + qz * 12
            if free(x, z):
                out.append(building("Hall%d" % n, x, z, 24, 18, rnd.choice([12, 15]), rnd.choice(pal), ROOFS[1]))
    else:  # civic
        for n, (qx, qz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            x, z = cx + qx * 13.5, cz + qz * 13.5
            if free(x, z):
                out.append(building("Civic%d" % n, x, z, 22, 22, rnd.choice([14, 18, 22, 26]), rnd.choice(pal),
                                    ROOFS[0]))
    return out


def landmark(place):
    """The place's own building on the half of its block that faces its bay, with its sign."""
    cx, cz = L.block_centre(*place["block"])
    ox, oz, ax, az = face_frame(place["face"])
    kind, colour = place["landmark"], place["sign"]
    # The front half of the block: centred 13 m out from the block's centre toward the bay's road.
    fx, fz = cx + ox * 13, cz + oz * 13
    wide = 48  # along the face
    deep = 24  # away from it
    w, d = (wide, deep) if ax else (deep, wide)
    parts = []

    def body(h, col, tex_w=3, name="Body", scale=1.0):
        ww, dd = (w * scale, d) if ax else (w, d * scale)
        parts.append(building(name, fx, fz, ww, dd, h, col, window=tex_w))

    sign_h = 5.0
    if kind == "hotel":
        body(48, [0.78, 0.7, 0.6, 1], scale=0.7)
        parts.append(box("Canopy", (fx + ox * 13, 4, fz + oz * 13), (8 if ax else 3, 0.3, 3 if ax else 8), colour))
        sign_h = 42
    elif kind == "tower":
        body(110, [0.3, 0.38, 0.48, 1], scale=0.5)
        parts.append(box("Spire", (fx, 125, fz), (1, 30, 1), METAL, mesh="cylinder"))
        sign_h = 100
    elif kind == "offices":
        body(70, [0.5, 0.62, 0.72, 1], scale=0.8)
        sign_h = 64
    elif kind == "cinema":
        body(14, [0.25, 0.2, 0.28, 1])
        parts.append(box("Marquee", (fx + ox * 12.5, 4.5, fz + oz * 12.5), (20 if ax else 2, 1.2, 2 if ax else 20),
                         [0.95, 0.8, 0.2, 1]))
        sign_h = 9
    elif kind == "shops":
        body(12, [0.92, 0.82, 0.6, 1])
        parts.append(box("Awning", (fx + ox * 12.8, 3.4, fz + oz * 12.8), (40 if ax else 2, 0.25, 2 if ax else 40),
                         colour))
        sign_h = 7
    elif kind == "market":
        # A market hall: low, open sided under a broad roof on columns.
        parts.append(box("Roof", (fx, 7, fz), (w, 0.6, d), [0.5, 0.25, 0.2, 1], collider=True))
        for n in range(5):
            for s in (-1, 1):
                t = -20 + n * 10
                px, pz = (fx + t, fz + s * 10) if ax else (fx + s * 10, fz + t)
                parts.append(box("Column%d%s" % (n, "AB"[s > 0]), (px, 3.5, pz), (0.8, 7, 0.8), CONCRETE,
                                 collider=True, mesh="cylinder"))
                parts.append(box("Stall%d%s" % (n, "AB"[s > 0]), (px * 0.5 + fx * 0.5, 0.6, pz * 0.5 + fz * 0.5),
                                 (3, 1, 3), AWNINGS[n % len(AWNINGS)], collider=True))
        sign_h = 9
    elif kind == "station":
        body(12, [0.7, 0.6, 0.5, 1])
        parts.append(box("Hall", (fx, 12, fz), (w * 0.8 if ax else d * 0.9, 10, d * 0.9 if ax else w * 0.8),
                         [0.55, 0.65, 0.7, 1], mesh="cylinder"))
        parts.append(box("ClockTower", (fx + ox * 8, 18, fz + oz * 8), (4, 36, 4), [0.65, 0.55, 0.45, 1],
                         collider=True))
        sign_h = 8
    elif kind == "harbour":
        body(10, [0.3, 0.42, 0.55, 1], scale=0.6)
        parts.append(box("Tower", (fx, 14, fz), (5, 8, 5), [0.85, 0.85, 0.8, 1]))
        sign_h = 7
    elif kind == "lighthouse":
        parts.append(box("Base", (fx, 2, fz), (10, 4, 10), CONCRETE, collider=True, mesh="cylinder"))
        for n in range(5):
            parts.append(box("Band%d" % n, (fx, 4 + n * 6 + 3, fz), (6 - n * 0.4, 3, 6 - n * 0.4),
                             [0.9, 0.1, 0.1, 1] if n % 2 == 0 else [0.95, 0.95, 0.95, 1], mesh="cylinder"))
        parts.append(box("Lamp", (fx, 36, fz), (3.5, 3, 3.5), [1, 0.95, 0.6, 1], mesh="cylinder"))
        parts.append(box("Cap", (fx, 38.5, fz), (4, 2, 4), [0.2, 0.2, 0.2, 1], mesh="sphere"))
        parts.append(building("Keeper", fx + (12 if ax else 0), fz + (0 if ax else 12), 10, 8, 5,
                              [0.92, 0.92, 0.88, 1]))
        sign_h = 4
    elif kind == "docks":
        body(9, [0.4, 0.4, 0.45, 1], tex_w=6)
        sign_h = 7
    elif kind in ("museum", "townhall", "library"):
        col = {"museum": [0.88, 0.85, 0.76, 1], "townhall": [0.8, 0.76, 0.68, 1], "library": [0.72, 0.55, 0.45, 1]}
        h = {"museum": 14, "townhall": 18, "library": 11}[kind]
        body(h, col[kind], scale=0.85)
        # A colonnade and a pediment toward the street.
        for n in range(6):
            t = -12.5 + n * 5
            px, pz = (fx + t, fz + oz * 11) if ax else (fx + ox * 11, fz + t)
            parts.append(box("Column%d" % n, (px, h / 2 - 1, pz), (1.2, h - 2, 1.2), [0.95, 0.94, 0.9, 1],
                             collider=True, mesh="cylinder"))
        parts.append(box("Pediment", (fx + ox * 11, h - 0.5, fz + oz * 11), (30 if ax else 3, 1.5, 3 if ax else 30),
                         [0.95, 0.94, 0.9, 1]))
        if kind == "townhall":
            parts.append(box("Dome", (fx, h + 4, fz), (12, 10, 12), [0.35, 0.55, 0.5, 1], mesh="sphere"))
        sign_h = h - 3.5
    elif kind == "hospital":
        body(26, [0.93, 0.93, 0.93, 1])
        for n, (sx, sz) in enumerate(((6, 1.6), (1.6, 6))):
            parts.append(box("Cross%d" % n, (fx + ox * 12.2, 20, fz + oz * 12.2),
                             (sx if ax else 0.3, sz, 0.3 if ax else sx), [0.85, 0.1, 0.1, 1]))
        sign_h = 5
    elif kind == "firestation":
        body(9, [0.75, 0.2, 0.15, 1])
        for n in range(3):
            t = -12 + n * 12
            px, pz = (fx + t, fz + oz * 12.05) if ax else (fx + ox * 12.05, fz + t)
            parts.append(box("Door%d" % n, (px, 2.5, pz), (7 if ax else 0.1, 5, 0.1 if ax else 7),
                             [0.85, 0.85, 0.85, 1]))
        parts.append(box("DrillTower", (fx - ox * 8, 11, fz - oz * 8), (5, 22, 5), [0.6, 0.18, 0.12, 1], collider=True))
        sign_h = 7
    elif kind == "police":
        body(12, [0.55, 0.6, 0.7, 1])
        parts.append(box("Lamp", (fx + ox * 12.3, 4, fz + oz * 12.3), (0.8, 0.8, 0.8), [0.2, 0.4, 1, 1], mesh="sphere"))
        sign_h = 7
    elif kind == "apartments":
        body(33, [0.82, 0.78, 0.68, 1], scale=0.8)
        for n in range(10):
            parts.append(box("Balconies%d" % n, (fx + ox * 12.3, 4 + n * 3, fz + oz * 12.3),
                             (30 if ax else 0.8, 0.3, 0.8 if ax else 30), [0.9, 0.9, 0.88, 1]))
        sign_h = 2.8
    elif kind == "school":
        body(10, [0.85, 0.6, 0.35, 1])
        parts.append(box("Yard", (cx - ox * 13, 0.06, cz - oz * 13), (40, 0.05, 20) if ax else (20, 0.05, 40),
                         [0.45, 0.5, 0.55, 1]))
        sign_h = 7
    elif kind == "university":
        body(18, [0.7, 0.5, 0.42, 1], scale=0.9)
        parts.append(box("Clock", (fx, 26, fz), (6, 16, 6), [0.7, 0.5, 0.42, 1], collider=True))
        sign_h = 14
    elif kind == "stadium":
        # The stadium fills its block: a ring of stands round a pitch.
        parts = [box("Stands", (cx, 9, cz), (52, 18, 52), [0.75, 0.75, 0.78, 1], collider=True, mesh="cylinder"),
                 box("Pitch", (cx, 18.1, cz), (40, 0.1, 40), [0.2, 0.6, 0.25, 1], mesh="cylinder"),
                 box("Rim", (cx, 19, cz), (54, 1, 54), [0.1, 0.35, 0.2, 1], mesh="cylinder")]
        for n, (qx, qz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            parts.append(box("Floodlight%d" % n, (cx + qx * 24, 17, cz + qz * 24), (0.8, 34, 0.8), METAL,
                             mesh="cylinder"))
        fx, fz = cx + ox * 26.5, cz + oz * 26.5
        sign_h = 12
    elif kind == "park":
        fx, fz = cx + ox * 24, cz + oz * 24
        parts.append(box("Gate", (fx, 2, fz), (8 if ax else 0.6, 0.6, 0.6 if ax else 8), [0.2, 0.25, 0.2, 1]))
        sign_h = 3
    # The sign over the entrance, on the face toward the bay.
    front = {"hotel": 9, "tower": 7, "offices": 10, "apartments": 10}.get(kind, 12)
    if kind in ("park", "stadium"):
        front = 0
    sx, sz = fx + ox * (front + 0.2), fz + oz * (front + 0.2)
    width = 10 if kind not in ("tower", "hotel", "offices") else 16
    parts.append(sign("Sign", place["key"], colour, sx, sign_h, sz, place["face"], width))
    return node(place["key"], children=parts)


def park_block(i, j, rnd):
    cx, cz = L.block_centre(i, j)
    inner = L.BLOCK_SIZE - 2 * L.PAVEMENT
    parts = [box("Lawn", (0, 0.11, 0), (inner, 0.02, inner), GRASS["color"], "world/grass", (9, 9), shadows=False),
             box("PathNS", (0, 0.13, 0), (3, 0.02, inner), PAVING["color"], "world/paving", (1, 18), shadows=False),
             box("PathEW", (0, 0.13, 0), (inner, 0.02, 3), PAVING["color"], "world/paving", (18, 1), shadows=False)]
    if i == 3:
        parts.append(box("Pond", (-12, 0.14, 12), (18, 0.04, 14), WATER, mesh="cylinder", shadows=False))
        parts.append(box("PondEdge", (-12, 0.12, 12), (19.5, 0.05, 15.5), CONCRETE, mesh="cylinder", shadows=False))
    else:
        parts.append(box("Fountain", (0, 0.5, 0), (6, 0.8, 6), CONCRETE, collider=True, mesh="cylinder"))
        parts.append(box("Jet", (0, 1.6, 0), (1, 2, 1), [0.6, 0.8, 0.95, 1], mesh="cylinder"))
    for n in range(14):
        x, z = rnd.uniform(-24, 24), rnd.uniform(-24, 24)
        if abs(x) < 3 or abs(z) < 3 or (i == 3 and -22 < x < -2 and 4 < z < 20):
            continue
        parts.append(instance("world/Tree", "Tree%d" % n, position=(round(x, 1), 0.1, round(z, 1))))
    for n, (x, z, yaw) in enumerate(((3, 8, 90), (-3, -8, 270), (8, -3, 0), (-8, 3, 180))):
        parts.append(instance("world/Bench", "Bench%d" % n, position=(x, 0.1, z), rotation=(0, yaw, 0)))
    return node("Grounds", position=(cx, 0, cz), children=parts)


# ---------------------------------------------------------------- furniture


def furniture():
    """Lamps and trees along every kerb, traffic lights at the junctions, bus stops and benches along the
    avenues."""
    lamps, trees, lights, stops = [], [], [], []
    kerb = L.HALF_ROAD + 0.6
    for a, x in enumerate(L.ROAD_LINES):
        for b, z in enumerate(L.ROAD_LINES):
            for n, (qx, qz) in enumerate(((1, 1), (-1, 1), (1, -1), (-1, -1))):
                px, pz = x + qx * (kerb + 0.4), z + qz * (kerb + 0.4)
                if abs(px) > L.EXTENT or abs(pz) > L.EXTENT:
                    continue
                # Each light faces the traffic coming up to it on the right.
                yaw = {(1, 1): 180, (-1, 1): 90, (1, -1): 270, (-1, -1): 0}[(qx, qz)]
                lights.append(instance("world/TrafficLight", "Light%d_%d_%d" % (a, b, n),
                                       position=(px, 0.1, pz), rotation=(0, yaw, 0)))
    for (i, j) in L.BLOCKS:
        cx, cz = L.block_centre(i, j)
        kind = L.district(i, j)
        for face in "NSEW":
            ox, oz, ax, az = face_frame(face)
            edge = L.BLOCK_SIZE / 2 - 0.6
            for n, t in enumerate((-18, 0, 18)):
                px, pz = cx + ox * edge + ax * t, cz + oz * edge + az * t
                yaw = {"N": 0, "S": 180, "E": 90, "W": 270}[face]
                lamps.append(instance("world/Lamp", "Lamp%d_%d%s%d" % (i, j, face, n), position=(px, 0.1, pz),
                                      rotation=(0, yaw, 0)))
                if kind in ("residential", "civic", "park", "campus", "downtown") and n != 1:
                    tx, tz = cx + ox * (edge - 0.6) + ax * (t + 9 * (1 if t < 0 else -1)), \
                        cz + oz * (edge - 0.6) + az * (t + 9 * (1 if t < 0 else -1))
                    trees.append(instance("world/Tree", "Tree%d_%d%s%d" % (i, j, face, n),
                                          position=(round(tx, 1), 0.1, round(tz, 1))))
        # A bus stop on the block's north and south faces, beside the middle lamp.
        for face in "NS":
            ox, oz, _, _ = face_frame(face)
            edge = L.BLOCK_SIZE / 2 - 1.2
            if (i + j + (face == "N")) % 2 == 0:
                stops.append(instance("world/BusStop", "BusStop%d_%d%s" % (i, j, face),
                                      position=(cx - 8, 0.1, cz + oz * edge), rotation=(0, 0 if face == "N" else 180, 0)))
    return node("Furniture", children=[node("Lamps", children=lamps), node("StreetTrees", children=trees),
                                       node("TrafficLights", children=lights), node("BusStops", children=stops)])


# ---------------------------------------------------------------- the edge


def edge(rnd):
    """South: the quay with its cranes and the sea to the horizon. The other sides: a verge, a guard rail and
    green hills with trees. Colliders keep every car inside."""
    e = L.EXTENT
    parts = [
        box("Ground", (0, -0.25, 200), (3000, 0.2, 2600), GRASS["color"], "world/grass", (300, 260), shadows=False),
        box("QuayEdge", (0, -1.5, -e - L.QUAY_DEPTH), (2 * e + 80, 3, 1), [0.45, 0.44, 0.42, 1]),
        box("Sea", (0, -1.2, -e - L.QUAY_DEPTH - 1200), (4000, 0.1, 2400), WATER, shadows=False),
        wall("QuayWall", (0, 2, -e - L.QUAY_DEPTH + 0.5), (2 * e + 80, 4, 1)),
    ]
    # The quay laid in eight lengths, as the avenues are: a car's wheels sink through one box that long.
    quay = 2 * e + 80
    for n in range(8):
        parts.append(box("Quay%d" % n, (round(-quay / 2 + (n + 0.5) * quay / 8, 2), -0.05, -e - L.QUAY_DEPTH / 2),
                         (quay / 8, 0.3, L.QUAY_DEPTH), CONCRETE, "world/paving", (12, 5), collider=True))
    for n in range(24):
        x = -e + 10 + n * (2 * e - 20) / 23
        parts.append(box("Bollard%d" % n, (x, 0.5, -e - L.QUAY_DEPTH + 1), (0.5, 0.8, 0.5), [0.2, 0.2, 0.22, 1],
                         mesh="cylinder"))
    for n, x in enumerate((-120, -40, 60, 140)):
        z = -e - L.QUAY_DEPTH + 5
        crane = [box("LegW", (-5, 12, 0), (1, 24, 1), [0.9, 0.55, 0.1, 1], collider=True),
                 box("LegE", (5, 12, 0), (1, 24, 1), [0.9, 0.55, 0.1, 1], collider=True),
                 box("Beam", (0, 24, 0), (12, 1.5, 1.5), [0.9, 0.55, 0.1, 1]),
                 box("Boom", (0, 26, -14), (1.5, 1.5, 44), [0.9, 0.55, 0.1, 1]),
                 box("Cab", (0, 22, 2), (3, 2.5, 3), [0.85, 0.85, 0.8, 1])]
        parts.append(node("Crane%d" % n, position=(x, 0, z), children=crane))
    # A ship at the quay.
    parts.append(node("Ship", position=(20, 0, -e - L.QUAY_DEPTH - 14), children=[
        box("Hull", (0, 1.5, 0), (90, 7, 16), [0.55, 0.12, 0.1, 1]),
        box("Deck", (0, 5.1, 0), (90, 0.3, 16), [0.3, 0.3, 0.32, 1]),
        box("Bridge", (35, 10, 0), (12, 10, 14), [0.92, 0.92, 0.9, 1])]
        + [box("Cargo%d" % k, (-30 + k * 12, 6.6, 0), (11, 2.6, 12), CONTAINERS[k % len(CONTAINERS)]) for k in range(5)]))
    # The guard rail and its wall along the other three sides, and the hills beyond.
    rail_at = e + 0.5  # at the road's edge: past it there is no ground to drive on
    for name, pos, scale in (("North", (0, rail_at), (2 * e + 8, 1)), ("East", (rail_at, -L.QUAY_DEPTH / 2),
                                                                          (1, 2 * e + L.QUAY_DEPTH + 8)),
                             ("West", (-rail_at, -L.QUAY_DEPTH / 2), (1, 2 * e + L.QUAY_DEPTH + 8))):
        parts.append(box("Rail" + name, (pos[0], 0.7, pos[1]), (scale[0], 0.35, scale[1]), [0.75, 0.77, 0.8, 1]))
        parts.append(wall("Wall" + name, (pos[0], 3, pos[1]), (scale[0], 6, scale[1])))
    hills = []
    for side in range(3):
        for n in range(11):
            t = -e - 40 + n * (2 * e + 80) / 10
            dist = e + 55 + rnd.uniform(0, 40)
            x, z = [(t, dist), (dist, t), (-dist, t)][side]
            r, h = rnd.uniform(45, 75), rnd.uniform(18, 45)
            hills.append(box("Hill%d_%d" % (side, n), (round(x), 0, round(z)), (round(r * 2), round(h * 2),
                                                                                  round(r * 2)),
                             [0.3 + rnd.uniform(0, 0.08), 0.5 + rnd.uniform(0, 0.08), 0.25, 1], mesh="sphere",
                             shadows=False))
    trees = []
    for side in range(3):
        for n in range(16):
            t = -e + n * (2 * e) / 15
            x, z = [(t, e + 12), (e + 12, t), (-e - 12, t)][side]
            trees.append(instance("world/Tree", "Tree%d_%d" % (side, n), position=(round(x, 1), 0.1, round(z, 1))))
    return node("Edge", children=parts + [node("Hills", children=hills), node("Trees", children=trees)])


# ---------------------------------------------------------------- the whole


def blocks():
    rnd = random.Random(25)
    by_block = {}
    for p in L.PLACES:
        if p["landmark"]:
            by_block.setdefault(p["block"], []).append(p)
    out = []
    for (i, j) in L.BLOCKS:
        cx, cz = L.block_centre(i, j)
        kind = L.district(i, j)
        pavement = node("Pavement", {"type": "NavMeshArea", "area": 0}, renderer("cube", dict(
            PAVING, mainTextureScale=[L.BLOCK_SIZE // 2, L.BLOCK_SIZE // 2])), {"type": "BoxCollider"},
            position=(cx, -0.05, cz), scale=(L.BLOCK_SIZE, 0.3, L.BLOCK_SIZE))
        children = [pavement]
        marks = by_block.get((i, j), [])
        if kind == "park":
            children.append(park_block(i, j, rnd))
        else:
            faces = [p["face"] for p in marks]
            if any(p["landmark"] == "stadium" for p in marks):
                faces = None
            if faces is not None:
                children += lot_buildings(i, j, kind, rnd, faces[0] if faces else None) if len(faces) < 2 else []
        children += [landmark(p) for p in marks]
        out.append(node("Block%d_%d" % (i, j), children=children))
    return node("Blocks", children=out)


def parking_spots(hail):
    return node("ParkingSpots", children=[
        instance(prefab, name, active=False, position=(L.PLACE[place]["kerb"][0], 0, L.PLACE[place]["kerb"][1]),
                 rotation=(0, L.PLACE[place]["yaw"], 0), overrides=hail if prefab == "world/PickUpSpot" else None)
        for prefab, name, place in L.SPOTS])


def city(hail):
    return node("City", children=[roads(), road_markings(), blocks(), furniture(), edge(random.Random(7)),
                                  parking_spots(hail)])
