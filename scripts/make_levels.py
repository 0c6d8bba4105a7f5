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
import re
import os
import sys

import city_layout as L
from make_portraits import PEOPLE as PORTRAITS
from scenegen import call, instance, show

LM = "LevelManagers"
STORY_PATH = LM + "/StoryMode"
SPOTS = "City/ParkingSpots/"
NEXT = call(LM, "LevelManager", "SelectNextDestination")

# ---------------------------------------------------------------- the city's places

# Every named place's bay, from the city's layout: (name, object key, (x, z), yaw). A yaw of 0 faces north
# (+z), 90 east.
PLACES = [(p["name"], p["key"], p["kerb"], p["yaw"]) for p in L.PLACES]
PLACE = {name: (x, z) for name, _, (x, z), _ in PLACES}
YAW = {name: yaw for name, _, _, yaw in PLACES}
ROAD_LINES = tuple(L.ROAD_LINES)  # x of the streets, z of the avenues

# The city's bays the levels name: pick-up bays (a fare waits there) and drop-off bays, by place.
PICK_UP = {place: name for prefab, name, place in L.SPOTS if prefab == "world/PickUpSpot"}
DROP = {place: name for prefab, name, place in L.SPOTS if prefab == "world/DropSpot"}


def road(place):
    """The road a place's bay is on, for the lines that name it."""
    return L.PLACE[place]["road"]


def road_at(xz):
    axis, line = on_road(xz)
    return L.road_name("street" if axis == "x" else "avenue", ROAD_LINES.index(line))


# ---------------------------------------------------------------- who speaks

PERSONS = {
    "marge": "Marge, dispatch", "sam": "Sam", "rosa": "Rosa", "okafor": "Prof. Okafor", "vance": "Mr. Vance",
    "kim": "Mr. Kim", "lena": "Lena", "eddie": "Eddie", "eddie_calm": "Eddie", "gus": "Gus",
    "duarte": "Mayor Duarte",
}

# ---------------------------------------------------------------- the story

