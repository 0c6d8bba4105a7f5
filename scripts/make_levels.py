#!/usr/bin/env python3
"""Writes content/prefabs/level/LevelManagers.json: the level manager's modes and levels, every story level's
ride (its persona, bays, dialogue, intro shot, and its parcels, keypad or possessed man), the open world's
fare sets and the location manager's places.

Each story level is one row of STORY below; loops turn the rows into the level entries, the levels' objects
and their hooks, so that a level is added by adding a row.

    scripts/make_levels.py [CONTENT_DIR]
"""
import json
import math
import os
import sys

from scenegen import call, show

LM = "LevelManagers"
STORY_PATH = LM + "/StoryMode"
SPOTS = "City/ParkingSpots/"
NEXT = call(LM, "LevelManager", "SelectNextDestination")

# ---------------------------------------------------------------- the city's places

# Every named place's bay: (name, object key, (x, z), yaw). A yaw of 0 faces north (+z), 90 east.
PLACES = [
    ("Mid Avenue", "MidAvenue", (10, -3.3), 90),
    ("East Street", "EastStreet", (36.7, 20), 180),
    ("South Avenue", "SouthAvenue", (-20, -36.7), 270),
    ("Hotel", "Hotel", (20, 36.7), 90),
    ("Library", "Library", (-20, 3.3), 270),
    ("Park", "Park", (-20, 36.7), 90),
    ("Tower", "Tower", (-36.7, -20), 0),
    ("Offices", "Offices", (20, 3.3), 270),
    ("Apartments", "Apartments", (20, -36.7), 270),
    ("Shops", "Shops", (-3.3, -25), 180),
]
PLACE = {name: (x, z) for name, _, (x, z), _ in PLACES}
ROAD_LINES = (-40, 0, 40)  # x of the streets, z of the avenues

# The city's bays the levels name: pick-up bays (a fare waits there) and drop-off bays, by place.
PICK_UP = {"Mid Avenue": "SpotMidAvenue", "East Street": "SpotEastStreet", "South Avenue": "SpotSouthAvenue",
           "Park": "SpotPark", "Tower": "SpotTower"}
DROP = {"Hotel": "FinishPoint", "Library": "FinishLibrary", "Park": "FinishPark", "Offices": "FinishOffices",
        "Apartments": "FinishApartments"}

# ---------------------------------------------------------------- who speaks

PERSONS = {
    "marge": "Marge, dispatch", "sam": "Sam", "rosa": "Rosa", "okafor": "Prof. Okafor", "vance": "Mr. Vance",
    "kim": "Mr. Kim", "lena": "Lena", "eddie": "Eddie",
}

# ---------------------------------------------------------------- the story

