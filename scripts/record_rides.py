#!/usr/bin/env python3
"""Records the ride scenarios: plays each story level and the open world headless through the scenario
runner, walking and driving with a simple autopilot, and writes what it did to tests/scenarios/ride_*.txt
with the transcript beside it (ride_*.expected).

The autopilot reads positions between steps; the prints it uses to steer are not written to the scenario,
so a scenario replays the very same inputs. Run it again whenever the car, the city or the levels change.

    scripts/record_rides.py [BUILD_DIR] [RIDE ...]
"""
import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as levels  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
PANELS = "Canvas/GameplayPanels/"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import city_layout as L  # noqa: E402


class Game:
    """The program reading a scenario from a pipe; every recorded line goes to the scenario file too."""

    def __init__(self, program, data_dir, header):
        self.p = subprocess.Popen(["stdbuf", "-oL", program, "--headless", "--scenario", "/dev/stdin",
                                   "--data-dir", data_dir], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = ["# " + h for h in header]
        self.note("Without advertisements: the test ad network fills nothing (the ads_ scenarios show them).")
        self.do("ads fill all off")

    def do(self, line, record=True):
        if record:
            self.lines.append(line)
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, line, record=False):
        self.do(line, record)
        self.do("print scene", False)  # a marker: the answer before it is ours
        answers = []
        while len(answers) < 2:
            out = self.p.stdout.readline()
            if not out:
                raise RuntimeError("the game stopped: " + self.p.stderr.read())
            if out.startswith("= "):
                answers.append(out[2:].rstrip("\n"))
        return answers[0]

    def check(self, line):
        return self.ask(line, record=True)

    def vec(self, line):
        return [float(v) for v in self.ask(line).split()]

    def note(self, text):
        self.lines.append("# " + text)

    def close(self):
        self.p.stdin.close()
        self.p.stdout.read()
        self.p.wait()


def shown(path):
    return lambda g: g.ask("print active " + path) == "true"


def angle_to(heading, d):
    a = math.atan2(d[0], d[1]) - math.atan2(heading[0], heading[1])
    return (a + math.pi) % (2 * math.pi) - math.pi


def traffic_allows(g, pos, heading):
    """The speed the ambient cars ahead leave: a driver keeps behind them and stops short of one across
    the road, as a player would."""
    answer = g.ask("print traffic")
    allowed = 99.0
    for car in answer.split(", ")[1:]:
        _, x, z, _ = car.split()
        dx, dz = float(x) - pos[0], float(z) - pos[2]
        ahead = dx * heading[0] + dz * heading[1]
        side = abs(dx * heading[1] - dz * heading[0])
        if 0 < ahead < 16 and side < 2.6:
            allowed = min(allowed, max(0.0, (ahead - 6.5) * 0.9))
    return allowed


# ---------------------------------------------------------------- the way through the city

def heading_of(lane):
    (sx, sz), (ex, ez) = lane["points"][0], lane["points"][-1]
    return ((ex > sx) - (ex < sx), (ez > sz) - (ez < sz))


def lane_under(x, z, heading):
    """The stretch of road (either lane) holding (x, z) going the way of heading, nearest first."""
    best, best_d = None, None
    for lane in L.LANES:
        if heading_of(lane) != heading:
            continue
        (sx, sz), (ex, ez) = lane["points"][0], lane["points"][-1]
        if heading[1] == 0:
            off, along, lo, hi = abs(z - sz), x, min(sx, ex), max(sx, ex)
        else:
            off, along, lo, hi = abs(x - sx), z, min(sz, ez), max(sz, ez)
        if off <= L.HALF_ROAD and lo - L.HALF_ROAD <= along <= hi + L.HALF_ROAD and (best_d is None or off < best_d):
            best, best_d = lane, off
    if best is None:
        raise RuntimeError("no road at %.1f %.1f heading %s" % (x, z, heading))
    return best


