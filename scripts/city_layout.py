"""The city's layout as data: the road grid and its names, the districts of its blocks, every named place with
its landmark block and its kerb bay, and the lanes of the road graph the traffic drives. The scene generators
import it (make_gameplay_scene.py builds the city from it; the levels' places and the traffic read it), so a
change here moves every one of them together.

Coordinates are metres on the ground (x east, z north); a yaw of 0 faces north, 90 east. Traffic keeps to the
right: on an avenue the south side drives east, on a street the east side drives north.
"""

# ---------------------------------------------------------------- the road grid

ROAD_SPACING = 72
ROAD_LINES = [-216, -144, -72, 0, 72, 144, 216]  # x of the streets, z of the avenues; the outer ones ring it
ROAD_WIDTH = 12
LANE_WIDTH = 3
LANES_EACH_WAY = 2
HALF_ROAD = ROAD_WIDTH / 2
PAVEMENT = 3
BLOCK_SIZE = ROAD_SPACING - ROAD_WIDTH  # 60, kerb to kerb, pavement included
BLOCKS_EACH_WAY = len(ROAD_LINES) - 1
EXTENT = ROAD_LINES[-1] + HALF_ROAD  # the streets reach from -EXTENT to EXTENT on both axes

# Avenues run east-west (by z, south to north); streets run north-south (by x, west to east).
AVENUES = ["Harbour Avenue", "South Avenue", "Market Avenue", "Mid Avenue", "Crown Avenue", "Park Avenue",
           "North Avenue"]
STREETS = ["West Street", "Mill Street", "Elm Street", "Centre Street", "Bank Street", "East Street",
           "Hill Street"]


def block_centre(i, j):
    """The centre of block column i (west to east) and row j (south to north)."""
    return (ROAD_LINES[i] + ROAD_SPACING / 2, ROAD_LINES[j] + ROAD_SPACING / 2)


# ---------------------------------------------------------------- districts

DISTRICTS = {
    "harbour": "The Harbour",  # quays, warehouses, cranes and containers by the water to the south
    "shopping": "Market Quarter",  # shop fronts with awnings along Market Avenue
    "downtown": "Downtown",  # towers
    "civic": "Civic Quarter",  # the town hall, the museum, the hospital, the emergency services
    "residential": "Northwest",  # houses and apartment blocks
    "park": "City Park",  # two blocks of paths, trees and a pond
    "campus": "Uptown",  # the university and the stadium
}


def district(i, j):
    """The district of block (i, j)."""
    if j == 0:
        return "harbour"
    if 2 <= i <= 3 and 2 <= j <= 3:
        return "downtown"
    if 3 <= i <= 4 and j == 4:
        return "park"
    if i <= 2 and j >= 4 or i <= 1 and j == 3:
        return "residential"
    if i >= 4 and j <= 3:
        return "civic"
    if j >= 4:
        return "campus"
    return "shopping"


BLOCKS = [(i, j) for j in range(BLOCKS_EACH_WAY) for i in range(BLOCKS_EACH_WAY)]

# The sea begins past the quay south of Harbour Avenue; hills and trees close the other three sides.
QUAY_DEPTH = 24
SEA_Z = -EXTENT - QUAY_DEPTH

# ---------------------------------------------------------------- places