# One row a level. "route" is its stops in order, each (kind, where, objective): "pick" a fare's bay at a
# place, "drop" the bay the ride ends at, "parcel" a parcel at a point on a road, "keypad" a gate keypad by
# the pick-up bay that follows, "possessed" a possessed man at the kerb before the pick-up bay that follows.
# A level without "time" gets its time-trail limit from its route (time_limit below).
STORY = [
    {"time": 150, "reward": 100, "tutorial": True,
     "route": [("pick", "Mid Avenue", "Pick up Rosa outside the garage on Mid Avenue"),
               ("drop", "Hotel", "Drive Rosa to the Hotel on North Avenue")],
     "dialogue": [
         ("marge", "Morning, Sam! Welcome to Drop Point Taxis. Your cab is the yellow one at the kerb."),
         ("sam", "Looks shiny. Where's my first fare?"),
         ("marge", "Rosa is waiting outside the garage on Mid Avenue. Follow the blue line on your map."),
         ("sam", "Pull into the yellow bay, open the door, easy."),
         ("marge", "Then take her to the Hotel up on North Avenue. And don't scratch the paint!")],
     "shot": ((-6, 6, 3), (4, 2.4, -0.5), "pick")},
    {"time": 160, "reward": 150,
     "route": [("pick", "East Street", "Pick up Professor Okafor on East Street"),
               ("drop", "Library", "The professor is due at the Library")],
     "dialogue": [
         ("marge", "Professor Okafor called again. Our favourite regular."),
         ("sam", "The one who recites poetry at red lights?"),
         ("okafor", "I heard that, young man! East Street, by the offices. I have a lecture at the Library."),
         ("sam", "On my way, Professor. Before the sonnets start.")],
     "shot": ((41, 8, 2), (39, 2.6, 12), "pick")},
    {"time": 180, "reward": 200, "courier": 1,
     "route": [("parcel", (0, -15), "Parcel 1 of 3: Mid Street, south"),
               ("parcel", (-20, -40), "Parcel 2 of 3: South Avenue"),
               ("parcel", (-40, -20), "Parcel 3 of 3: West Street"),
               ("pick", "Park", "All parcels aboard! Pick up Mr. Vance at the Park"),
               ("drop", "Offices", "Mr. Vance is due at the Offices")],
     "dialogue": [
         ("marge", "Busy day, Sam. Three parcels need collecting before your next fare."),
         ("sam", "Parcels? I drive a taxi."),
         ("marge", "You drive whatever pays. Mid Street, South Avenue, then West Street. In that order!"),
         ("vance", "And then me. I am finishing my picnic in the Park, and my board meeting at the Offices does "
                   "not wait."),
         ("sam", "Parcels, then the Park, then the Offices. Got it.")],
     "shot": ((8, 8, -4), (4, 3, -10), "Parcel1")},
    {"time": 200, "reward": 250, "pin": 427,
     "route": [("keypad", "Tower", "Mr. Kim is locked in the Tower: walk to the gate keypad on West Street"),
               ("pick", "Tower", "The gate is open! Pick up Mr. Kim on West Street"),
               ("drop", "Apartments", "Take Mr. Kim to the Apartments")],
     "dialogue": [
         ("kim", "Hello? Is that my taxi? The lobby gate of the Tower jammed shut behind me!"),
         ("sam", "So I'm a locksmith now?"),
         ("marge", "There's a keypad beside the gate on West Street. The code is 0427."),
         ("sam", "Zero, four, two, seven. Got it."),
         ("kim", "Please hurry. My daughter's birthday party at the Apartments starts without me!")],
     "shot": ((-43, 6, -2), (-38, 2.2, -9), "Gate")},
    {"time": 240, "reward": 400,
     "route": [("possessed", "South Avenue", "A possessed man is blocking South Avenue. Drive up to him, gently!"),
               ("pick", "South Avenue", "He is free! Pick up Lena on South Avenue"),
               ("drop", "Park", "Take Lena to the Park for some fresh air")],
     "dialogue": [
         ("marge", "Sam, trouble on South Avenue. A man is standing at the kerb, roaring at every car."),
         ("sam", "Road rage?"),
         ("marge", "Worse. People say a demon has him. Lena, your fare, is too scared to come out."),
         ("lena", "He's right outside the shops! Please, make him go away."),
         ("sam", "I'll pull up next to him. Nice and gentle.")],
     "exorcism": [
         ("eddie", "GRRR... who dares... stop... in front of ME?"),
         ("sam", "Easy, friend. Breathe. Nobody's honking at you now."),
         ("eddie", "The horns... the traffic... it is all so LOUD..."),
         ("sam", "Let it go. The city is big enough for all of us."),
         ("eddie", "...Huh? Where am I? I feel... lighter. Sorry about the shouting."),
         ("lena", "He's himself again! Wait for me, I'm coming out.")],
     "shot": ((-16, 6, -42), (-24, 2.2, -39), "Possessed")},
]


def persons_data(lines):
    return [{"personName": PERSONS[who], "personImage": "portraits/" + who} for who, _ in lines]