def plan(start, heading, target, target_heading):
    """Waypoints along the kerb lanes from start (heading one of the four ways) to target, the
    shortest way over the road graph with no U-turns."""
    import heapq
    first = lane_under(start[0], start[1], heading)
    last = lane_under(target[0], target[1], target_heading)
    # The kerb lane, where the bays are: the ambient traffic keeps to the inner one.
    inner = {(ln["from"], ln["to"]): ln for ln in L.LANES if ln["lane"] == 1}
    first, last = inner[(first["from"], first["to"])], inner[(last["from"], last["to"])]

    def ahead(a, b, h):  # b lies ahead of a going h
        return (b[0] - a[0]) * h[0] + (b[1] - a[1]) * h[1] > 0

    if first is last and ahead(start, target, heading):
        return [target]
    length = L.ROAD_SPACING
    queue, seen = [(0, first["id"], (first["id"],))], set()
    while queue:
        cost, key, ids = heapq.heappop(queue)
        if key in seen and key != first["id"]:
            continue
        seen.add(key)
        lane = L.LANES[key]
        if lane is last and len(ids) > 1:
            break
        for nxt in inner.values():
            if nxt["from"] == lane["to"] and nxt["to"] != lane["from"]:
                heapq.heappush(queue, (cost + length, nxt["id"], ids + (nxt["id"],)))
    else:
        raise RuntimeError("no way to %s" % (target,))
    path = [L.LANES[k] for k in ids]
    points = [path[0]["points"][-1]]
    for lane in path[1:-1]:
        points += [lane["points"][0], lane["points"][-1]]
    points.append(path[-1]["points"][0])
    return [(round(x, 1), round(z, 1)) for x, z in points] + [target]


def yaw_heading(yaw):
    return {0: (0, 1), 90: (1, 0), 180: (0, -1), 270: (-1, 0)}[yaw]


def bay(name):
    p = L.PLACE[name]
    return p["kerb"], yaw_heading(p["yaw"])


def to(g, target, target_heading, heading, until=None):
    """The car along the roads to a point of a lane going target_heading, from its lane going heading; parks
    in the bay there unless until says when it has arrived. Returns the way it then faces."""
    car = g.vec("print position Car")
    way = plan((car[0], car[2]), heading, target, target_heading)
    if until:
        drive(g, way, heading, until)
    else:
        park(g, way, heading)
    return target_heading


def to_bay(g, name, heading):
    return to(g, *bay(name), heading)


START_HEADING = yaw_heading(L.CAR_YAW)


def drive(g, waypoints, heading, until, cruise=11.0, step=8, max_steps=1500):
    """Steers through waypoints (x, z) at about `cruise` m/s, slower into turns, until `until` holds."""
    last = g.vec("print position Car")
    i, sent, dt = 0, None, step / 60.0
    for _ in range(max_steps):
        pos = g.vec("print position Car")
        move = (pos[0] - last[0], pos[2] - last[2])
        speed = math.hypot(*move) / dt
        if math.hypot(*move) > 0.05:
            heading = (move[0] / math.hypot(*move), move[1] / math.hypot(*move))
        last = pos
        d = (waypoints[i][0] - pos[0], waypoints[i][1] - pos[2])
        dist = math.hypot(*d)
        if dist < 3 and i < len(waypoints) - 1:
            i += 1
            continue
        if until(g):
            return heading
        a = angle_to(heading, d)
        want = cruise
        if i < len(waypoints) - 1:
            nxt = (waypoints[i + 1][0] - waypoints[i][0], waypoints[i + 1][1] - waypoints[i][1])
            if abs(angle_to(d, nxt)) > 0.5 and dist < 18:
                want = 5.0
        else:
            want = min(want, max(3.0, dist * 0.6))
        if abs(a) > 0.6:
            want = min(want, 4.0)
        want = min(want, traffic_allows(g, pos, heading))
        t = max(-1.0, min(1.0, 0.25 * (want - speed)))
        if t < 0 and speed < 1:
            t = 0
        command = "drive %s %s" % (round(t, 2), round(max(-1, min(1, a * 1.8)), 2))
        if command != sent:
            g.do(command)
            sent = command
        g.do("frames %d" % step)
    raise RuntimeError("the autopilot did not arrive near %s: the car is at %s, on its way to %s" %
                       (waypoints[-1], g.vec("print position Car"), waypoints[i]))


