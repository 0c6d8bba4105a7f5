#!/usr/bin/env python3
"""Copies of the content whose gameplay city is 1, 2, 4 and 8 times its size, for the scaling table.

    make_city_copies.py CONTENT OUT NAV_BAKE

Writes OUT/x1, OUT/x2, OUT/x4 and OUT/x8: each a content folder that links to CONTENT's folders but has its own
scenes/gameplay.json, where the city's standing parts (roads, markings, blocks, street furniture, the edge) are
repeated on a grid four across, 460 m apart, and its own navigation bake made by NAV_BAKE (the copies' ground is not walkable). The bays and passengers stay as they are.
Nothing here is checked in.
"""
import copy
import json
import os
import shutil
import subprocess
import sys

# Everything that stands in the city, not what moves or is parked; the city is 444 m across, so copies
# 460 m apart sit side by side without overlapping.
STANDING = {"Roads", "RoadMarkings", "Blocks", "Furniture", "Edge"}
SPACING = 460.0


def no_ground(node):
    """The copies are for drawing and physics only: none of their ground is walkable, so the navigation
    bake stays the one city's size (a single tile the size of eight cities is more than it can hold)."""
    if isinstance(node, dict):
        if node.get("type") == "NavMeshArea":
            node["area"] = 1
        for value in node.values():
            no_ground(value)
    elif isinstance(node, list):
        for value in node:
            no_ground(value)


def city_copy(city, index):
    parts = [copy.deepcopy(c) for c in city.get("children", []) if c.get("name") in STANDING]
    no_ground(parts)
    return {
        "name": "CityCopy%d" % index,
        "position": [SPACING * (index % 4), 0, SPACING * (index // 4)],
        "children": parts,
    }


def make(content, out, factor, nav_bake):
    folder = os.path.join(out, "x%d" % factor)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "scenes"))
    for entry in os.listdir(content):
        if entry not in ("scenes", "navmesh"):
            os.symlink(os.path.join(content, entry), os.path.join(folder, entry))
    for scene in os.listdir(os.path.join(content, "scenes")):
        if scene != "gameplay.json":
            os.symlink(os.path.join(content, "scenes", scene), os.path.join(folder, "scenes", scene))
    with open(os.path.join(content, "scenes", "gameplay.json")) as f:
        doc = json.load(f)
    city = next(o for o in doc["objects"] if o.get("name") == "City")
    at = doc["objects"].index(city) + 1
    doc["objects"][at:at] = [city_copy(city, i) for i in range(1, factor)]
    with open(os.path.join(folder, "scenes", "gameplay.json"), "w") as f:
        json.dump(doc, f)
    subprocess.run([nav_bake, "--content", folder, "gameplay"], check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    content, out, nav_bake = (os.path.abspath(a) for a in sys.argv[1:])
    for factor in (1, 2, 4, 8):
        make(content, out, factor, nav_bake)


if __name__ == "__main__":
    main()