def dialogue(name, lines, on_end):
    return {"name": name, "active": False, "components": [{
        "type": "DialogueManager", "uiManager": "Managers", "personsData": persons_data(lines),
        "dialogues": [{"persons": [{"dialogueText": t} for _, t in lines]}], "onDialogueEnd": on_end}]}


def intro(path, start, end, look, on_start=()):
    here = path + "/Intro"
    manager = {"type": "CutsceneManager", "cutscene": here, "cutscenePlayMethod": 0, "cutsceneStartDelay": 0.3}
    if on_start:
        manager["onCutsceneStartEvent"] = list(on_start)
    return {"name": "Intro", "active": False, "components": [
        manager,
        {"type": "Cutscene", "playOnEnable": False, "duration": 5.0, "tracks": [
            {"kind": 0, "target": here + "/Shot", "start": 0, "end": 5.0, "active": True},
            {"kind": 1, "target": here + "/Shot", "start": 0, "end": 5.0, "fromPosition": list(start),
             "toPosition": list(end)}]}],
        "children": [{"name": "Shot", "active": False, "position": list(start), "components": [
            {"type": "VirtualCamera", "priority": 40, "fieldOfView": 55, "lookAt": look}]}]}


def destination(text, xz, events=()):
    return {"destinationObjectives": text, "position": [xz[0], 0, xz[1]], "rotation": [0, 0, 0],
            "destinationEvent": list(events)}


def part(name, pos, scale, mesh, mat, color, shadows=None, rot=None, active=None, collider=False,
         shadows_first=False):
    """A mesh object; the marker's parts write castShadows before their material."""
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["position"] = list(pos)
    if rot:
        o["rotation"] = list(rot)
    o["scale"] = list(scale)
    r = {"type": "MeshRenderer", "mesh": mesh}
    if shadows_first:
        r["castShadows"] = shadows
    r["material"] = {"name": mat, "color": color}
    if shadows is not None and not shadows_first:
        r["castShadows"] = shadows
    o["components"] = [r]
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o


# ---------------------------------------------------------------- parcels

PARCEL_ORANGE = [1, 0.55, 0.1, 1]


def parcel(path, n, xz):
    courier = path + "/Courier"
    # The trigger reaches across the road, so the parcel is collected in whichever lane the car takes.
    across = [8, 3, 4] if xz[0] in ROAD_LINES else [4, 3, 8]
    return {"name": "Parcel%d" % n, "active": False, "position": [xz[0], 0, xz[1]], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": across},
        {"type": "TriggerManager", "tag": "Player", "onEnterEvent": [
            call(courier, "LvLManager", "DestinationComplete"), call(courier, "LvLManager", "ActivateObj"), NEXT]},
        {"type": "MapItem", "icon": "map/parcel", "color": PARCEL_ORANGE, "size": 44}], "children": [
        part("Crate", (0, 0.9, 0), (1.1, 1.1, 1.1), "cube", "cardboard", [0.72, 0.52, 0.3, 1], rot=(0, 35, 0)),
        part("Tape", (0, 1.46, 0), (1.12, 0.02, 0.25), "cube", "tape", [0.9, 0.85, 0.7, 1], False, (0, 35, 0)),
        part("Ring", (0, 0.03, 0), (4, 1, 4), "plane", "parcel_ring", [1, 0.55, 0.1, 0.55], False)]}


def courier(path, count, prize):
    return {"name": "Courier", "components": [{
        "type": "LvLManager", "_levelObjective": "CourierRun",
        "Destination": [path + "/Parcel%d" % (n + 1) for n in range(count)], "ActivePlayer": "Car",
        "KillCut": [], "SpawnWait": 1.5, "LevelPrize": prize}]}


# ---------------------------------------------------------------- the gate keypad