def walk(g, x, z, until=None, max_steps=300):
    for _ in range(max_steps):
        p = g.vec("print position Players/Player")
        d = (x - p[0], z - p[2])
        dist = math.hypot(*d)
        if dist < 0.5 or (until and until(g)):
            break
        yaw = math.radians(float(g.ask("print field CharacterCamera CharacterCameraRig yaw")))
        ux, uz = d[0] / dist, d[1] / dist
        pace = 1.0 if dist > 2 else 0.5
        g.do("walk %.2f %.2f" % (pace * (ux * math.cos(yaw) - uz * math.sin(yaw)),
                                 pace * (ux * math.sin(yaw) + uz * math.cos(yaw))))
        g.do("frames 6")
    g.do("walk 0 0")


def start(g, mode, level):
    for line in ["run 2.5", "click Canvas/PrivacyPanel/Window/AcceptButton", "run 7",
                 'set GameDataManager GameDataManager gameData.selectedMode "%s"' % mode,
                 "set GameDataManager GameDataManager gameData.currentLevelIndex %d" % level,
                 "load gameplay", "run 6.5"]:
        g.do(line)
    how_to_play(g)


def how_to_play(g):
    """A fresh record's first ride opens under HOW TO PLAY: LET'S DRIVE, as a player would."""
    if shown(PANELS + "TutorialPanel")(g):
        g.note("The first ride opens under HOW TO PLAY: LET'S DRIVE starts it.")
        g.do("click %sTutorialPanel/Window/PlayButton" % PANELS)


def talk(g, lines):
    g.check("print text %sDialoguePanel/Name" % PANELS)
    for _ in range(lines):
        g.do("run 2.4")
        g.do("click %sDialoguePanel/NextButton" % PANELS)
    g.check("print active %sDialoguePanel" % PANELS)


def get_in(g):
    car = g.vec("print position Car")
    walk(g, car[0], car[2], until=shown("ControlsCanvas/CharacterControls/GetInCarButton"))
    g.check("print active ControlsCanvas/CharacterControls/GetInCarButton")
    g.do("click ControlsCanvas/CharacterControls/GetInCarButton")
    g.do("frames 2")


def park(g, waypoints, heading):
    heading = drive(g, waypoints, heading, until=shown(PANELS + "DoorButton"))
    g.check("print active %sDoorButton" % PANELS)
    g.check("print field Car Rigidbody linearDamping")
    g.check("print field Car CarController engineRunning")
    g.do("frames 40")
    return heading


def door(g):
    g.do("click %sDoorButton" % PANELS)
    g.check("print active Canvas/BusyPanel")
    g.check("print route")
    g.do("run 4.3")
    g.check("print field Car VehiclePlayerManager rideStatus")
    g.check("print route")


def passed(g):
    g.do("run 2.1")
    g.check("print active %sPassPanel" % PANELS)
    g.check("print pref totalCash")
    g.check('print pref "story mode_unlockedLevelNo"')


# ---------------------------------------------------------------- the rides

def first_fare(g):
    start(g, "story mode", 0)
    talk(g, 5)
    g.check("print route")
    g.check("print tag City/ParkingSpots/SpotMidAvenue")
    get_in(g)
    heading = to_bay(g, "Mid Avenue", START_HEADING)
    door(g)
    to_bay(g, "Hotel", heading)
    door(g)
    passed(g)


