#!/usr/bin/env python3
"""Writes content/scenes/gameplay.json: the managers, the canvases, the city, the taxi, the player on foot,
the cameras and the touch controls of the level scene.

The city is one part of its own (city() and the layout tables above it): everything else finds its way
around it only through CAR_START, so that a larger city can take its place without the rest changing. Run it
after changing the layout (a test runs it into a scratch folder and compares).

    scripts/make_gameplay_scene.py [CONTENT_DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing left beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import (LOADING_UI, MANAGERS, SAFE_AREA, button, call, canvas, fill, image, instance,  # noqa: E402
                      label, light, material, node, offset, rect, renderer, write_scene)
import city_layout as L  # noqa: E402
import city_scene  # noqa: E402

G = "Canvas/GameplayPanels/"
CONTROLS = "ControlsCanvas/"
LEVEL = "LevelManagers"
PLAYERS = "Players"


# ---------------------------------------------------------------- the city

# The city is built from its layout (scripts/city_layout.py) by scripts/city_scene.py; the taxi waits where
# the layout says, and a pick-up bay's fare hails it as it comes near.
HAIL = "Taxi! Over here!"
CAR_START, CAR_YAW = L.CAR_START, L.CAR_YAW


# Traffic keeps to the right in the inner lane of each side of the road (the kerb lane is the taxi's, where
# the bays are), from stop line to stop line; lights where three or more roads meet, the two ways of a
# junction in turn, the cycles staggered 4 s a junction along the grid.
TRAFFIC_CARS, PEDESTRIANS = 10, 16
TRAFFIC_SPEED = 12  # metres per second, about 43 km/h


def junction_name(node_id):
    n = len(L.ROAD_LINES)
    return L.STREETS[node_id % n] + " at " + L.AVENUES[node_id // n]


def road_graph():
    n = len(L.ROAD_LINES)

    def roads_at(node_id):
        a, b = node_id % n, node_id // n
        return sum(0 <= a + da < n and 0 <= b + db < n for da, db in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    nodes = []
    for node_id, junction in enumerate(L.NODES):
        x, z = junction["position"]
        entry = {"name": junction_name(node_id), "position": [x, 0, z]}
        if roads_at(node_id) >= 3:
            entry.update(phaseTimes=[10, 10], offset=(node_id % n + node_id // n) * 4 % 20)
        nodes.append(entry)
    lanes = []
    for lane in L.LANES:
        if lane["lane"] != 0:
            continue
        (sx, sz), (ex, ez) = lane["points"][0], lane["points"][-1]
        along_avenue = sz == ez
        lanes.append({"name": "%s %d" % (lane["road"], lane["id"]), "from": junction_name(lane["from"]),
                      "to": junction_name(lane["to"]), "points": [[sx, 0, sz], [ex, 0, ez]],
                      "width": L.LANE_WIDTH, "speedLimit": TRAFFIC_SPEED,
                      "phase": (0 if along_avenue else 1) if roads_at(lane["to"]) >= 3 else -1})
    return {"type": "RoadGraph", "nodes": nodes, "lanes": lanes}


def traffic():
    return node("Traffic", road_graph(),
                {"type": "TrafficSpawner", "roadGraph": "City/Traffic", "carsInView": TRAFFIC_CARS},
                {"type": "PedestrianSpawner", "peopleInView": PEDESTRIANS})


def city():
    built = city_scene.city({"Hail": {"TriggerManager": {"onEnterEvent": [
        call(LEVEL, "GameplaySceneManager", "ShowInstructionBanner", HAIL)]}}})
    built["children"].append(traffic())
    return built


# ---------------------------------------------------------------- managers and canvas

def managers():
    panels = {
        "invectorPanel": CONTROLS + "CharacterControls", "gameplayPanel": G + "GameplayPanel",
        "pausePanel": G + "PausePanel", "passPanel": G + "PassPanel",
        "passPanelCash": G + "PassPanel/Window/Earned/Amount", "farePaidPanel": G + "FarePaid",
        "farePaidCash": G + "FarePaid/Amount", "failPanel": G + "FailPanel", "revivePanel": G + "RevivePanel",
        "timerGObj": G + "Timer", "instructionBanner": G + "InstructionBanner",
        "instructionBannerText": G + "InstructionBanner/Text", "instructionPanel": G + "InstructionPanel",
        "instructionsPanelText": G + "InstructionPanel/Text",
        "levelComplete_ContinueBtn": G + "PassPanel/Window/Buttons/NextButton",
        "revivePanel_reviveBtn": G + "RevivePanel/Window/Buttons/ReviveButton", "levelTimerText": G + "Timer/Text",
        "tutorialPanel": G + "TutorialPanel", "getInCarBtn": CONTROLS + "CharacterControls/GetInCarButton",
        "getOutCarBtn": CONTROLS + "CarControls/GetOutCarButton", "dialoguePanel": G + "DialoguePanel",
        "busyLoadingPanel": "Canvas/BusyPanel", "doorOpenBtn": G + "DoorButton"}
    dialogue = G + "DialoguePanel/"
    return node(MANAGERS, {"type": "UI", "gameplaySceneUi": panels, "loadingUi": LOADING_UI, "dialogueUi": {
        "speakerImage": dialogue + "PortraitFrame/Portrait", "speakerNameText": dialogue + "Name",
        "dialogueText": dialogue + "Text", "nextButton": dialogue + "NextButton",
        "skipButton": dialogue + "SkipButton"}},
        {"type": "LoadingManager", "uiManager": MANAGERS}, {"type": "SceneAudio", "music": "gameplay"})


def panels_canvas():
    # The level's panels are prefabs of their own; the busy panel covers the cutscenes' ends.
    return canvas("Canvas", children=[instance("level/BusyPanel"), instance("level/GameplayPanels"),
                                      instance("ui/LoadingPanel")])


# ---------------------------------------------------------------- the taxi

def shown(target, start, active, end=None):
    """A cutscene track that shows or hides its target from start (to end, when given)."""
    t = {"kind": 0, "target": target, "start": start}
    if end is not None:
        t["end"] = end
    t["active"] = active
    return t


def moved(target, start, end, positions, rotations=None):
    """A cutscene track that moves its target between two positions (and turns it between two rotations)."""
    t = {"kind": 1, "target": target, "start": start, "end": end, "fromPosition": positions[0],
         "toPosition": positions[1]}
    if rotations:
        t.update({"fromRotation": rotations[0], "toRotation": rotations[1]})
    return t


def cutscene(name, tracks):
    return {name + "/Sequence": {"Cutscene": {"tracks": tracks}}}


def pick_up_cutscene():
    shot, walker = "~/PickUpCutscene/Sequence/Shot", "~/PickUpCutscene/Sequence/Walker"
    return cutscene("PickUpCutscene", [
        shown(shot, 0, True, 4), moved(shot, 0, 4, ([3, 1.7, 6.5], [2.2, 2.3, 4.2])),
        # The fare walks from the kerb to the rear door and is seated as it shuts.
        shown(walker, 0, True, 3.2),
        moved(walker, 0.3, 3, ([2.6, -0.58, 1.6], [1.2, -0.58, 0.2]), ([0, 200, 0], [0, 270, 0])),
        shown("~/SeatedPassenger", 3.2, True), shown("Canvas/BusyPanel", 3.8, False)])


def drop_cutscene():
    shot, walker = "~/DropCutscene/Sequence/Shot", "~/DropCutscene/Sequence/Walker"
    return cutscene("DropCutscene", [
        shown(shot, 0, True, 4), moved(shot, 0, 4, ([2.2, 2.3, 4.2], [3.2, 1.8, 6.8])),
        shown("~/SeatedPassenger", 0.4, False), shown(walker, 0.4, True, 4),
        moved(walker, 0.6, 3.6, ([1.2, -0.58, 0.2], [3.4, -0.58, 3]), ([0, 90, 0], [0, 20, 0])),
        shown("Canvas/BusyPanel", 3.8, False)])


def reach(name, x):
    """A trigger beside a door: the player standing in it may get in."""
    in_reach = [call(PLAYERS, "PlayerSwitchController", "SetCarInReach", on) for on in (True, False)]
    return node(name, {"type": "BoxCollider", "isTrigger": True, "size": [2.1, 2.4, 5.2]},
                {"type": "TriggerManager", "tag": "Player", "can_uselater": True, "onEnterEvent": in_reach[:1],
                 "onExitEvent": in_reach[1:]}, position=(x, 0.3, 0))


def taxi():
    return instance("world/Car", "Car", position=CAR_START, rotation=(0, CAR_YAW, 0), components=[
        {"type": "VehiclePlayerManager", "levelManager": LEVEL, "gameManager": LEVEL,
         "passengerPickUpCutscene": "~/PickUpCutscene", "passengerDroppingCutscene": "~/DropCutscene",
         "body": "~/Body", "normalPos": [0, 0.3, 0], "femaleBottomSkinnedMeshRenderer": "~/SeatedPassenger/Bottom",
         "femaleTopSkinnedMeshRenderer": "~/SeatedPassenger/Top", "seatedPassenger": "~/SeatedPassenger",
         "pickUpWalker": "~/PickUpCutscene/Sequence/Walker", "dropWalker": "~/DropCutscene/Sequence/Walker"},
        {"type": "DestinationManager", "enabled": False, "destinations": [[0, 0, 0]]},
        # Another garage car's model takes the taxi's place.
        {"type": "ChosenCar", "selectionKey": "selectedVehicle",
         "modelParts": ["~/Body", "~/Cabin", "~/TaxiSign", "~/Wheels"]}],
        children=[reach("GetInLeft", -2.15), reach("GetInRight", 2.15)],
        overrides={**pick_up_cutscene(), **drop_cutscene()})


# ---------------------------------------------------------------- the player on foot

def player(pos):
    return node("Player", {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
                {"type": "Rigidbody", "mass": 75, "isKinematic": True},
                {"type": "OnFootCharacter", "cameraRig": "CharacterCamera", "animator": "Player"},
                {"type": "Animator", "controller": "shooter"}, {"type": "MinimapCamera", "size": 30},
                {"type": "MapItem", "icon": "map/player", "color": [0.2, 0.6, 1, 1]}, tag="Player", position=pos,
                children=[
                    # His body: legs and arms that swing as he walks (a prefab of its own).
                    instance("world/HeroBody"),
                    instance("level/GuideArrow"),
                    # The way back to the car, drawn while on foot.
                    node("WalkPath", {"type": "LineRenderer", "width": 0.35, "color": [0.2, 0.85, 1, 0.8]},
                         {"type": "NavMeshPathfinding", "target": "Car", "updateInterval": 0.5}, active=False)])


# ---------------------------------------------------------------- cameras

def cameras(player_pos):
    return [
        node("CharacterCamera", {"type": "Camera", "fieldOfView": 60, "farClipPlane": 400},
             {"type": "CharacterCameraRig", "target": "Player", "yaw": 0}, tag="MainCamera",
             position=offset(player_pos, (0, 2.5, -4.5))),
        node("CarCamera", {"type": "Camera", "fieldOfView": 62, "farClipPlane": 400},
             {"type": "CarCamera", "target": "Car"}, tag="MainCamera", active=False),
        node("ItemSelectionCamera", {"type": "VirtualCamera", "priority": 20, "fieldOfView": 40, "lookAt": "Player"},
             active=False, position=offset(player_pos, (0, 1.4, 3))),
    ]


def players(player_pos):
    return [
        node("MinimapRoutes", {"type": "LineRenderer", "width": 1.5, "color": [0.1, 0.8, 1, 0.9]},
             {"type": "MinimapRoute", "startingPoint": "Player", "routeLine": "MinimapRoutes"}),
        node(PLAYERS, {
            "type": "PlayerSwitchController", "currentPlayerState": 0,
            "minimapRenderer_Rcc": CONTROLS + "CarControls/Minimap",
            "MinimapRenderer_Invector": CONTROLS + "CharacterControls/Minimap", "minimapRoutes": "MinimapRoutes",
            "uiManager": MANAGERS, "carController": "Car",
            "vehiclePlayerProperties": {"player": "Car", "playerCam": "CarCamera",
                                        "playerUiCanvas": CONTROLS + "CarControls"},
            "characterPlayerProperties": {"player": "Player", "playerCam": "CharacterCamera",
                                          "playerUiCanvas": CONTROLS + "CharacterControls"},
            "carEntryPosition": list(CAR_START), "guideArrow": "Player/GuideArrow"},
            {"type": "PlayerManager", "weapon": [{"weaponName": "Pistol"}]}),
    ]


# ---------------------------------------------------------------- the touch controls

def face(sprite, color, raycast=True):
    c = {"type": "Image", "sprite": sprite, "color": color}
    if not raycast:
        c["raycastTarget"] = False
    return c


def joystick():
    return node("Joystick", rect((260, 260), (340, 340), (0, 0)), face("ui/joystick_base", [1, 1, 1, 0.35]),
                children=[node("Knob", rect((0, 0), (150, 150)),
                               face("ui/joystick_knob", [1, 1, 1, 0.7], raycast=False))])


def minimap(camera):
    return node("Minimap", rect((-200, -310), (280, 280), (1, 1)), face("ui/minimap_frame", [1, 1, 1, 0.9], False),
                {"type": "MinimapView", "minimapCamera": camera})


def pad(name, caption, pos, size, amin, color):
    """A held button of the car's controls: a rounded face and its word."""
    return node(name, rect(pos, size, amin), face("ui/rounded", color),
                children=[node("Label", fill(), label(caption, 44, None, True, None, None))])