# One row a level. "route" is its stops in order, each (kind, where, objective): "pick" a fare's bay at a
# place, "drop" the bay the ride ends at, "parcel" a parcel at a point on a road, "keypad" a gate keypad by
# the pick-up bay that follows, "possessed" a possessed man at the kerb before the pick-up bay that follows.
# A level without "time" gets its time-trail limit from its route (time_limit below).
STORY = [
    {"time": 150, "reward": 100, "tutorial": True,
     "route": [("pick", "Mid Avenue", "Pick up Rosa outside the garage on Mid Avenue"),
               ("drop", "Hotel", "Drive Rosa to the Hotel on {road:Hotel}")],
     "dialogue": [
         ("marge", "Morning, Sam! Welcome to Drop Point Taxis. Your cab is the yellow one at the kerb."),
         ("sam", "Looks shiny. Where's my first fare?"),
         ("marge", "Rosa is waiting outside the garage on Mid Avenue. Follow the blue line on your map."),
         ("sam", "Pull into the yellow bay, open the door, easy."),
         ("marge", "Then take her to the Hotel on {road:Hotel}. And don't scratch the paint!")],
     "shot": ((32.0, 6, 1.8), (42.0, 2.4, -1.7))},
    {"time": 160, "reward": 150,
     "route": [("pick", "East Street", "Pick up Professor Okafor on East Street"),
               ("drop", "Library", "The professor is due at the Library")],
     "dialogue": [
         ("marge", "Professor Okafor called again. Our favourite regular."),
         ("sam", "The one who recites poetry at red lights?"),
         ("okafor", "I heard that, young man! East Street, by the offices. I have a lecture at the Library."),
         ("sam", "On my way, Professor. Before the sonnets start.")],
     "shot": ((143.8, 8, 10.0), (141.8, 2.6, 20.0))},
    {"time": 180, "reward": 200, "courier": 1,
     "route": [("parcel", (0, -36), ""),
               ("parcel", (-36, -72), ""),
               ("parcel", (-72, -36), ""),
               ("pick", "Park", "All parcels aboard! Pick up Mr. Vance at the Park"),
               ("drop", "Offices", "Mr. Vance is due at the Offices")],
     "dialogue": [
         ("marge", "Busy day, Sam. Three parcels need collecting before your next fare."),
         ("sam", "Parcels? I drive a taxi."),
         ("marge", "You drive whatever pays. Centre Street, Market Avenue, then Elm Street. In that order!"),
         ("vance", "And then me. I am finishing my picnic in the Park, and my board meeting at the Offices does "
                   "not wait."),
         ("sam", "Parcels, then the Park, then the Offices. Got it.")],
     "shot": ((8.0, 8, -25.0), (4.0, 3, -31.0))},
    {"time": 200, "reward": 250, "pin": 427,
     "route": [("keypad", "Tower", "Mr. Kim is locked in the Tower: walk to the gate keypad on {road:Tower}"),
               ("pick", "Tower", "The gate is open! Pick up Mr. Kim on {road:Tower}"),
               ("drop", "Apartments", "Take Mr. Kim to the Apartments")],
     "dialogue": [
         ("kim", "Hello? Is that my taxi? The lobby gate of the Tower jammed shut behind me!"),
         ("sam", "So I'm a locksmith now?"),
         ("marge", "There's a keypad beside the gate on {road:Tower}. The code is 0427."),
         ("sam", "Zero, four, two, seven. Got it."),
         ("kim", "Please hurry. My daughter's birthday party at the Apartments starts without me!")],
     "shot": ((0.0, 6, 21.0), (-5.0, 2.2, 28.0))},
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
     "shot": ((-26.0, 6, -144.8), (-34.0, 2.2, -141.8))},
    # From here the routes cross more of town, the limits leave less to spare, and the mechanisms combine.
    {"reward": 450,
     "route": [("pick", "Hotel", "Rosa is waiting under the Hotel's canopy on {road:Hotel}"),
               ("drop", "Shops", "Take Rosa to the Shops on {road:Shops}")],
     "dialogue": [
         ("rosa", "Sam! Remember me? Your very first fare. I'm the Hotel's concierge, and I need the Shops."),
         ("sam", "Rosa! Of course. Same careful driving as last time."),
         ("rosa", "Good, because the whole Hotel is talking about you. The Golden Kerb is on Saturday."),
         ("marge", "The city's prize for the best taxi firm. Vance Motors has won it six years running."),
         ("rosa", "Not this year, I'd say. Now hurry, the florist closes at noon!")]},
    {"reward": 500,
     "route": [("parcel", (0, -36), ""),
               ("parcel", (36, -72), ""),
               ("parcel", (72, -36), ""),
               ("parcel", (36, 72), ""),
               ("pick", "Mid Avenue", "All parcels aboard! Pick up Eddie outside the garage on Mid Avenue"),
               ("drop", "Offices", "Eddie has a job interview at the Offices")],
     "dialogue": [
         ("marge", "Four parcels today, Sam: three round the south and east of town, one up by the Hotel."),
         ("sam", "Then a fare, I hope. Parcels don't tip."),
         ("marge", "Then a fare. You'll never guess who asked for you by name."),
         ("eddie_calm", "It's me, Eddie. The one who roared at your cab. I owe you, and I've got a job interview."),
         ("sam", "No roaring in the back seat, Eddie. Parcels first, then the Offices.")]},
    {"reward": 550, "pin": 1958,
     "route": [("keypad", "Library", "The Library's gate is locked: walk to its keypad on {road:Library}"),
               ("pick", "Library", "The gate is open! Pick up Professor Okafor at the Library"),
               ("drop", "Hotel", "The professor's reading is at the Hotel")],
     "dialogue": [
         ("okafor", "Young Sam! I read until the Library closed, and the caretaker locked me in."),
         ("sam", "Again, Professor?"),
         ("okafor", "The code is the year of my favourite poem: one, nine, five, eight."),
         ("marge", "He's reading poems at the Hotel tonight. The Golden Kerb judges will be there."),
         ("sam", "Then we'll arrive in style. One, nine, five, eight.")]},
    {"reward": 600,
     "route": [("pick", "Offices", "Mr. Vance is waiting outside the Offices on {road:Offices}"),
               ("drop", "Tower", "Drive Mr. Vance to the Tower on {road:Tower}")],
     "dialogue": [
         ("marge", "A fare at the Offices. Sam... it's Mr. Vance. Of Vance Motors."),
         ("vance", "You gave me a decent ride once. I want to see if it was luck."),
         ("sam", "And if it wasn't?"),
         ("vance", "Then I make your boss an offer. Drop Point Taxis, painted grey, under my name."),
         ("marge", "Over my dead radio. Drive him to the Tower, Sam, and show him how it's done.")]},
    {"reward": 700,
     "route": [("possessed", "Park", "Gus is roaring at the cars on {road:Park}. Drive up to him, gently!"),
               ("pick", "Park", "He is calm again! Pick up Lena at the Park"),
               ("drop", "Apartments", "Take Lena home to the Apartments")],
     "dialogue": [
         ("marge", "Sam, it's happening again. {road:Park}, by the Park. A man is howling at the traffic."),
         ("lena", "It's Gus, Mr. Vance's chauffeur! He's frightening the ducks."),
         ("sam", "Lena? What are you doing out there?"),
         ("lena", "Waiting for a taxi home, if you can get past him."),
         ("sam", "I've done this before. Slow and gentle.")],
     "exorcism": [
         ("gus", "RRRAAH... grey cabs... only GREY cabs on MY roads..."),
         ("sam", "Gus, it's only traffic. Nobody's racing you."),
         ("gus", "Faster... FASTER... he always says faster..."),
         ("sam", "Then stop for a minute. Breathe. Look at the ducks."),
         ("gus", "...The ducks. Yes. Sorry. Mr. Vance works me too hard."),
         ("lena", "He's all right! I'm coming out, Sam.")]},
    {"reward": 750,
     "route": [("parcel", (0, 36), ""),
               ("parcel", (-36, 72), ""),
               ("parcel", (-72, 36), ""),
               ("parcel", (-72, -36), ""),
               ("parcel", (-36, -72), ""),
               ("pick", "Tower", "All parcels aboard! Pick up Mr. Kim at the Tower"),
               ("drop", "Library", "Mr. Kim is due at the Library")],
     "dialogue": [
         ("marge", "Five parcels on the west side, and the clock is ticking."),
         ("kim", "And then me, please! My daughter's school play is at the Library."),
         ("sam", "Mr. Kim! No jammed gates today?"),
         ("kim", "Not today. But she plays the lead, and the curtain rises whether I am there or not."),
         ("sam", "Five parcels, then the Tower, then the Library. Hold on to your programme.")]},
    {"reward": 800, "pin": 2604,
     "route": [("keypad", "Apartments", "Lena is locked out of the Apartments: walk to the gate keypad"),
               ("pick", "Apartments", "The gate is open! Pick up Lena at the Apartments"),
               ("drop", "Hotel", "Lena starts at the Hotel tonight")],
     "dialogue": [
         ("lena", "Sam, it's Lena. My first night at the Hotel, and I can't get out of my own building!"),
         ("sam", "The gate again?"),
         ("lena", "The new code is two, six, zero, four. The keypad is by the gate on {road:Apartments}."),
         ("marge", "The Golden Kerb judges check who gets their fares to work on time. No pressure."),
         ("sam", "Two, six, zero, four. Then the Hotel.")]},
    {"reward": 900,
     "route": [("parcel", (-72, 36), ""),
               ("parcel", (36, 72), ""),
               ("parcel", (72, -36), ""),
               ("parcel", (0, -36), ""),
               ("possessed", "Mid Avenue", "Mr. Vance is raging on Mid Avenue. Drive up to him, gently!"),
               ("pick", "Mid Avenue", "He is himself again! Pick up Eddie by the garage on Mid Avenue"),
               ("drop", "Park", "Eddie wants to walk in the Park")],
     "dialogue": [
         ("marge", "Four parcels, Sam, and then Eddie needs a ride from the garage."),
         ("eddie_calm", "I got the job! And guess who's shouting at cars outside the garage now?"),
         ("sam", "Not you, I hope."),
         ("eddie_calm", "Mr. Vance himself. Lost his temper when he heard the judges' shortlist."),
         ("sam", "Parcels first. Then I'll have a word with him.")],
     "exorcism": [
         ("vance", "SIX years... SIX golden kerbs... and a YELLOW cab..."),
         ("sam", "It's a prize, Mr. Vance. Not the end of the world."),
         ("vance", "Grey... everything should be GREY..."),
         ("sam", "Yellow, grey, the city has room for both."),
         ("vance", "...What am I doing in the road? Good grief. Thank you, Sam."),
         ("eddie_calm", "Told you she was good. Room for one more?")]},
    {"reward": 1000, "pin": 5150,
     "route": [("keypad", "Offices", "The Offices are locked for the night: walk to the keypad on {road:Offices}"),
               ("pick", "Offices", "The gate is open! Pick up Mr. Vance at the Offices"),
               ("drop", "Park", "Mr. Vance wants to talk to Marge at the Park")],
     "dialogue": [
         ("vance", "Sam, it's Vance. I stayed late to write an apology, and the night guard locked me in."),
         ("sam", "You? Apologising?"),
         ("vance", "To your Marge. The code is five, one, five, zero. Please hurry, before I lose my nerve."),
         ("marge", "I'll be on the bench by the Park's gate. I want to hear this."),
         ("sam", "Five, one, five, zero. Then the Park.")]},
    {"reward": 1500,
     "route": [("parcel", (36, 72), "the award's flowers"),
               ("parcel", (72, -36), 'the ribbons'),
               ("parcel", (36, -72), 'the trophy stand'),
               ("parcel", (0, -36), 'the programmes'),
               ("parcel", (-72, -36), 'the microphone'),
               ("possessed", "South Avenue", "Gus is blocking South Avenue again. Drive up to him, gently!"),
               ("pick", "South Avenue", "The road is clear! Pick up Mayor Duarte on South Avenue"),
               ("drop", "Hotel", "Drive the Mayor to the Golden Kerb at the Hotel")],
     "dialogue": [
         ("marge", "Saturday, Sam. The Golden Kerb. Five things for the ceremony still to collect."),
         ("duarte", "And the Mayor needs a ride to the Hotel. I asked for the best driver in town."),
         ("sam", "Mayor Duarte! I won't let you down."),
         ("marge", "Careful on South Avenue. Gus is out there, and he's not been himself."),
         ("duarte", "Flowers, ribbons, trophy, programmes, microphone. Then me. We start at eight sharp.")],
     "exorcism": [
         ("gus", "NO prize... NO yellow... the ceremony must STOP..."),
         ("sam", "Gus. Mr. Vance said sorry. It's over."),
         ("gus", "He... said sorry? To a YELLOW cab?"),
         ("sam", "He did. And you can come to the party."),
         ("gus", "...A party. I'd like that. I'm sorry, everybody."),
         ("duarte", "Well handled, driver. Now, to the Hotel!")]},
]