def first_fare_early(g):
    start(g, "story mode", 0)
    g.check("print text %sDialoguePanel/Name" % PANELS)
    get_in(g)
    heading = to_bay(g, "Mid Avenue", START_HEADING)
    # The dialogue covers the door: done with, the door at once; the intro falls due during the boarding.
    g.do("click %sDialoguePanel/SkipButton" % PANELS)
    door(g)
    g.check("print active LevelManagers/StoryMode/Level1/Intro/Shot")
    g.do("run 5.2")
    g.check("print active LevelManagers/StoryMode/Level1/Intro/Shot")
    to_bay(g, "Hotel", heading)
    door(g)
    passed(g)


def the_regular(g):
    start(g, "story mode", 1)
    talk(g, 4)
    get_in(g)
    heading = to_bay(g, "East Street", START_HEADING)
    door(g)
    to_bay(g, "Library", heading)
    door(g)
    passed(g)


def route_to(place):
    x, z = L.PLACE[place]["kerb"]
    return "%g 0 %g" % (x, z)


# The courier's parcels lie across three roads south of Mid Avenue; the car takes each in its inner lane.
PARCELS = [((-1.5, -36.0), (0, -1)), ((-36.0, -70.5), (-1, 0)), ((-70.5, -36.0), (0, 1))]


def courier_run(g):
    courier = "LevelManagers/StoryMode/Level3/Courier LvLManager"
    start(g, "story mode", 2)
    talk(g, 5)
    g.do("run 3")
    g.check("print field %s ActiveObjectiveId" % courier)
    get_in(g)
    heading = START_HEADING
    for n, (at, way) in enumerate(PARCELS[:2]):
        heading = to(g, at, way, heading,
                     until=lambda g, n=n: g.ask("print field %s ActiveObjectiveId" % courier) != str(n))
        g.check("print field %s ActiveObjectiveId" % courier)
        g.check("print route")
    heading = to(g, *PARCELS[2], heading, until=lambda g: g.ask("print route") == route_to("Park"))
    g.check("print route")
    g.check("print active City/ParkingSpots/SpotPark")
    heading = to_bay(g, "Park", heading)
    door(g)
    to_bay(g, "Offices", heading)
    door(g)
    passed(g)


KEYS = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["x", "0", None]]


def key_pixel(key):
    """Where a gate key shows through the keypad view, on the 1920x1080 screen."""
    row = next(r for r in KEYS if key in r)
    y, z = 1.4 + 0.225 - 0.15 * KEYS.index(row), -16.0 + 0.16 - 0.16 * row.index(key)
    per_metre = 540 / ((-32.055 + 32.85) * math.tan(math.radians(25)))
    return 960 - (z + 16.0) * per_metre, 540 + (y - 1.4) * per_metre


def locked_out(g):
    start(g, "story mode", 3)
    talk(g, 5)
    # Across Centre Street and Mid Avenue to the Tower's gate keypad.
    keypad = L.PLACE["Tower"]["kerb"][0] - 5.1, L.PLACE["Tower"]["kerb"][1] + 6.6
    for x, z in [(3, -9), (-3, 14), (-3, keypad[1]), keypad]:
        walk(g, x, z)
    g.do("frames 10")
    g.check("print active LevelManagers/StoryMode/Level4/KeypadView")
    for keys in ["0428", "x", "0427"]:
        for key in keys:
            g.do("touch %.0f %.0f" % key_pixel(key))
            g.do("frames 3")
            g.check("print text %sKeypadPanel/Entry" % PANELS)
    g.check("print active LevelManagers/StoryMode/Level4/Gate")
    g.check("print route")
    g.do("run 1")
    for x, z in [(-3, keypad[1]), (-3, 14), (3, -9)]:
        walk(g, x, z)
    get_in(g)
    heading = to_bay(g, "Tower", START_HEADING)
    door(g)
    to_bay(g, "Apartments", heading)
    door(g)
    passed(g)


def lena_to_the_park(g):
    # Stopped by the man just past Lena's bay: back to it, then on to the Park.
    park(g, [L.PLACE["South Avenue"]["kerb"]], (-1, 0))
    door(g)
    to_bay(g, "Park", (-1, 0))
    door(g)
    passed(g)