def door_button(name, caption, method, active=None):
    return button(name, caption, (175, -85), (270, 90), [call(PLAYERS, "PlayerSwitchController", method)],
                  color=None, font=None, amin=(0, 1), label_color=None, layer=None, active=active)


def character_controls():
    path = CONTROLS + "CharacterControls/"
    return node("CharacterControls", fill(), SAFE_AREA, {
        "type": "CharacterControlOverlay", "character": "Player", "cameraRig": "CharacterCamera",
        "joystick": path + "Joystick", "joystickKnob": path + "Joystick/Knob", "lookArea": path + "LookArea"},
        children=[
            # Dragging on the right half turns the camera.
            node("LookArea", rect((0, 0), (0, 0), (0.5, 0), (1, 1)), image([1, 1, 1, 0])),
            joystick(), minimap("Player"), door_button("GetInCarButton", "GET IN", "GetIn_Car", active=False)])


def car_controls():
    # One of the four steering layouts shows at a time (the settings' choice); the pedals always do.
    path = CONTROLS + "CarControls/"
    steer = [0.3, 0.33, 0.42, 0.9]
    return node("CarControls", fill(), SAFE_AREA, {
        "type": "CarControlOverlay", "carController": "Car", "gasButton": path + "Pedals/Gas",
        "brakeButton": path + "Pedals/Brake", "leftButton": path + "SteerButtons/Left",
        "rightButton": path + "SteerButtons/Right", "handbrakeButton": path + "Handbrake",
        "steeringWheel": path + "WheelGroup/SteeringWheel", "joystick": path + "JoystickGroup/Joystick",
        "joystickKnob": path + "JoystickGroup/Joystick/Knob", "pedals": path + "Pedals",
        "steerButtons": path + "SteerButtons", "wheelGroup": path + "WheelGroup",
        "joystickGroup": path + "JoystickGroup"}, active=False, children=[
            node("Pedals", fill(), children=[
                pad("Gas", "GAS", (-130, 170), (200, 280), (1, 0), [0.18, 0.62, 0.33, 0.95]),
                pad("Brake", "BRAKE", (-360, 130), (200, 200), (1, 0), [0.78, 0.22, 0.2, 0.95])]),
            node("SteerButtons", fill(), children=[pad("Left", "<", (150, 150), (200, 200), (0, 0), steer),
                                                   pad("Right", ">", (370, 150), (200, 200), (0, 0), steer)]),
            node("WheelGroup", fill(), children=[
                node("SteeringWheel", rect((260, 260), (400, 400), (0, 0)),
                     face("ui/steering_wheel", [1, 1, 1, 0.6]))]),
            node("JoystickGroup", fill(), children=[joystick()]),
            pad("Handbrake", "HAND", (-570, 110), (160, 160), (1, 0), [0.3, 0.33, 0.42, 0.95]),
            minimap("Car"), door_button("GetOutCarButton", "GET OUT", "GetOut_Car"), horn_button()])