# The keypad sits on a building's wall facing -x; its keys in three columns (going -z) and four rows, each
# key's number drawn in seven segments. The wall's distance from the bay and the key layout are the Tower's.
WALL_X = -32.02
KEY_X, MARK_X = -32.055, -32.09
KEY_COLUMNS = (-15.84, -16.0, -16.16)
KEY_ROWS = (1.625, 1.475, 1.325, 1.175)
KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "0"]
# Each digit's segments in the order they are drawn; a-g clockwise from the top, g across the middle.
SEGMENTS = {"1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
            "8": "abcdefg", "9": "abcdfg", "0": "abcdef"}
# (dy, dz, scale) of each segment about its key's centre.
ACROSS, UPRIGHT = (0.006, 0.014, 0.06), (0.006, 0.052, 0.014)
SEGMENT = {"a": (0.045, 0, ACROSS), "b": (0.0225, -0.03, UPRIGHT), "c": (-0.0225, -0.03, UPRIGHT),
           "d": (-0.045, 0, ACROSS), "e": (-0.0225, 0.03, UPRIGHT), "f": (0.0225, 0.03, UPRIGHT),
           "g": (0, 0, ACROSS)}
KEY, CLEAR_KEY = [0.85, 0.86, 0.8, 1], [1, 0.8, 0.75, 1]
MARK, CLEAR_MARK = [0.08, 0.08, 0.1, 1], [0.9, 0.15, 0.1, 1]


def z_of(base, d):
    return base + d if d else base


def keypad_parts():
    parts = [part("Plate", (WALL_X, 1.4, -16.0), (0.04, 0.72, 0.58), "cube", "keypad_plate",
                  [0.16, 0.17, 0.2, 1], False),
             part("LedLocked", (-32.05, 1.72, -15.8), (0.03, 0.04, 0.04), "cube", "led_red", [1, 0.15, 0.1, 1],
                  False),
             part("LedOpen", (-32.05, 1.72, -15.8), (0.03, 0.04, 0.04), "cube", "led_green", [0.2, 1, 0.3, 1],
                  False, active=False)]
    for n, key in enumerate(KEYS):
        y, z = KEY_ROWS[n // 3], KEY_COLUMNS[n % 3 if n < 9 else n - 9]
        parts.append(part(key, (KEY_X, y, z), (0.06, 0.13, 0.13), "cube", "key", CLEAR_KEY if key == "x" else KEY,
                          False, collider=True))
        if key == "x":  # the clearing key, a red cross
            parts += [part("Stroke%d" % s, (MARK_X, y, z), (0.006, 0.014, 0.1), "cube", "key_mark", CLEAR_MARK, False,
                           rot=(45 if s == 0 else -45, 0, 0)) for s in range(2)]
            continue
        for seg in SEGMENTS[key]:
            dy, dz, scale = SEGMENT[seg]
            parts.append(part(seg, (MARK_X, y + dy if dy else y, z_of(z, dz)), scale, "cube", "key_mark", MARK,
                              False))
    return parts


def keypad(path, pin, ):
    lock, view, gate = path + "/Lock", path + "/KeypadView", path + "/Gate"
    panel = "Canvas/GameplayPanels/KeypadPanel"
    return [
        {"name": "Keypad", "children": keypad_parts()},
        {"name": "Lock", "components": [{
            "type": "UnlockByPin", "correctPin": pin, "textPin": panel + "/Entry", "cam": "CharacterCamera",
            "unlockByPin": True, "keypadView": view, "onPinMatched": [
                show(gate, False), show(path + "/Keypad/LedLocked", False), show(path + "/Keypad/LedOpen", True),
                show(lock, False), NEXT]}]},
        part("Gate", (-32.06, 1.25, -11.6), (0.06, 2.5, 2.4), "cube", "gate_steel", [0.22, 0.24, 0.27, 1]),
        part("Lobby", (-32.01, 1.25, -11.6), (0.01, 2.4, 2.3), "cube", "lobby_light", [1, 0.86, 0.55, 1], False),
        {"name": "KeypadZone", "position": [-33.4, 1, -13.6], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2, 2.4]},
            {"type": "TriggerManager", "tag": "Player", "can_uselater": True,
             "onEnterEvent": [show(view, True), show(panel, True)],
             "onExitEvent": [show(view, False), show(panel, False)]}]},
        {"name": "KeypadView", "active": False, "position": [-32.85, 1.4, -16.0], "components": [
            {"type": "VirtualCamera", "priority": 50, "fieldOfView": 50, "lookAt": path + "/Keypad/Plate"}]},
    ]