def words(text):
    """A line with each {road:Place} written as the road that place's bay is on."""
    return re.sub(r"\{road:([^}]+)\}", lambda m: road(m.group(1)), text)


def stop_texts(row):
    """Each stop's objective; a parcel's names its number and the road it waits on."""
    parcels = stops(row, "parcel")
    out, k = [], 0
    for kind, where, text in row["route"]:
        if kind == "parcel":
            k += 1
            text = "Parcel %d of %d: %s" % (k, len(parcels), road_at(where)) + (", " + text if text else "")
        out.append(words(text))
    return out


def persons_data(lines):
    return [{"personName": PERSONS[who], "personImage": "portraits/" + who} for who, _ in lines]


def dialogue(name, lines, on_end):
    return {"name": name, "active": False, "components": [{
        "type": "DialogueManager", "uiManager": "Managers", "personsData": persons_data(lines),
        "dialogues": [{"persons": [{"dialogueText": words(t)} for _, t in lines]}], "onDialogueEnd": on_end}]}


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


# ---------------------------------------------------------------- placing by a bay

# A level's keypad and possessed man stand where they do beside a bay: their positions are given in the
# bay's frame (r to its right, the kerb side, f ahead of it) and turned with it, so that they fit any bay.
def world(bay, r, f):
    (bx, bz), yaw = bay
    c, s = {0: (1, 0), 90: (0, 1), 180: (-1, 0), 270: (0, -1)}[yaw % 360]
    # A whole number is written as one, as a hand-placed position is.
    return tuple(int(v) if float(v).is_integer() else v for v in (round(bx + r * c + f * s, 3),
                                                                   round(bz - r * s + f * c, 3)))


