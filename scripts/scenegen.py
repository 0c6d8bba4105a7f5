"""The building blocks the scene scripts share: layout rectangles, pictures and captions, objects and
buttons, panels and windows, meshes and cars, hooks, and the writer that marks a scene as generated.

Every block writes its keys in one order and leaves out what is left at the engine's default, so that a
scene reads the same whichever script wrote it. Positions in canvas units are of the 1920x1080 reference
screen (wider screens add width at the sides).
"""
import json
import os

WHITE = [1, 1, 1, 1]
MUTED = [0.78, 0.8, 0.86, 1]
NAVY = [0.07, 0.09, 0.16, 1]
ORANGE = [1.0, 0.55, 0.1, 1]
GREEN = [0.18, 0.7, 0.35, 1]
SLATE = [0.2, 0.23, 0.33, 1]
GREY = [0.35, 0.38, 0.45, 1]
GOLD = [1.0, 0.77, 0.16, 1]
CASH_GREEN = [0.45, 0.88, 0.52, 1]
WINDOW = [0.11, 0.13, 0.21, 0.97]
SHADE = [0.03, 0.04, 0.08, 0.72]
CARD = [0.15, 0.18, 0.28, 0.95]
TYRE = [0.08, 0.08, 0.08, 1]
GLASS = [0.15, 0.2, 0.25, 1]
UI = 5

MANAGERS = "Managers"
C = "Canvas"

# The keys of an object entry, in the order every block writes them.
HEADER_ORDER = ("prefab", "name", "layer", "tag", "active", "position", "rotation", "scale", "components",
                "children", "overrides")


# ---------------------------------------------------------------- the canvas

def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def image(color, sprite=None, raycast=True, **fields):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(fields)
    return c


def label(text, size=36, color=WHITE, bold=False, align=1, raycast=False):
    """A caption; a colour, an alignment or a raycast given as None is left at the engine's default."""
    c = {"type": "Label", "text": text, "fontSize": size, "bold": bold}
    if color is not None:
        c["color"] = color
    if align is not None:
        c["alignment"] = align
    if raycast is not None:
        c["raycastTarget"] = raycast
    return c


def outline(color, distance=3):
    return {"type": "Outline", "effectColor": color, "effectDistance": [distance, -distance]}


def canvas(name, *components, sorting=None, children=()):
    """A screen-filling canvas of the reference size; a sorting order draws it over or under the others."""
    c = {"type": "Canvas", "referenceResolution": [1920, 1080]}
    if sorting is not None:
        c["sortingOrder"] = sorting
    return node(name, c, fill(), *components, layer=UI, children=children)


def node(name, *components, children=(), **header):
    """An object entry with its header keys in the one order; a header key given as None is left out."""
    o = {"name": name, "components": list(components), "children": list(children)}
    o.update({k: v for k, v in header.items() if v is not None})
    for k in ("components", "children"):
        if not o[k]:
            del o[k]
    for k in ("position", "rotation", "scale"):
        if k in o:
            o[k] = list(o[k])
    return {k: o[k] for k in HEADER_ORDER if k in o}


def instance(prefab, name=None, overrides=None, **header):
    """An instance of a prefab, with its overrides keyed by child path ("." for its root)."""
    return node(name, prefab=prefab, overrides=overrides, **header) if name else {"prefab": prefab}


def obj(name, *components, children=(), active=None, layer=UI, **extra):
    # Components given by keyword join the positional ones (a layout rectangle first) rather than replace them.
    o = {"name": name, "layer": layer, "components": list(components) + list(extra.pop("components", []))}
    if layer is None:
        del o["layer"]
    if active is not None:
        o["active"] = active
    if children:
        o["children"] = list(children)
    o.update(extra)
    return o


def text(name, txt, pos, size, font=36, color=WHITE, bold=False, align=1, amin=(0.5, 0.5), pivot=(0.5, 0.5),
         active=None, layer=UI, raycast=False):
    return obj(name, rect(pos, size, amin, pivot=pivot), label(txt, font, color, bold, align, raycast),
               active=active, layer=layer)