# The possessed man waits on the pavement a little past Lena's bay on South Avenue.
MAN = (L.PLACE["South Avenue"]["kerb"][0] - 10, L.PLACE["South Avenue"]["kerb"][1])


def possessed(g):
    man = "LevelManagers/StoryMode/Level5/Possessed"
    start(g, "story mode", 4)
    talk(g, 5)
    g.do("run 6")
    g.check("print field %s EnemyManager enemyState" % man)
    get_in(g)
    to(g, MAN, (-1, 0), START_HEADING, until=shown(PANELS + "DialoguePanel"))
    g.do("drive 0 0")
    g.do("frames 30")
    g.check("print field %s EnemyManager enemyState" % man)
    g.check("print field %s Animator controller" % man)
    talk(g, 6)
    g.do("run 2.5")
    g.check("print field %s EnemyManager enemyState" % man)
    g.check("print active %s/GoodManHips" % man)
    g.check("print route")
    lena_to_the_park(g)


def possessed_early(g):
    man = "LevelManagers/StoryMode/Level5/Possessed"
    start(g, "story mode", 4)
    g.check("print text %sDialoguePanel/Name" % PANELS)
    get_in(g)
    to(g, MAN, (-1, 0), START_HEADING,
       until=lambda g: g.ask("print field %s EnemyManager enemyState" % man) == "1")
    g.do("drive 0 0")
    g.do("frames 30")
    g.check("print field %s EnemyManager enemyState" % man)
    # The exorcism waits for the dispatcher to finish.
    g.check("print field LevelManagers/StoryMode/Level5/Exorcism DialogueManager isDialogueActive")
    talk(g, 5)
    g.do("frames 1")
    talk(g, 6)
    g.do("run 2.5")
    g.check("print field %s EnemyManager enemyState" % man)
    g.check("print route")
    g.check("print active City/ParkingSpots/SpotSouthAvenue")
    lena_to_the_park(g)


def open_world(g):
    rides = "LevelManagers/OpenWorld/Level1 OpenWorldRides"
    start(g, "open world mode", 0)
    g.check("print field %s currentPickUp" % rides)
    g.check("print route")
    get_in(g)
    heading = to_bay(g, "Mid Avenue", START_HEADING)
    door(g)
    to_bay(g, "Hotel", heading)
    g.do("click %sDoorButton" % PANELS)
    g.do("run 4.3")
    g.check("print pref totalCash")
    g.check("print active %sPassPanel" % PANELS)
    g.check("print field LevelManagers LevelManager currentLevelIndex")
    g.check("print field %s currentPickUp" % rides)
    g.check("print route")
    g.check("print field LevelManagers GameplaySceneManager check_countDown")


# ---------------------------------------------------------------- any story level, from its row

LANE = 1.5  # the autopilot keeps this far right of a road's centre line


def lane_route(start, goal, heading):
    """Waypoints from start to goal along the road grid, in the right-hand lane, turning at the lanes'
    crossings; the last is the goal itself. A way that starts behind the car goes on to the junction ahead
    and round the block instead: the roads are too narrow to turn in."""
    points = _dedupe(levels.road_path(start, goal))
    if len(points) > 1:
        d = _unit(points[0], points[1])
        if d[0] * heading[0] + d[1] * heading[1] < -0.5:
            points = _round_the_block(points[0], (-d[0], -d[1]), goal) or points
    out = []
    for p, q, r in zip(points, points[1:], points[2:]):
        d1 = _unit(p, q)
        d2 = _unit(q, r)
        if d1 == d2:
            continue
        if d1 == (-d2[0], -d2[1]):
            out.append(q)
            continue
        out.append((q[0] + LANE * (d1[1] + d2[1]), q[1] - LANE * (d1[0] + d2[0])))
    return out + [tuple(goal)]


def _dedupe(path):
    return [p for i, p in enumerate(path) if i == 0 or p != path[i - 1]]