def at(bay, r, y, f):
    x, z = world(bay, r, f)
    return [x, y, z]


def turned(bay, rot=(0, 0, 0)):
    """A part's rotation in a bay's frame; none written for an unturned part by a bay facing north."""
    yaw = bay[1] % 360
    if not yaw:
        return list(rot) if any(rot) else None
    return [rot[0], (rot[1] + yaw) % 360, rot[2]]


def bay_of(place):
    return PLACE[place], YAW[place]


# ---------------------------------------------------------------- the courier's objective sets

# content/objectives/CourierRun.json: the sets the courier levels choose by number. The first two are the
# first courier level's and the night shift's; each later courier level has a set of its own, one objective a
# parcel.
FIRST_SETS = [
    {"Name": "Courier Run", "Objective": [
        {"ObjType": 0, "ObjStory": {"StoryText": [t]}, "Wave": []}
        for t in ["The first parcel waits on West Street.", "The second is on North Avenue, by the park.",
                  "The last one is on Mid Street."]]},
    {"Name": "Night Shift", "Objective": [
        {"ObjType": 0, "ObjStory": {"StoryText": ["Reach the depot."]},
         "Wave": [{"EnemyData": {"KillType": 2}, "SpawnData": {"SpawnAmount": 3, "KillAmount": 3,
                                                                "ProgressToSpawn": 40}}]},
        {"ObjType": 1, "ObjStory": {"StoryText": ["Clear the road."]},
         "Wave": [{"EnemyData": {"KillType": 1}, "SpawnData": {"SpawnAmount": 5, "KillAmount": 5}}]}]},
]


def courier_levels():
    return [n + 1 for n, row in enumerate(STORY) if any(stop[0] == "parcel" for stop in row["route"])]


def courier_set(n):
    k = courier_levels().index(n)
    return 1 if k == 0 else len(FIRST_SETS) + k


def objective_sets():
    sets = list(FIRST_SETS)
    for n in courier_levels()[1:]:
        row = STORY[n - 1]
        texts = [text for (kind, _, _), text in zip(row["route"], stop_texts(row)) if kind == "parcel"]
        sets.append({"Name": "Level %d parcels" % n, "Objective": [
            {"ObjType": 0, "ObjStory": {"StoryText": [t]}, "Wave": []} for t in texts]})
    return {"LevelsObjects": sets}


# ---------------------------------------------------------------- the gate keypad

# The keypad is on the landmark's wall beside the bay, WALL metres to the bay's right (the kerb lane's half,
# then the landmark's setback from the kerb), with a steel gate a little further on; its keys in three
# columns and four rows, each key's number drawn in seven segments.
LANDMARK_SETBACK = 5.0
WALL = L.HALF_ROAD - L.BAY_OFFSET + LANDMARK_SETBACK
KEY_COLUMNS = (4.16, 4.0, 3.84)  # f of each column
KEY_ROWS = (1.625, 1.475, 1.325, 1.175)
KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "x", "0"]
# Each digit's segments in the order they are drawn; a-g clockwise from the top, g across the middle.
SEGMENTS = {"1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
            "8": "abcdefg", "9": "abcdfg", "0": "abcdef"}