# Each place's landmark stands on a block; its bay is at the kerb of one face of that block ("N", "S", "E",
# "W"), `along` metres from the face's middle (west to east on an avenue, south to north on a street), well
# clear of the junctions at its ends. A place named after a road has its bay on that road.
# (name, block, face, along, district, landmark kind, sign colour)
PLACE_TABLE = [
    ("Hotel", (3, 3), "S", 8, "downtown", "hotel", [0.55, 0.12, 0.16, 1]),
    ("Tower", (2, 3), "E", -10, "downtown", "tower", [0.1, 0.25, 0.45, 1]),
    ("Offices", (3, 2), "W", 10, "downtown", "offices", [0.15, 0.35, 0.55, 1]),
    ("Cinema", (2, 2), "S", -6, "downtown", "cinema", [0.6, 0.05, 0.1, 1]),
    ("Mid Avenue", (3, 2), "N", 12, "downtown", None, None),
    ("Shops", (1, 1), "N", 0, "shopping", "shops", [0.85, 0.4, 0.1, 1]),
    ("Market", (0, 1), "N", 8, "shopping", "market", [0.2, 0.5, 0.2, 1]),
    ("Station", (3, 1), "E", 0, "shopping", "station", [0.1, 0.3, 0.6, 1]),
    ("South Avenue", (2, 1), "S", 6, "shopping", None, None),
    ("Harbour", (2, 0), "S", 0, "harbour", "harbour", [0.1, 0.3, 0.5, 1]),
    ("Lighthouse", (0, 0), "S", -8, "harbour", "lighthouse", [0.7, 0.1, 0.1, 1]),
    ("Docks", (4, 0), "N", 0, "harbour", "docks", [0.3, 0.3, 0.35, 1]),
    ("Museum", (4, 2), "W", 0, "civic", "museum", [0.45, 0.3, 0.15, 1]),
    ("Town Hall", (5, 2), "N", 0, "civic", "townhall", [0.2, 0.2, 0.4, 1]),
    ("Hospital", (5, 3), "W", 0, "civic", "hospital", [0.8, 0.1, 0.1, 1]),
    ("Fire Station", (4, 1), "S", 0, "civic", "firestation", [0.75, 0.1, 0.05, 1]),
    ("Police Station", (5, 1), "W", 6, "civic", "police", [0.1, 0.2, 0.55, 1]),
    ("East Street", (4, 3), "E", -8, "civic", None, None),
    ("Library", (4, 3), "W", 6, "civic", "library", [0.35, 0.2, 0.1, 1]),
    ("Apartments", (0, 4), "E", 0, "residential", "apartments", [0.4, 0.3, 0.25, 1]),
    ("School", (1, 5), "S", 0, "residential", "school", [0.2, 0.45, 0.25, 1]),
    ("Park", (3, 4), "S", 0, "park", "park", [0.15, 0.4, 0.15, 1]),
    ("University", (4, 5), "S", 0, "campus", "university", [0.3, 0.1, 0.35, 1]),
    ("Stadium", (5, 5), "W", 0, "campus", "stadium", [0.1, 0.35, 0.2, 1]),
]

BAY_OFFSET = HALF_ROAD - LANE_WIDTH / 2  # the kerb lane's middle, from the road's centre line
JUNCTION_CLEARANCE = 12  # a bay's middle keeps this far from the kerb line of a crossing road


def road_of(block, face):
    """The road beside a block's face: ("avenue" or "street", its index in ROAD_LINES)."""
    i, j = block
    return {"N": ("avenue", j + 1), "S": ("avenue", j), "E": ("street", i + 1), "W": ("street", i)}[face]


def kerb_point(block, face, along):
    """The bay beside a block's face: ((x, z), yaw). It sits in the kerb lane of the traffic passing the block
    on its right, so that the fare waits on the block's own pavement."""
    cx, cz = block_centre(*block)
    kind, k = road_of(block, face)
    line = ROAD_LINES[k]
    if kind == "avenue":
        # North face: the avenue's south side, driving east; south face: its north side, driving west.
        return ((cx + along, line - BAY_OFFSET), 90) if face == "N" else ((cx + along, line + BAY_OFFSET), 270)
    # East face: the street's west side, driving south; west face: its east side, driving north.
    return ((line - BAY_OFFSET, cz + along), 180) if face == "E" else ((line + BAY_OFFSET, cz + along), 0)


def road_name(kind, k):
    return (AVENUES if kind == "avenue" else STREETS)[k]


def _places():
    out = []
    for name, block, face, along, dist, landmark, sign in PLACE_TABLE:
        (x, z), yaw = kerb_point(block, face, along)
        kind, k = road_of(block, face)
        out.append({"name": name, "key": name.replace(" ", ""), "block": block, "face": face,
                    "district": dist, "landmark": landmark, "sign": sign, "kerb": (x, z), "yaw": yaw,
                    "road": road_name(kind, k)})
    return out


PLACES = _places()
PLACE = {p["name"]: p for p in PLACES}

# The bays the levels name, each at the kerb of a place: (prefab, object name, place).
SPOTS = [
    ("world/PickUpSpot", "SpotMidAvenue", "Mid Avenue"),
    ("world/PickUpSpot", "SpotEastStreet", "East Street"),
    ("world/PickUpSpot", "SpotSouthAvenue", "South Avenue"),
    ("world/PickUpSpot", "SpotPark", "Park"),
    ("world/PickUpSpot", "SpotTower", "Tower"),
    ("world/DropSpot", "FinishPoint", "Hotel"),
    ("world/DropSpot", "FinishLibrary", "Library"),
    ("world/DropSpot", "FinishPark", "Park"),
    ("world/DropSpot", "FinishOffices", "Offices"),
    ("world/DropSpot", "FinishApartments", "Apartments"),
]