# Where the keypad's walker stands, from the Tower's bay: the keypad is placed by its bay's frame.
KEYPAD_WALK = (-33.5, -13.6)

# ---------------------------------------------------------------- the possessed man

POSSESSED_AT = (-30, -34.3)


def possessed(path):
    man = path + "/Possessed"
    red_eye = [1, 0.1, 0.05, 1]
    return [
        {"prefab": "world/Passenger", "name": "Possessed", "position": [POSSESSED_AT[0], 0.1, POSSESSED_AT[1]],
         "rotation": [0, 180, 0], "components": [{"type": "EnemyManager", "goodManHips": "~/GoodManHips",
                                                  "goodMan_animatorController": "goodMan",
                                                  "jUTPS_animatorController": "shooter"}],
         "children": [
             {"name": "Aura", "children": [
                 part("Glow", (0, 0.95, 0), (1.1, 2.1, 1.1), "sphere", "demon_glow", [0.9, 0.05, 0.05, 0.28], False),
                 part("EyeLeft", (-0.05, 1.6, 0.11), (0.04, 0.03, 0.03), "sphere", "demon_eye", red_eye, False),
                 part("EyeRight", (0.05, 1.6, 0.11), (0.04, 0.03, 0.03), "sphere", "demon_eye", red_eye, False)]},
             part("GoodManHips", (0, 1.15, 0), (0.45, 0.35, 0.29), "capsule", "calm_shirt", [0.45, 0.7, 0.95, 1],
                  active=False)],
         "overrides": {".": {"Animator": {"controller": "shooter"}},
                       "Top": {"ClothingRenderer": {"material": {"name": "demon_top", "color": [0.35, 0.04, 0.05, 1]}}},
                       "Bottom": {"ClothingRenderer": {"material": {"name": "demon_bottom",
                                                                    "color": [0.08, 0.06, 0.06, 1]}}}}},
        {"name": "HitZone", "position": [POSSESSED_AT[0], 0.1, POSSESSED_AT[1]], "components": [
            {"type": "SphereCollider", "isTrigger": True, "center": [0, 1, 0], "radius": 5},
            {"type": "TriggerManager", "tag": "Player", "onEnterEvent": [
                call("Car", "VehiclePlayerManager", "StopVehicle"), call(man, "EnemyManager", "OnHitEnemy"),
                show(man + "/Aura", False), show(path + "/Exorcism", True)]}]},
    ]


# ---------------------------------------------------------------- a level

def level_objects(n, row):
    path = "%s/Level%d" % (STORY_PATH, n)
    kinds = [stop[0] for stop in row["route"]]
    drop = [stop[1] for stop in row["route"] if stop[0] == "drop"][0]
    children = []
    if "courier" in row:
        parcels = [stop[1] for stop in row["route"] if stop[0] == "parcel"]
        children.append(courier(path, len(parcels), row["reward"]))
        children += [parcel(path, i + 1, xz) for i, xz in enumerate(parcels)]
    if "keypad" in kinds:
        children += keypad(path, row["pin"])
    if "possessed" in kinds:
        children += possessed(path)
    children.append(dialogue("Dialogue", row["dialogue"], [show(path + "/Intro", True)]))
    if "exorcism" in row:
        children.append(dialogue("Exorcism", row["exorcism"], [
            call(path + "/Possessed", "EnemyManager", "OnDemonKilled"), NEXT]))
    start, end, look = row["shot"]
    pick = [stop[1] for stop in row["route"] if stop[0] == "pick"][0]
    look = SPOTS + PICK_UP[pick] + "/Passenger" if look == "pick" else path + "/" + look
    # A courier level's first parcel shows as its intro starts, for the shot to look at.
    first = [call(path + "/Courier", "LvLManager", "ActivateObj")] if "courier" in row else []
    children.append(intro(path, start, end, look, first))
    return {"name": "Level%d" % n, "active": False, "components": [
        {"type": "RidePlan", "finishTrigger": SPOTS + DROP[drop], "onPassengerAboard": [NEXT]}],
        "children": children}