# (dy, df, scale) of each segment about its key's centre.
ACROSS, UPRIGHT = (0.006, 0.014, 0.06), (0.006, 0.052, 0.014)
SEGMENT = {"a": (0.045, 0, ACROSS), "b": (0.0225, -0.03, UPRIGHT), "c": (-0.0225, -0.03, UPRIGHT),
           "d": (-0.045, 0, ACROSS), "e": (-0.0225, 0.03, UPRIGHT), "f": (0.0225, 0.03, UPRIGHT),
           "g": (0, 0, ACROSS)}
KEY, CLEAR_KEY = [0.85, 0.86, 0.8, 1], [1, 0.8, 0.75, 1]
MARK, CLEAR_MARK = [0.08, 0.08, 0.1, 1], [0.9, 0.15, 0.1, 1]
PLATE_F, PLATE_ALONG = 4.0, -1.0  # the plate, ahead of the frame's origin; where it goes along the face
GATE_F = 8.4  # the gate, ahead of the keypad
KEYPAD_WALK = (-1.5, 6.4)  # where the walker is sent: (r from the wall, f)


def keypad_parts(bay):
    def p(name, dr, y, f, scale, mat, colour, rot=(0, 0, 0), **kw):
        return part(name, at(bay, WALL + dr, y, f), scale, "cube", mat, colour, False, turned(bay, rot), **kw)

    parts = [p("Plate", -0.02, 1.4, 4.0, (0.04, 0.72, 0.58), "keypad_plate", [0.16, 0.17, 0.2, 1]),
             p("LedLocked", -0.05, 1.72, 4.2, (0.03, 0.04, 0.04), "led_red", [1, 0.15, 0.1, 1]),
             p("LedOpen", -0.05, 1.72, 4.2, (0.03, 0.04, 0.04), "led_green", [0.2, 1, 0.3, 1], active=False)]
    for n, key in enumerate(KEYS):
        y, f = KEY_ROWS[n // 3], KEY_COLUMNS[n % 3 if n < 9 else n - 9]
        parts.append(p(key, -0.055, y, f, (0.06, 0.13, 0.13), "key", CLEAR_KEY if key == "x" else KEY,
                       collider=True))
        if key == "x":  # the clearing key, a red cross
            parts += [p("Stroke%d" % s, -0.09, y, f, (0.006, 0.014, 0.1), "key_mark", CLEAR_MARK,
                        (45 if s == 0 else -45, 0, 0)) for s in range(2)]
            continue
        for seg in SEGMENTS[key]:
            dy, df, scale = SEGMENT[seg]
            parts.append(p(seg, -0.09, y + dy if dy else y, f + df if df else f, scale, "key_mark", MARK))
    return parts


def keypad(path, pin, bay):
    lock, view, gate = path + "/Lock", path + "/KeypadView", path + "/Gate"
    panel = "Canvas/GameplayPanels/KeypadPanel"
    zone = {"name": "KeypadZone", "position": at(bay, WALL - 1.4, 1, 6.4)}
    if turned(bay):
        zone["rotation"] = turned(bay)
    zone["components"] = [
        {"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2, 2.4]},
        {"type": "TriggerManager", "tag": "Player", "can_uselater": True,
         "onEnterEvent": [show(view, True), show(panel, True)],
         "onExitEvent": [show(view, False), show(panel, False)]}]
    return [
        {"name": "Keypad", "children": keypad_parts(bay)},
        {"name": "Lock", "components": [{
            "type": "UnlockByPin", "correctPin": pin, "textPin": panel + "/Entry", "cam": "CharacterCamera",
            "unlockByPin": True, "keypadView": view, "onPinMatched": [
                show(gate, False), show(path + "/Keypad/LedLocked", False), show(path + "/Keypad/LedOpen", True),
                show(lock, False), NEXT]}]},
        part("Gate", at(bay, WALL - 0.06, 1.25, GATE_F), (0.06, 2.5, 2.4), "cube", "gate_steel",
             [0.22, 0.24, 0.27, 1], rot=turned(bay)),
        part("Lobby", at(bay, WALL - 0.01, 1.25, GATE_F), (0.01, 2.4, 2.3), "cube", "lobby_light",
             [1, 0.86, 0.55, 1], False, turned(bay)),
        zone,
        {"name": "KeypadView", "active": False, "position": at(bay, WALL - 0.85, 1.4, 4.0), "components": [
            {"type": "VirtualCamera", "priority": 50, "fieldOfView": 50, "lookAt": path + "/Keypad/Plate"}]},
    ]


# ---------------------------------------------------------------- the possessed man

# He stands on the pavement ten metres before the bay, facing the road; he is reached in the kerb lane.
POSSESSED_AT, POSSESSED_REACH = (2.4, 10), (-0.3, 10)  # (r, f) in the bay's frame


def possessed(path, bay, armed):
    """The man and the zone that stops the taxi beside him; a zone not armed from the start waits for its
    stop, so that driving past him on the way to earlier stops sets nothing off out of turn."""
    man = path + "/Possessed"
    red_eye = [1, 0.1, 0.05, 1]
    where = at(bay, POSSESSED_AT[0], 0.1, POSSESSED_AT[1])
    return [
        {"prefab": "world/Passenger", "name": "Possessed", "position": where,
         "rotation": [0, (bay[1] - 90) % 360, 0], "components": [{"type": "EnemyManager",
                                                                "goodManHips": "~/GoodManHips",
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
        {"name": "HitZone", **({} if armed else {"active": False}), "position": where, "components": [
            {"type": "SphereCollider", "isTrigger": True, "center": [0, 1, 0], "radius": 5},
            {"type": "TriggerManager", "tag": "Player", "onEnterEvent": [
                call("Car", "VehiclePlayerManager", "StopVehicle"), call(man, "EnemyManager", "OnHitEnemy"),
                show(man + "/Aura", False), show(path + "/Exorcism", True)]}]},
    ]


# ---------------------------------------------------------------- a level

HAIL = "Taxi! Over here!"
HAIL_HOOK = {"Hail": {"TriggerManager": {"onEnterEvent": [call(LM, "GameplaySceneManager", "ShowInstructionBanner",
                                                                HAIL)]}}}


def stops(row, kind):
    return [stop[1] for stop in row["route"] if stop[0] == kind]


def bays(n, row):
    """The level's pick-up and drop-off bays: the city's own where it has one at the place, else the level's."""
    path = "%s/Level%d" % (STORY_PATH, n)
    pick, drop = stops(row, "pick")[0], stops(row, "drop")[0]
    return (SPOTS + PICK_UP[pick] if pick in PICK_UP else path + "/PickUpBay",
            SPOTS + DROP[drop] if drop in DROP else path + "/DropBay")


def own_bays(n, row):
    out = []
    for kind, prefab, name, table in (("pick", "world/PickUpSpot", "PickUpBay", PICK_UP),
                                      ("drop", "world/DropSpot", "DropBay", DROP)):
        place = stops(row, kind)[0]
        if place not in table:
            (x, z), yaw = bay_of(place)
            out.append(instance(prefab, name, active=False, position=(x, 0, z), rotation=(0, yaw, 0),
                                overrides=HAIL_HOOK if kind == "pick" else None))
    return out


def keypad_bay(row, i):
    """The frame the keypad of stop i is laid out in: its pick-up's bay moved along the kerb so that the
    keypad's plate stands by the middle of the landmark's face and the gate beside it, on any landmark."""
    place = next(stop[1] for stop in row["route"][i:] if stop[0] == "pick")
    (x, z), yaw = bay_of(place)
    cx, cz = L.block_centre(*L.PLACE[place]["block"])
    along, ahead = (x - cx, 1 if yaw == 90 else -1) if yaw in (90, 270) else (z - cz, 1 if yaw == 0 else -1)
    plate_f = (PLATE_ALONG - along) * ahead
    return world(((x, z), yaw), 0, plate_f - PLATE_F), yaw


def next_bay(row, i):
    """The place of the first pick-up at or after stop i: a keypad or a possessed man stands by its bay."""
    return bay_of(next(stop[1] for stop in row["route"][i:] if stop[0] == "pick"))


def shot(n, row):
    """The intro's fly-over: the row's own, or one that swoops down behind the first stop."""
    path = "%s/Level%d" % (STORY_PATH, n)
    kind = row["route"][0][0]
    pick_bay = bays(n, row)[0]
    look = {"pick": pick_bay + "/Passenger", "parcel": path + "/Parcel1", "keypad": path + "/Gate",
            "possessed": path + "/Possessed"}[kind]
    if "shot" in row:
        return row["shot"] + (look,)
    if kind == "parcel":
        x, z = row["route"][0][1]
        return (x + 8, 8, z + 11), (x + 4, 3, z + 5), look
    bay = keypad_bay(row, 0) if kind == "keypad" else next_bay(row, 0)
    f = POSSESSED_AT[1] if kind == "possessed" else GATE_F if kind == "keypad" else 0
    return tuple(at(bay, -6, 7, f - 16)), tuple(at(bay, -3, 2.4, f - 7)), look


def level_objects(n, row):
    path = "%s/Level%d" % (STORY_PATH, n)
    kinds = [stop[0] for stop in row["route"]]
    children = own_bays(n, row)
    if "parcel" in kinds:
        parcels = stops(row, "parcel")
        children.append(courier(path, len(parcels), row["reward"]))
        children += [parcel(path, i + 1, xz) for i, xz in enumerate(parcels)]
    if "keypad" in kinds:
        children += keypad(path, row["pin"], keypad_bay(row, kinds.index("keypad")))
    if "possessed" in kinds:
        children += possessed(path, next_bay(row, kinds.index("possessed")), kinds[0] == "possessed")
    children.append(dialogue("Dialogue", row["dialogue"], [show(path + "/Intro", True)]))
    if "exorcism" in row:
        children.append(dialogue("Exorcism", row["exorcism"], [
            call(path + "/Possessed", "EnemyManager", "OnDemonKilled"), NEXT]))
    start, end, look = shot(n, row)
    # A courier level's first parcel shows as its intro starts, for the shot to look at.
    first = [call(path + "/Courier", "LvLManager", "ActivateObj")] if "parcel" in kinds else []
    children.append(intro(path, start, end, look, first))
    return {"name": "Level%d" % n, "active": False, "components": [
        {"type": "RidePlan", "finishTrigger": bays(n, row)[1], "onPassengerAboard": [NEXT]}],
        "children": children}


def stop_points(row):
    """Where each stop sends the player, in order."""
    out = []
    for i, (kind, where, _) in enumerate(row["route"]):
        if kind in ("pick", "drop"):
            out.append(PLACE[where])
        elif kind == "parcel":
            out.append(where)
        elif kind == "keypad":
            out.append(world(keypad_bay(row, i), WALL + KEYPAD_WALK[0], KEYPAD_WALK[1]))
        else:
            out.append(world(next_bay(row, i), *POSSESSED_REACH))
    return out


def destinations(n, row):
    pick_bay, drop_bay = bays(n, row)
    path = "%s/Level%d" % (STORY_PATH, n)
    out = []
    for i, ((kind, _, _), text, point) in enumerate(zip(row["route"], stop_texts(row), stop_points(row))):
        events = [show(pick_bay, True)] if kind == "pick" else [show(drop_bay, True)] if kind == "drop" else []
        if kind == "possessed" and i > 0:
            events = [show(path + "/HitZone", True)]
        out.append(destination(text, point, events))
    return out


# ---------------------------------------------------------------- route lengths and time limits

# Where the taxi waits as a level opens.
CAR_START = (L.CAR_START[0], L.CAR_START[2])
CITY_SPEED = 8.0  # m/s: a fair average through the city's turns and junctions
# Seconds a stop costs beyond the driving: reading a line of dialogue; slowing into the bay, the door and the
# boarding at a pick-up; the same at a drop-off; stopping, getting out, walking to the keypad, the code and
# back at a keypad; slowing through a parcel and turning for the next; stopping and starting again at the
# possessed man (his lines are counted as dialogue).
LINE_SECONDS, INTRO_SECONDS, GET_IN_SECONDS = 3.0, 5.3, 5.0
STOP_SECONDS = {"pick": 10.0, "drop": 8.0, "parcel": 6.0, "keypad": 35.0, "possessed": 6.0}
# The share of spare time the limit leaves over the need: generous at first, tight by the last level.
FIRST_SLACK, LAST_SLACK = 1.8, 1.3


def on_road(p):
    """The road a point is on, as ("x", line) for a street or ("z", line) for an avenue."""
    x, z = p
    sx = min(ROAD_LINES, key=lambda v: abs(v - x))
    az = min(ROAD_LINES, key=lambda v: abs(v - z))
    return ("x", sx) if abs(sx - x) <= abs(az - z) else ("z", az)


def snap(p):
    """A point taken to the centre line of the road it is on."""
    axis, line = on_road(p)
    return (line, p[1]) if axis == "x" else (p[0], line)


def road_path(a, b):
    """The shortest way along the road grid's centre lines from a to b: the points it turns at, from a's place
    on its road to b's."""
    a, b = snap(a), snap(b)
    nodes = [a, b] + [(x, z) for x in ROAD_LINES for z in ROAD_LINES]

    def neighbours(p):
        for q in nodes:
            if q != p and (p[0] == q[0] and p[0] in ROAD_LINES or p[1] == q[1] and p[1] in ROAD_LINES):
                yield q, abs(p[0] - q[0]) + abs(p[1] - q[1])

    best, came, todo = {a: 0.0}, {}, [a]
    while todo:
        todo.sort(key=lambda p: best[p])
        p = todo.pop(0)
        for q, d in neighbours(p):
            if best[p] + d < best.get(q, math.inf):
                best[q], came[q] = best[p] + d, p
                todo.append(q)
    path = [b]
    while path[-1] != a:
        path.append(came[path[-1]])
    return path[::-1]


def road_distance(a, b):
    path = road_path(a, b)
    return sum(abs(p[0] - q[0]) + abs(p[1] - q[1]) for p, q in zip(path, path[1:]))


def route_length(row):
    points = [CAR_START] + stop_points(row)
    return sum(road_distance(p, q) for p, q in zip(points, points[1:]))


def need_seconds(row):
    """The time the level takes at city speed with no mistakes."""
    lines = len(row["dialogue"]) + len(row.get("exorcism", []))
    stops_time = sum(STOP_SECONDS[kind] for kind, _, _ in row["route"])
    return LINE_SECONDS * lines + INTRO_SECONDS + GET_IN_SECONDS + stops_time + route_length(row) / CITY_SPEED


def time_limit(n, row):
    """The row's own limit, or the need with a share of spare time that shrinks down the campaign; rounded up
    to ten seconds."""
    if "time" in row:
        return row["time"]
    slack = FIRST_SLACK + (LAST_SLACK - FIRST_SLACK) * (n - 1) / (len(STORY) - 1)
    return int(math.ceil(need_seconds(row) * slack / 10) * 10)


def level_entry(n, row):
    path = "%s/Level%d" % (STORY_PATH, n)
    start = [show(path, True), show("Player/WalkPath", True)]
    if "parcel" in [stop[0] for stop in row["route"]]:
        start.append(call(path + "/Courier", "LvLManager", "SetFreeModeSet", courier_set(n)))
    start += [show(path + "/Dialogue", True), NEXT]
    done = [call(LM, "GameplaySceneManager", "SetTutorialPassed")] if row.get("tutorial") else []
    return {"levelPrefab": path, "completionTime": time_limit(n, row), "reward": row["reward"],
            "onLevelStart": start, "onLevelComplete": done, "destinations": destinations(n, row)}


# ---------------------------------------------------------------- the open world

# Each fare set: (pick-up places, drop places, welcome line, time, reward, the first destination, and the
# fare: a base and a rate a metre of the way between the bays along the road grid).
FARE_BASE = 50
OPEN_WORLD = [
    (["Mid Avenue", "Library", "Tower", "Offices", "Cinema", "Station", "Museum", "School"],
     ["Hotel", "Park", "Apartments", "Shops", "Market", "Town Hall", "University", "Harbour"],
     "Free roam: cruise the city. Fares wait at the yellow bays; each pays by the distance.", 180, 120,
     "Mid Avenue", 0.5),
    (["East Street", "Apartments", "Shops", "Hotel", "Hospital", "Police Station", "Fire Station", "Stadium"],
     ["Library", "Tower", "Offices", "Mid Avenue", "Docks", "Lighthouse", "Cinema", "Museum"],
     "Free roam: the east side is busy tonight.", 200, 160, "East Street", 0.6),
    (["South Avenue", "Park", "Offices", "Tower", "Lighthouse", "Docks", "Harbour", "Market"],
     ["Hotel", "Apartments", "Library", "East Street", "Stadium", "University", "School", "Hospital"],
     "Free roam: long rides across town pay best.", 220, 200, "South Avenue", 0.7),
]


def open_world():
    return {"name": "OpenWorld", "active": False, "children": [
        {"name": "Level%d" % (n + 1), "active": False, "components": [{
            "type": "OpenWorldRides", "locationManager": LM, "levelManager": LM, "destinationManager": "Car",
            "pickUpPlaces": picks, "dropPlaces": drops, "welcomeText": welcome, "fareBase": FARE_BASE,
            "farePerMetre": per_metre}]}
        for n, (picks, drops, welcome, _, _, _, per_metre) in enumerate(OPEN_WORLD)]}


def open_world_entry(n, fares):
    _, _, _, time, reward, first, _ = fares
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
# The pieces of the HUD that give way to a cutscene's bars (HOW TO PLAY is not one: the level waits under it).
HUD = ["GameplayPanel/SkipButton", "GameplayPanel/TargetDistance", "Timer", "InstructionBanner", "InstructionPanel"]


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


def check():
    """Every level can be passed in its time: a limit written in a row must leave the need at city speed, or a
    longer route (a moved place, a larger city) would make the level impossible in the time trail."""
    for n, row in enumerate(STORY, 1):
        assert time_limit(n, row) >= need_seconds(row), "level %d: %d s is less than the %.0f s it needs" % (
            n, time_limit(n, row), need_seconds(row))
        assert stops(row, "pick") and stops(row, "drop"), "level %d: a ride needs a pick-up and a drop-off" % n
        for kind, where, _ in row["route"]:
            if kind in ("pick", "drop"):
                assert where in PLACE, "level %d: no place named %r" % (n, where)
        for who, _ in row["dialogue"] + row.get("exorcism", []):
            assert who in PERSONS, "level %d: nobody called %r speaks" % (n, who)
            assert who in PORTRAITS, "level %d: %s has no portrait in scripts/make_portraits.py" % (n, who)


def check_open_world():
    """Every fare set names the city's places, and between them the sets reach every place."""
    named = set()
    for picks, drops, *_ in OPEN_WORLD:
        for place in picks + drops:
            assert place in PLACE, "open world: no place named %r" % place
        named.update(picks + drops)
    assert named == set(PLACE), "open world: no fare reaches " + ", ".join(sorted(set(PLACE) - named))


def prefab():
    story = {"name": "StoryMode", "active": False,
             "children": [level_objects(n + 1, row) for n, row in enumerate(STORY)]}
    places = {"name": "Places", "children": [
        {"name": key, "active": False, "position": [x, 0, z], "rotation": [0, yaw, 0]}
        for _, key, (x, z), yaw in PLACES]}
    return {"name": LM, "components": [level_manager(), scene_manager(), location_manager()],
            "children": [marker(), story, open_world(), places]}


def main():
    check()
    check_open_world()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "content")
    for relative, doc in (("prefabs/level/LevelManagers.json", prefab()),
                          ("objectives/CourierRun.json", objective_sets())):
        out = os.path.join(root, relative)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
