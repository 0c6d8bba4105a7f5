#!/usr/bin/env python3
"""Writes content/prefabs/world/Car<Model>.json: the body and wheels of every garage car but the taxi, taken
from the garage's own preview models (make_home_scene.py), so that the car driven is the car shown.

The car prefab (world/Car.json) carries the taxi's body itself; the car list (content/settings/Cars.json)
names these prefabs for the other cars, and the gameplay scene's ChosenCar puts one in the taxi's place. Its
top-level children replace the taxi's; the wheels are found by name (Wheels/FrontLeft, ...). Run it after
changing a preview model.

    scripts/make_car_prefabs.py [CONTENT_DIR]
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing left beside the scripts
sys.path.insert(0, HERE)
from make_home_scene import preview_cars  # noqa: E402

CONTENT = os.path.join(HERE, "..", "content")


def prefab(car):
    return {"name": car["name"],
            "comment": "Written by scripts/make_car_prefabs.py from the garage's preview of this car.",
            "children": car["children"]}


def main():
    out = os.path.join(sys.argv[1] if len(sys.argv) > 1 else CONTENT, "prefabs", "world")
    os.makedirs(out, exist_ok=True)
    for car in preview_cars():
        if car["name"] == "Taxi":
            continue
        with open(os.path.join(out, "Car" + car["name"] + ".json"), "w") as f:
            json.dump(prefab(car), f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