def horn_button():
    # Above HAND, in reach of the right thumb and clear of the distance read-out; one blast a tap.
    return instance("ui/Button", "HornButton", overrides={
        ".": {"RectLayout": {"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-570, 300],
                             "sizeDelta": [170, 100]},
              "Image": {"color": [0.3, 0.33, 0.42, 0.95]},
              "Button": {"onClick": [call("Car", "VehiclePlayerManager", "SoundHorn")]}},
        "Label": {"Label": {"text": "HORN"}}})


def controls_canvas():
    # Under the panels' canvas, so that a panel covers the controls.
    return canvas("ControlsCanvas", sorting=-1, children=[character_controls(), car_controls()])


# ---------------------------------------------------------------- the scene

# The open sky over the city: a gradient to the horizon, distance fog and the sun's shadows, at their defaults.
ENVIRONMENT = {"type": "Environment"}


def scene():
    # The player starts on foot a few steps from the taxi's door.
    player_pos = offset((CAR_START[0], 0.1, CAR_START[2]), (0, 0, -5))
    return [node("EventSystem", {"type": "EventSystem"}), managers(), panels_canvas(),
            light("Sun", 0, 1.1, rot=(50, -30, 0)), light("Sky", 1, 0.45, [0.75, 0.82, 0.95, 1], components=[ENVIRONMENT]),
            city(), taxi(), player(player_pos), *cameras(player_pos), *players(player_pos), controls_canvas(),
            instance("level/LevelManagers")]


def main():
    write_scene("gameplay", scene(), "make_gameplay_scene.py", sys.argv[1] if len(sys.argv) > 1 else None)


if __name__ == "__main__":
    main()