def destinations(row):
    out = []
    for kind, where, text in row["route"]:
        if kind == "pick":
            out.append(destination(text, PLACE[where], [show(SPOTS + PICK_UP[where], True)]))
        elif kind == "drop":
            out.append(destination(text, PLACE[where], [show(SPOTS + DROP[where], True)]))
        elif kind == "parcel":
            out.append(destination(text, where))
        elif kind == "keypad":
            out.append(destination(text, KEYPAD_WALK))
        elif kind == "possessed":
            out.append(destination(text, (POSSESSED_AT[0], -37)))
    return out


def level_entry(n, row):
    path = "%s/Level%d" % (STORY_PATH, n)
    start = [show(path, True), show("Player/WalkPath", True)]
    if "courier" in row:
        start.append(call(path + "/Courier", "LvLManager", "SetFreeModeSet", row["courier"]))
    start += [show(path + "/Dialogue", True), NEXT]
    done = [call(LM, "GameplaySceneManager", "SetTutorialPassed")] if row.get("tutorial") else []
    return {"levelPrefab": path, "completionTime": row["time"], "reward": row["reward"], "onLevelStart": start,
            "onLevelComplete": done, "destinations": destinations(row)}


# ---------------------------------------------------------------- the open world

# Each fare set: (pick-up places, drop places, welcome line, time, reward, the first destination).
OPEN_WORLD = [
    (["Mid Avenue", "Library", "Tower", "Offices"], ["Hotel", "Park", "Apartments", "Shops"],
     "Free roam: cruise the city. Fares wait at the yellow bays; each drop-off pays.", 180, 120, "Mid Avenue"),
    (["East Street", "Apartments", "Shops", "Hotel"], ["Library", "Tower", "Offices", "Mid Avenue"],
     "Free roam: the east side is busy tonight.", 200, 160, "East Street"),
    (["South Avenue", "Park", "Offices", "Tower"], ["Hotel", "Apartments", "Library", "East Street"],
     "Free roam: long rides across town pay best.", 220, 200, "South Avenue"),
]


def open_world():
    return {"name": "OpenWorld", "active": False, "children": [
        {"name": "Level%d" % (n + 1), "active": False, "components": [{
            "type": "OpenWorldRides", "locationManager": LM, "levelManager": LM, "destinationManager": "Car",
            "pickUpPlaces": picks, "dropPlaces": drops, "welcomeText": welcome}]}
        for n, (picks, drops, welcome, _, _, _) in enumerate(OPEN_WORLD)]}


def open_world_entry(n, fares):
    _, _, _, time, reward, first = fares
    path = LM + "/OpenWorld/Level%d" % n
    return {"levelPrefab": path, "completionTime": time, "reward": reward, "onLevelStart": [
        show(path, True), show("Player/WalkPath", True), show("Canvas/GameplayPanels/Timer", True),
        call(path, "OpenWorldRides", "StartNextRide")], "onLevelComplete": [],
        "destinations": [destination("", PLACE[first])]}


# ---------------------------------------------------------------- the managers