def picture(name, sprite, pos, size, color=WHITE, amin=(0.5, 0.5), raycast=False, active=None, **fields):
    return obj(name, rect(pos, size, amin), image(color, sprite, raycast, **fields), active=active)


# ---------------------------------------------------------------- hooks

def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def show(target, on):
    return call(target, "GameObject", "SetActive", on)


def click():
    return call(MANAGERS, "SceneAudio", "PlaySound", "click")


def button(name, txt, pos, size, on_click, color=GREEN, font=44, amin=(0.5, 0.5), sprite=None, children=(),
           active=None, button_fields=None, label_color=WHITE, layer=UI):
    """A ui/Button instance: a rounded face, a centred caption, and the hooks it runs when pressed. Any of the
    anchor, the face's colour, the caption's size and colour given as None keeps the prefab's own."""
    face = {}
    if color is not None:
        face["color"] = color
    if sprite:
        face["sprite"] = sprite
    b = {"onClick": on_click}
    b.update(button_fields or {})
    root = {"RectLayout": {}}
    if amin is not None:
        root["RectLayout"].update({"anchorMin": list(amin), "anchorMax": list(amin)})
    root["RectLayout"].update({"anchoredPosition": list(pos), "sizeDelta": list(size)})
    if face:
        root["Image"] = face
    root["Button"] = b
    caption = {"text": txt}
    if font is not None:
        caption["fontSize"] = font
    if label_color is not None:
        caption["color"] = label_color
    o = {"prefab": "ui/Button", "name": name, "layer": layer,
         "overrides": {".": root, "Label": {"Label": caption}}}
    if layer is None:
        del o["layer"]
    if children:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    return o


# ---------------------------------------------------------------- panels

# Each screen fits the device's safe area and keeps below the banner when one shows.
SAFE_AREA = {"type": "ScreenSafeArea"}


def panel(name, children, active=False, shade=None, components=(), layer=UI):
    comps = [fill(), SAFE_AREA]
    if shade:
        # The dim reaches into the cut-outs' strips and the banner's band, which the panel itself keeps clear of.
        comps.append(image(shade, coverScreen=True))
    comps.extend(components)
    if layer is None:
        return node(name, *comps, children=children, active=active)
    return obj(name, *comps, children=children, active=active, layer=layer)


def window(name, pos, size, children, color=WINDOW, outline_color=ORANGE, amin=(0.5, 0.5), distance=3,
           layer=UI):
    return obj(name, rect(pos, size, amin), image(color, "ui/rounded"), outline(outline_color, distance),
               children=children, layer=layer)


# The figures' bars are read-outs: they catch no presses.
def slider(name, pos, size, color):
    return obj(name, rect(pos, size), image([0.08, 0.1, 0.16, 1], "ui/rounded", raycast=False),
               {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 100, "value": 0,
                "fillRect": "@/Fill"},
               children=[obj("Fill", fill(), image(color, "ui/rounded", raycast=False))])


# References inside a slider point at its own child; they are written as full paths once placed.
def place(o, path):
    for c in o.get("components", []):
        for k, v in list(c.items()):
            if isinstance(v, str) and v.startswith("@/"):
                c[k] = path + "/" + v[2:]
    for child in o.get("children", []):
        if "name" in child:
            place(child, path + "/" + child["name"])
    return o


# ---------------------------------------------------------------- the world

def offset(base, by):
    """base + by, a whole number written as one (as a hand-placed position is)."""
    return [int(v) if float(v).is_integer() else v for v in (a + b for a, b in zip(base, by))]


# The showroom's objects write their rotation, children and activity after their components.
def _world_object(o, rot, children, active):
    if rot:
        o["rotation"] = list(rot)
    if children:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    return o