def _round_the_block(at, ahead, goal):
    """From a point on a road, on to the next junction the way the car faces, a turn there, and the shortest
    way from the crossing road's next junction that does not come straight back."""
    lines = levels.ROAD_LINES
    axis = 0 if ahead[0] else 1
    beyond = [v for v in lines if (v - at[axis]) * ahead[axis] > 0.5]
    if not beyond:
        return None
    junction = list(at)
    junction[axis] = min(beyond, key=lambda v: abs(v - at[axis]))
    junction = tuple(junction)
    best = None
    other = 1 - axis
    for step in (-1, 1):
        k = lines.index(junction[other]) + step
        if not 0 <= k < len(lines):
            continue
        turn = list(junction)
        turn[other] = lines[k]
        rest = _dedupe(levels.road_path(tuple(turn), goal))
        if len(rest) > 1 and rest[1] == junction:
            continue
        length = levels.road_distance(tuple(turn), goal)
        if best is None or length < best[0]:
            best = (length, [at, junction] + rest)
    return best[1] if best else None


def _unit(p, q):
    dx, dz = q[0] - p[0], q[1] - p[1]
    return ((dx > 0) - (dx < 0), (dz > 0) - (dz < 0))


def car_at(g):
    p = g.vec("print position Car")
    return p[0], p[2]


def facing(g):
    """The way the car's nose points, from its front and rear wheels (its motion says little once parked)."""
    front = [a + b for a, b in zip(g.vec("print position Car/Wheels/FrontLeft"),
                                   g.vec("print position Car/Wheels/FrontRight"))]
    rear = [a + b for a, b in zip(g.vec("print position Car/Wheels/RearLeft"),
                                  g.vec("print position Car/Wheels/RearRight"))]
    dx, dz = front[0] - rear[0], front[2] - rear[2]
    length = math.hypot(dx, dz) or 1
    return dx / length, dz / length


def destination_changed(g, was):
    return g.ask("print field LevelManagers LevelManager currentDestinationIndex") != was


def stop_car(g):
    g.do("drive -1 0")
    g.do("frames 40")
    g.do("drive 0 0")
    g.do("frames 10")


def back_into(g, bay, heading):
    """Reverses straight back along the lane while the bay lies just behind the car (a possessed man stops the
    taxi a few metres past his bay): turning in the road would put it on the kerb."""
    reversed_ = False
    for _ in range(80):
        x, z = car_at(g)
        behind = -((bay[0] - x) * heading[0] + (bay[1] - z) * heading[1])
        if behind < 0.5 or behind > 15 or g.ask("print field Car CarController engineRunning") != "true":
            break
        g.do("drive -0.4 0")
        g.do("frames 6")
        reversed_ = True
    if reversed_:
        g.do("drive 0 0")
        g.do("frames 20")


def enter_pin(g, pin):
    for key in "%04d" % pin:
        g.do("touch %.0f %.0f" % key_pixel(key))
        g.do("frames 3")
    g.check("print text %sKeypadPanel/Entry" % PANELS)