CLOTHES = {
    "femaleTopMaterials": [[0.85, 0.35, 0.55, 1], [0.9, 0.6, 0.2, 1], [0.55, 0.3, 0.8, 1]],
    "femaleBottomMaterials": [[0.2, 0.2, 0.3, 1], [0.35, 0.3, 0.25, 1]],
    "maleTopMaterials": [[0.3, 0.55, 0.8, 1], [0.25, 0.6, 0.35, 1], [0.8, 0.8, 0.8, 1]],
    "maleBottomMaterials": [[0.25, 0.35, 0.3, 1], [0.15, 0.15, 0.18, 1]],
}
PANELS = "Canvas/GameplayPanels/"
HUD = ["GameplayPanel/SkipButton", "Timer", "InstructionBanner", "InstructionPanel", "TutorialPanel"]


def level_manager():
    story = {"modeName": "story mode", "modeGObj": STORY_PATH, "has_levels": True,
             "levels": [level_entry(n + 1, row) for n, row in enumerate(STORY)]}
    free = {"modeName": "open world mode", "modeGObj": LM + "/OpenWorld", "has_levels": True,
            "levels": [open_world_entry(n + 1, fares) for n, fares in enumerate(OPEN_WORLD)]}
    return {"type": "LevelManager", "minimapRoutes": "MinimapRoutes", "gameplaySceneManager": LM,
            "uiManager": "Managers", "use_logicForModeSelection": True, "selectedMode": "story mode",
            "use_logicForLevelSelection": True, "currentDestinationIndex": -1,
            "locationPoint": LM + "/LocationMarker", "panel_dummyLoadingTime": 2,
            "panel_dummyLoading": PANELS + "DummyLoading",
            "pausePanel_contentBx": PANELS + "PausePanel/Window/Buttons",
            "revivePanel_contentBx": PANELS + "RevivePanel/Window/Buttons",
            "failPanel_contentBx": PANELS + "FailPanel/Window/Buttons",
            "completePanel_contentBx": PANELS + "PassPanel/Window/Buttons",
            "doublRreward": PANELS + "PassPanel/Window/DoubleRewardPaid",
            "doubleRewardButton": PANELS + "PassPanel/Window/Buttons/DoubleRewardButton", "Mode": [story, free]}


def scene_manager():
    c = {"type": "GameplaySceneManager", "levelManager": LM, "uiManager": "Managers",
         "cam4cinemachine": "ItemSelectionCamera", "itemSelectionCamera": "ItemSelectionCamera",
         "currentPlayer": "Player", "can_startLevelTimer": True, "hudCanvas": "ControlsCanvas",
         "hudPieces": [PANELS + p for p in HUD]}
    for key, colours in CLOTHES.items():
        c[key] = [{"name": "cloth_%d" % i, "color": colour} for i, colour in enumerate(colours)]
    return c


def location_manager():
    return {"type": "LocationManager", "minimapRoutes": "MinimapRoutes", "gameplaySceneManager": LM,
            "locations": [{"locationName": name, "locationPoint": LM + "/Places/" + key}
                          for name, key, _, _ in PLACES]}


def marker():
    cyan = [0.1, 0.8, 1, 1]
    return {"name": "LocationMarker", "active": False, "tag": "Destination", "components": [
        {"type": "MapItem", "enabled": False, "icon": "map/destination", "color": cyan, "size": 56}], "children": [
        part("Beacon", (0, 2, 0), (1.2, 4, 1.2), "cylinder", "beacon", [0.1, 0.8, 1, 0.45], False,
             shadows_first=True),
        part("Ring", (0, 0.03, 0), (3, 1, 3), "plane", "marker_ring", [0.1, 0.8, 1, 0.7], False, shadows_first=True)]}


def prefab():
    story = {"name": "StoryMode", "active": False,
             "children": [level_objects(n + 1, row) for n, row in enumerate(STORY)]}
    places = {"name": "Places", "children": [
        {"name": key, "active": False, "position": [x, 0, z], "rotation": [0, yaw, 0]}
        for _, key, (x, z), yaw in PLACES]}
    return {"name": LM, "components": [level_manager(), scene_manager(), location_manager()],
            "children": [marker(), story, open_world(), places]}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "content")
    out = os.path.join(root, "prefabs", "level", "LevelManagers.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(prefab(), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