def mesh(name, kind, color, pos, scale, rot=None, shadows=True, children=(), active=None, material=None):
    return _world_object({"name": name, "layer": 0, "position": list(pos), "scale": list(scale),
                          "components": [{"type": "MeshRenderer", "mesh": kind,
                                          "material": dict({"color": color}, **(material or {})),
                                          "castShadows": shadows}]}, rot, children, active)


def empty(name, pos=(0, 0, 0), rot=None, children=(), active=None, components=()):
    return _world_object({"name": name, "layer": 0, "position": list(pos), "components": list(components)}, rot,
                         children, active)


def wheels(half_track, front, rear, y=-0.22, size=0.72):
    out = []
    for side, x in (("Left", -half_track), ("Right", half_track)):
        for end, z in (("Front", front), ("Rear", rear)):
            out.append(empty(end + side, (x, y, z), children=[
                mesh("Tyre", "cylinder", TYRE, (0, 0, 0), (size, 0.14, size), (0, 0, 90)),
                mesh("Hub", "cylinder", [0.7, 0.72, 0.76, 1], (0.08 if x > 0 else -0.08, 0, 0),
                     (size * 0.5, 0.02, size * 0.5), (0, 0, 90))]))
    return out


def car(name, body, body_scale, cabin_scale, cabin_pos, extras=(), active=False, wheel_base=(1.35, -1.3)):
    half = body_scale[0] / 2 - 0.08
    return empty(name, (0, 0.58, 0), active=active, children=[
        mesh("Body", "cube", body, (0, 0.3, 0), body_scale),
        mesh("Cabin", "cube", GLASS, cabin_pos, cabin_scale),
        mesh("Bumper", "cube", [0.12, 0.12, 0.14, 1], (0, 0.05, body_scale[2] / 2), (body_scale[0], 0.2, 0.12)),
        *extras,
        empty("Wheels", children=wheels(half, *wheel_base))])


def material(name, color, texture=None, tiling=None):
    m = {"name": name, "color": color}
    if texture:
        m["mainTexture"] = texture
    if tiling:
        m["mainTextureScale"] = list(tiling)
    return m


def renderer(kind, mat, shadows=None):
    """A mesh renderer with a named material; shadows given as None are left at the engine's default."""
    r = {"type": "MeshRenderer", "mesh": kind}
    if shadows is not None:
        r["castShadows"] = shadows
    r["material"] = mat
    return r


def light(name, kind, intensity, color=None, rot=None, layer=None, components=()):
    """The sun (kind 0, shining along its rotation) or the sky's fill (kind 1)."""
    c = {"type": "Light", "lightType": kind, "intensity": intensity}
    if color:
        c["color"] = color
    return node(name, c, *components, layer=layer, rotation=rot)


# ---------------------------------------------------------------- what every scene's managers hold

# The loading panel prefab (ui/LoadingPanel) under the scene's canvas.
LOADING_UI = {"loadingPanel": C + "/LoadingPanel", "loadingPanelLoadingPercent": C + "/LoadingPanel/Percent",
              "fillImage": C + "/LoadingPanel/Bar/Fill"}

_PROFILE = {"appURL": "https://play.google.com/store/apps/details?id=",
            "moreGameURL": "https://play.google.com/store/apps/developer?id=Waypoint+Studio",
            "privacyPolicyURL": "https://waypoint-studio.example/privacy-policy",
            "termsOfUseURL": "https://waypoint-studio.example/terms-of-use"}


def store_profiles():
    """The application manager's one profile a store, all with the same links."""
    return {"profile_" + n: {"profileName": n, **_PROFILE} for n in ("amazon", "playstore", "ios", "tester")}


# ---------------------------------------------------------------- the file

def write_scene(scene_name, objects, script, content_dir=None):
    """Writes content/scenes/<scene_name>.json (or under content_dir), saying at its top what writes it."""
    root = content_dir or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    out = os.path.join(root, "scenes", scene_name + ".json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    doc = {"generated": "by scripts/" + script + "; edit the script, not this file", "objects": objects}
    with open(out, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