def story_level(n):
    """Plays story level n (from 1) in the time trail as its row in scripts/make_levels.py lays it out."""
    row = levels.STORY[n - 1]

    def play(g):
        g.do('set GameDataManager GameDataManager gameData.selectedChallenge "time trail"')
        start(g, "story mode", n - 1)
        g.check("print field LevelManagers GameplaySceneManager currentTime")
        talk(g, len(row["dialogue"]))
        g.do("run 6")
        get_in(g)
        heading = (1, 0)
        points = levels.stop_points(row)
        for i, ((kind, where, _), point) in enumerate(zip(row["route"], points)):
            was = g.ask("print field LevelManagers LevelManager currentDestinationIndex")
            heading = facing(g)
            if kind == "parcel":
                heading = drive(g, lane_route(car_at(g), point, heading), heading, lambda g: destination_changed(g, was))
                g.check("print route")
            elif kind == "possessed":
                heading = drive(g, lane_route(car_at(g), point, heading), heading, shown(PANELS + "DialoguePanel"))
                g.do("drive 0 0")
                g.do("frames 30")
                talk(g, len(row["exorcism"]))
                g.do("run 2.5")
                g.check("print route")
                back_into(g, points[i + 1], heading)
            elif kind == "keypad":
                bay = levels.keypad_bay(row, i)
                kerb = levels.world(bay, 0, levels.KEYPAD_WALK[1])
                heading = drive(g, lane_route(car_at(g), kerb, heading), heading,
                                lambda g: math.dist(car_at(g), kerb) < 4)
                stop_car(g)
                g.do("click ControlsCanvas/CarControls/GetOutCarButton")
                g.do("run 2")
                walk(g, *point)
                walk(g, *levels.world(bay, levels.WALL - 1.4, levels.KEYPAD_WALK[1]))
                g.do("frames 10")
                g.check("print active LevelManagers/StoryMode/Level%d/KeypadView" % n)
                enter_pin(g, row["pin"])
                g.check("print route")
                g.do("run 1")
                get_in(g)
            else:
                heading = park(g, lane_route(car_at(g), point, heading), heading)
                door(g)
        g.check("print field LevelManagers GameplaySceneManager currentTime")
        passed(g)

    return play


RIDES = {
    "ride_first_fare": (first_fare, "Story level 1, driven: the hero walks to the taxi (its door relay shows GET IN),",
                        "drives into the bay on Mid Avenue, picks Rosa up and drops her at the Hotel: the level passes."),
    "ride_first_fare_early": (first_fare_early, "Story level 1, parked in Rosa's bay while the dispatcher is still talking: the door",
                              "once she is done, and the intro fly-over that falls due meanwhile waits for Rosa to board."),
    "ride_the_regular": (the_regular, "Story level 2, driven: Professor Okafor from East Street to the Library."),
    "ride_courier_run": (courier_run, "Story level 3, driven: three parcels on wave objectives, then Mr. Vance from",
                         "the Park to the Offices."),
    "ride_locked_out": (locked_out, "Story level 4: a wrong code, x, then 0427 on the gate keypad (leading zero),",
                        "and Mr. Kim driven from the Tower to the Apartments."),
    "ride_possessed": (possessed, "Story level 5, driven: the possessed man is hit (sad), talked free (good), and",
                       "Lena driven from South Avenue to the Park."),
    "ride_possessed_early": (possessed_early, "Story level 5, driven straight to the possessed man while the dispatcher is still talking:",
                             "the exorcism waits for her last line, then plays, and Lena's bay appears; the level passes."),
    "ride_story_08": (story_level(8), "Story level 8 in the time trail, driven: the Library's gate keypad (1958) by its bay on",
                      "Mid Avenue, then Professor Okafor from the Library to the Hotel, inside the limit."),
    "ride_story_15": (story_level(15), "Story level 15, the last, in the time trail, driven: five parcels, Gus talked free on",
                      "South Avenue, and Mayor Duarte from there to the Hotel, inside the limit."),
    "ride_open_world": (open_world, "Open world, driven: a fare from Mid Avenue to the Hotel pays into totalCash, and",
                        "the level starts again with the next ride from the Library."),
}


def record(program, name):
    play, *header = RIDES[name]
    header = header + ["Recorded by scripts/record_rides.py: re-record when the car, the city or the levels change."]
    with tempfile.TemporaryDirectory() as data:
        g = Game(program, data, header)
        play(g)
        g.close()
    scenario = os.path.join(ROOT, "tests", "scenarios", name + ".txt")
    with open(scenario, "w") as f:
        f.write("\n".join(g.lines) + "\n")
    # The transcript as the tests run the scenario (and with their checks).
    subprocess.run([os.path.join(ROOT, "scripts", "update_transcripts.sh"), os.path.dirname(program), name],
                   check=True)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    names = sys.argv[2:] or list(RIDES)
    for name in names:
        record(os.path.join(build, "droppoint"), name)
        print("recorded", name)


if __name__ == "__main__":
    main()
