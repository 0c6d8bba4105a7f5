#!/usr/bin/env python3
"""Records the first level's drive of tests/scenarios/sound_street.txt with the ride autopilot of
record_rides.py, in the scenario's own world (its seed, the horn and the pause before the drive), so that the
drive reaches the bays; the scenario's header, its sound checks and the level played again after it are kept
as they are. Run it after scripts/record_rides.py re-records ride_first_fare.

    scripts/record_sound_street.py [BUILD_DIR]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import record_rides as R  # noqa: E402

SCENARIO = os.path.join(R.ROOT, "tests", "scenarios", "sound_street.txt")

class SeededGame(R.Game):
    def __init__(self, program, data_dir, header):
        self.p = subprocess.Popen(["stdbuf", "-oL", program, "--headless", "--seed", "7", "--scenario", "/dev/stdin",
                                   "--data-dir", data_dir], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = list(header)
        self.do("ads fill all off")

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(R.ROOT, "build")
old = open(SCENARIO).read().split("\n")
header = old[:next(i for i, l in enumerate(old) if not l.startswith("#"))]
tail = old[old.index('print pref "story mode_unlockedLevelNo"') + 1:]
horn_at = old.index("key h") - 1
horn = old[horn_at:next(i for i in range(horn_at, len(old)) if old[i].startswith("drive"))]
with tempfile.TemporaryDirectory() as data:
    g = SeededGame(os.path.join(build, "droppoint"), data, header)
    R.start(g, "story mode", 0)
    R.talk(g, 5)
    g.check("print route")
    g.check("print tag City/ParkingSpots/SpotMidAvenue")
    # get_in, with the footsteps heard on the way
    car = g.vec("print position Car")
    R.walk(g, car[0], car[2], until=R.shown("ControlsCanvas/CharacterControls/GetInCarButton"))
    g.check("print active ControlsCanvas/CharacterControls/GetInCarButton")
    g.do("click ControlsCanvas/CharacterControls/GetInCarButton")
    g.do("frames 2")
    for l in horn:
        if l.startswith("print"):
            g.do(l)
            g.do("print scene", False)
            while g.p.stdout.readline().rstrip("\n") != "= gameplay":
                pass
        else:
            g.do(l)
    heading = R.to_bay(g, "Mid Avenue", R.START_HEADING)
    R.door(g)
    R.to_bay(g, "Hotel", heading)
    R.door(g)
    R.passed(g)
    g.close()
# The sound checks go where they were: on the way to the car, as Rosa boards and leaves, at the hard brake
# after her bay (a step into it, the tyres heard) and on the pass panel.
body = g.lines[len(header):]
res = []; walks = 0; runs = 0; brake = -2
for i, l in enumerate(body):
    res.append(l)
    if l == "frames 6" and body[i - 1].startswith("walk -0.00"):
        walks += 1
        if walks == 2: res.append("print audio")
    if l == "run 4.3":
        runs += 1; res.append("print audio")
    if runs == 1 and brake == -2 and l.startswith("drive -1.0"):
        brake = 1
    elif brake == 1 and l.startswith("frames"):
        res.append("print audio")
        brake = -1
    if l == "print active Canvas/GameplayPanels/PassPanel": res.append("print audio")
if walks < 2 or (runs, brake) != (2, -1):
    sys.exit("the drive did not go as the sound checks expect: %s" % ((walks, runs, brake),))
open(SCENARIO, "w").write("\n".join(header + res + tail))