# Where the taxi waits when a level opens: the kerb lane of Mid Avenue just east of Centre Street, facing east,
# in the middle of town and a short straight run from the first fare's bay; the player starts on the pavement
# beside it.
CAR_START, CAR_YAW = (ROAD_LINES[3] + HALF_ROAD + 8.0, 0.6, -BAY_OFFSET), 90

# ---------------------------------------------------------------- the road graph


def node_id(a, b):
    """The junction of street a (index into ROAD_LINES by x) and avenue b (by z)."""
    return a + b * len(ROAD_LINES)


NODES = [{"id": node_id(a, b), "position": (x, z)} for b, z in enumerate(ROAD_LINES)
         for a, x in enumerate(ROAD_LINES)]


def _lanes():
    """Two lanes each way along every stretch between neighbouring junctions, lane 0 by the centre line and
    lane 1 by the kerb, each a polyline from the stop line at its start junction to the one at its end."""
    lanes = []
    n = len(ROAD_LINES)
    for b in range(n):
        for a in range(n):
            for da, db in ((1, 0), (0, 1)):
                if a + da >= n or b + db >= n:
                    continue
                ends = [(a, b), (a + da, b + db)]
                for forward in (True, False):
                    (sa, sb), (ea, eb) = ends if forward else ends[::-1]
                    sx, sz, ex, ez = ROAD_LINES[sa], ROAD_LINES[sb], ROAD_LINES[ea], ROAD_LINES[eb]
                    dx, dz = (ex > sx) - (ex < sx), (ez > sz) - (ez < sz)
                    rx, rz = dz, -dx  # the right hand of the way travelled
                    for lane in range(LANES_EACH_WAY):
                        off = LANE_WIDTH * (lane + 0.5)
                        start = (sx + dx * HALF_ROAD + rx * off, sz + dz * HALF_ROAD + rz * off)
                        end = (ex - dx * HALF_ROAD + rx * off, ez - dz * HALF_ROAD + rz * off)
                        road = AVENUES[sb] if dz == 0 else STREETS[sa]
                        lanes.append({"id": len(lanes), "from": node_id(sa, sb), "to": node_id(ea, eb),
                                      "lane": lane, "road": road, "points": [start, end]})
    return lanes


LANES = _lanes()


def lane_at(x, z, yaw):
    """The lane whose stretch holds (x, z) going the way of yaw, or None."""
    for lane in LANES:
        (sx, sz), (ex, ez) = lane["points"][0], lane["points"][-1]
        dx, dz = ex - sx, ez - sz
        heading = {(0, 1): 0, (1, 0): 90, (0, -1): 180, (-1, 0): 270}[((dx > 0) - (dx < 0), (dz > 0) - (dz < 0))]
        if heading != yaw:
            continue
        if dz == 0 and abs(z - sz) < LANE_WIDTH / 2 and min(sx, ex) <= x <= max(sx, ex):
            return lane["id"]
        if dx == 0 and abs(x - sx) < LANE_WIDTH / 2 and min(sz, ez) <= z <= max(sz, ez):
            return lane["id"]
    return None


def road_graph():
    """The graph as plain data for the traffic: junctions, lanes, and the lanes' stretches a bay holds (traffic
    keeps out of those)."""
    bays = [{"place": p["name"], "lane": lane_at(*p["kerb"], p["yaw"]), "position": p["kerb"]} for p in PLACES]
    return {"nodes": NODES, "lanes": LANES, "bays": bays, "laneWidth": LANE_WIDTH}


def check():
    """Every bay lies in a kerb lane, clear of junctions; names are unique."""
    names = [p["name"] for p in PLACES]
    assert len(set(names)) == len(names), "a place named twice"
    for p in PLACES:
        x, z = p["kerb"]
        lane = lane_at(x, z, p["yaw"])
        assert lane is not None and LANES[lane]["lane"] == 1, p["name"] + ": not in a kerb lane"
        along = x if p["yaw"] in (90, 270) else z
        nearest = min(abs(along - r) for r in ROAD_LINES)
        assert nearest >= HALF_ROAD + JUNCTION_CLEARANCE, p["name"] + ": too near a junction"
    keys = [(round(p["kerb"][0], 1), round(p["kerb"][1], 1)) for p in PLACES]
    assert len(set(keys)) == len(keys), "two places share a bay"


check()
