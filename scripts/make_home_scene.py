#!/usr/bin/env python3
"""Writes content/scenes/home.json: the home scene's managers, its 3D showroom and every menu panel.

The scene is laid out here rather than by hand so that the panels share one look and stay aligned; run it
after changing the layout (a test runs it into a scratch folder and compares). Positions are in canvas units
of the 1920x1080 reference screen (wider screens add width at the sides).

    scripts/make_home_scene.py [CONTENT_DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing left beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import STORY  # noqa: E402
from scenegen import (LOADING_UI, C, CARD, CASH_GREEN, GOLD, GREEN, GREY, MANAGERS, MUTED,  # noqa: E402
                      NAVY, ORANGE, SAFE_AREA, SHADE, SLATE, WHITE, WINDOW, button, call, canvas, car, click, empty,
                      fill, image, label, light, mesh, obj, outline, panel, picture, place, rect, show, slider,
                      store_profiles, text, window, write_scene)


def home(method, arg=None):
    return call(MANAGERS, "HomeSceneManager", method, arg)


# ---------------------------------------------------------------- the showroom

def taxi_sign():
    """The lit box on the taxi's roof, the word TAXI on a plate on its front and back. The plates show the
    picture on their -z face, upright (v runs up the mesh, down the picture); the front one is turned round."""
    lit = {"emission": 0.7}
    face = dict(lit, mainTexture="world/taxi_sign", mainTextureScale=[1, -1], mainTextureOffset=[0, 1])
    plates = [mesh(name, "cube", [1, 1, 1, 1], (0, 0, z), (0.97, 0.9, 0.06), rot, shadows=False, material=face)
              for name, z, rot in (("Back", -0.5, None), ("Front", 0.5, (0, 180, 0)))]
    return mesh("TaxiSign", "cube", [1, 0.93, 0.62, 1], (0, 1.24, -0.2), (0.62, 0.18, 0.26), shadows=False,
                material=lit, children=plates)


def taxi():
    return car("Taxi", [0.98, 0.78, 0.1, 1], (1.8, 0.7, 4.2), (1.6, 0.5, 2.1), (0, 0.9, -0.25), [taxi_sign()])


def preview_cars():
    teal, red = [0.1, 0.65, 0.7, 1], [0.85, 0.1, 0.12, 1]
    return [
        taxi(),
        car("CityHatch", teal, (1.7, 0.7, 3.5), (1.55, 0.55, 2.0), (0, 0.92, -0.35), [],
            wheel_base=(1.1, -1.1)),
        car("SportCoupe", red, (1.9, 0.5, 4.4), (1.5, 0.38, 1.7), (0, 0.72, -0.45),
            [mesh("Spoiler", "cube", [0.1, 0.1, 0.12, 1], (0, 0.78, -2.05), (1.7, 0.06, 0.35))]),
        car("PoliceCruiser", [0.95, 0.95, 0.97, 1], (1.85, 0.7, 4.5), (1.62, 0.5, 2.2), (0, 0.9, -0.3),
            [mesh("Doors", "cube", [0.08, 0.12, 0.3, 1], (0, 0.3, 0), (1.87, 0.36, 1.6)),
             mesh("LightRed", "cube", [0.95, 0.1, 0.1, 1], (-0.3, 1.22, -0.3), (0.5, 0.14, 0.3)),
             mesh("LightBlue", "cube", [0.1, 0.3, 1.0, 1], (0.3, 1.22, -0.3), (0.5, 0.14, 0.3))]),
        car("ArmoredVan", [0.22, 0.3, 0.22, 1], (2.0, 1.1, 4.6), (1.9, 0.5, 1.2), (0, 1.15, 1.3),
            [mesh("Plates", "cube", [0.3, 0.34, 0.3, 1], (0, 0.35, -0.6), (2.04, 0.7, 3.0)),
             mesh("Grille", "cube", [0.1, 0.1, 0.1, 1], (0, 0.45, 2.31), (1.6, 0.4, 0.04))],
            wheel_base=(1.5, -1.5)),
    ]


def weapon_models():
    metal, dark, wood = [0.32, 0.34, 0.38, 1], [0.12, 0.12, 0.14, 1], [0.5, 0.3, 0.15, 1]
    y = 1.4

    # Shown side on and larger than life, so that they fill the podium as the cars do.
    def gun(name, parts):
        g = empty(name, (0, y, 0), (0, 90, 0), active=False, children=parts)
        g["scale"] = [1.6, 1.6, 1.6]
        return g
    return [
        gun("Pistol", [mesh("Slide", "cube", metal, (0, 0.25, 0.2), (0.3, 0.32, 1.4)),
                       mesh("Grip", "cube", dark, (0, -0.3, -0.3), (0.28, 0.9, 0.4), (-15, 0, 0))]),
        gun("Revolver", [mesh("Barrel", "cylinder", metal, (0, 0.3, 0.75), (0.2, 0.6, 0.2), (90, 0, 0)),
                         mesh("Drum", "cylinder", metal, (0, 0.25, 0.0), (0.45, 0.22, 0.45), (90, 0, 0)),
                         mesh("Grip", "cube", wood, (0, -0.3, -0.45), (0.26, 0.85, 0.38), (-20, 0, 0))]),
        gun("SMG", [mesh("Body", "cube", dark, (0, 0.2, 0), (0.32, 0.42, 1.8)),
                    mesh("Barrel", "cylinder", metal, (0, 0.25, 1.15), (0.12, 0.3, 0.12), (90, 0, 0)),
                    mesh("Magazine", "cube", metal, (0, -0.45, 0.35), (0.22, 0.9, 0.3)),
                    mesh("Grip", "cube", dark, (0, -0.35, -0.45), (0.26, 0.7, 0.34), (-15, 0, 0))]),
        gun("Shotgun", [mesh("Barrel", "cylinder", metal, (0, 0.3, 0.7), (0.18, 1.3, 0.18), (90, 0, 0)),
                        mesh("Pump", "cube", wood, (0, 0.12, 0.9), (0.26, 0.2, 0.8)),
                        mesh("Body", "cube", dark, (0, 0.22, -0.45), (0.3, 0.4, 0.9)),
                        mesh("Stock", "cube", wood, (0, 0.0, -1.35), (0.28, 0.45, 1.0), (8, 0, 0))]),
        gun("AssaultRifle", [mesh("Body", "cube", dark, (0, 0.2, 0), (0.3, 0.42, 1.6)),
                             mesh("Barrel", "cylinder", metal, (0, 0.28, 1.35), (0.12, 0.55, 0.12), (90, 0, 0)),
                             mesh("Magazine", "cube", dark, (0, -0.4, 0.35), (0.22, 0.8, 0.32), (12, 0, 0)),
                             mesh("Stock", "cube", dark, (0, 0.1, -1.2), (0.26, 0.45, 0.9)),
                             mesh("Sight", "cube", metal, (0, 0.5, 0.1), (0.12, 0.16, 0.6))]),
        gun("SniperRifle", [mesh("Body", "cube", [0.24, 0.28, 0.2, 1], (0, 0.2, -0.2), (0.3, 0.38, 2.0)),
                            mesh("Barrel", "cylinder", metal, (0, 0.26, 1.6), (0.1, 0.9, 0.1), (90, 0, 0)),
                            mesh("Scope", "cylinder", dark, (0, 0.58, 0.0), (0.22, 0.5, 0.22), (90, 0, 0)),
                            mesh("Stock", "cube", [0.24, 0.28, 0.2, 1], (0, 0.05, -1.45), (0.26, 0.5, 0.7))]),
    ]


def showroom():
    focus = "Showroom/Focus/"
    return empty("Showroom", children=[
        {"name": "MainCamera", "layer": 0, "tag": "MainCamera", "position": [4, 2.4, -8],
         "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 200,
                         "clearColor": [0.07, 0.09, 0.16, 1]}]},
        light("Sun", 0, 1.0, rot=(45, -30, 0), layer=0),
        light("Sky", 1, 0.55, [0.75, 0.8, 0.95, 1], layer=0),
        mesh("Floor", "plane", [0.16, 0.17, 0.21, 1], (0, 0, 0), (80, 1, 80), shadows=False),
        mesh("BackWall", "cube", [0.13, 0.15, 0.22, 1], (0, 5, 11), (60, 10, 0.5), shadows=False),
        mesh("Stripe", "cube", ORANGE, (0, 2.6, 10.7), (60, 0.25, 0.1), shadows=False),
        mesh("SideWall", "cube", [0.11, 0.13, 0.19, 1], (-14, 5, 0), (0.5, 10, 40), shadows=False),
        mesh("Podium", "cylinder", [0.24, 0.26, 0.33, 1], (0, 0.1, 0), (6.6, 0.1, 6.6)),
        mesh("PodiumRim", "cylinder", ORANGE, (0, 0.05, 0), (6.9, 0.05, 6.9), shadows=False),
        empty("Turntable", (0, 0.2, 0), (0, 30, 0), children=preview_cars() + weapon_models()),
        empty("MenuCar", (8.5, 0, 3.5), (0, -35, 0), children=[
            dict(taxi(), active=True)]),
        mesh("MenuPodium", "cylinder", [0.24, 0.26, 0.33, 1], (8.5, 0.06, 3.5), (6.0, 0.06, 6.0)),
        empty("Focus", children=[empty("Menu", (6.6, 1.0, 2.8)), empty("Item", (1.9, 1.1, 0)),
                                 empty("Zoom", (1.0, 1.0, 0))]),
        empty("CharacterCam", (3.6, 2.6, -6.5), components=[
            {"type": "VirtualCamera", "priority": 1, "fieldOfView": 50, "lookAt": focus + "Menu"}]),
        empty("WeaponCam", (1.6, 2.5, -8.6), components=[
            {"type": "VirtualCamera", "priority": 0, "fieldOfView": 50, "lookAt": focus + "Item"}]),
        empty("ZoomCam", (1.0, 1.9, -6.2), components=[
            {"type": "VirtualCamera", "priority": 0, "fieldOfView": 50, "lookAt": focus + "Zoom"}]),
    ])


# ---------------------------------------------------------------- the menu panels

def balance(name, caption, icon, x, colour):
    """One balance on the top bar: its picture, its name, and its amount, which counts to each new value."""
    return obj(name, rect((x, -56), (208, 84), (1, 1), pivot=(1, 0.5)),
               image([0.1, 0.12, 0.2, 1], "ui/rounded", raycast=False),
               children=[picture("Icon", icon, (-74, 0), (52, 52)),
                         text("Name", caption, (30, 21), (140, 24), 20, MUTED, True, align=2),
                         obj("Amount", rect((30, -12), (140, 40)), label("0", 32, colour, True, 2), counting())])


def counting(heard=True):
    """A number that counts to each new value, with the rising or the falling sound as it sets off."""
    c = {"type": "CountingNumber"}
    if heard:
        c.update({"onRise": [call(MANAGERS, "SceneAudio", "PlaySound", "countUp")],
                  "onFall": [call(MANAGERS, "SceneAudio", "PlaySound", "countDown")]})
    return c


def top_bar():
    bar = C + "/TopBar"
    return obj("TopBar", rect((0, 0), (0, 112), (0, 1), (1, 1), (0.5, 1)), image([0.04, 0.05, 0.1, 0.88]), SAFE_AREA,
               {"type": "HomeSceneTopStatusBarManager", "homeSceneManager": MANAGERS,
                "backBtn": bar + "/BackButton", "_AvatarImage": bar + "/Avatar", "username": bar + "/Username",
                "coinText": bar + "/Cash/Amount", "recordCoinText": bar + "/Coins/Amount"},
               children=[
                   button("BackButton", "", (84, -56), (120, 84), [call(bar, "HomeSceneTopStatusBarManager",
                                                                        "OnClickBack")],
                          SLATE, amin=(0, 1), children=[picture("Icon", "ui/arrow_left", (0, 0), (56, 56))]),
                   picture("Avatar", "ui/avatar", (200, -56), (84, 84), amin=(0, 1)),
                   # The name, the title and the two balances keep apart on the narrowest screen (1728 units
                   # with cut-outs).
                   text("Username", "Player0001", (260, -56), (290, 60), 30, MUTED, align=0, amin=(0, 1),
                        pivot=(0, 0.5)),
                   text("Title", "Main Menu", (0, -56), (540, 90), 46, WHITE, True, amin=(0.5, 1)),
                   # Cash is what play earns (levels, fares, free cash); coins are what the garage spends.
                   balance("Cash", "CASH", "ui/cash", -370, CASH_GREEN),
                   balance("Coins", "COINS", "ui/coin", -150, GOLD),
                   button("SettingsButton", "", (-84, -56), (100, 84),
                          [call(bar, "HomeSceneTopStatusBarManager", "OnClickSettings")], SLATE, amin=(1, 1),
                          children=[picture("Icon", "ui/gear", (0, 0), (58, 58))]),
               ])


def menu_button(name, txt, slot, on_click, color=SLATE, font=44):
    """One of the main menu's six buttons, slot 0 at the top. The six share the panel's height between 60 units
    above its bottom and 300 below its top (under the title and tagline), 16 apart, so that they fit whether or
    not the top bar is lowered below a banner: each edge is a fraction of the height plus a fixed offset."""
    b = button(name, txt, (360, 60 * slot - 262), (560, -76), on_click, color, font)
    b["overrides"]["."]["RectLayout"].update({"anchorMin": [0, (5 - slot) / 6], "anchorMax": [0, (6 - slot) / 6]})
    return b


def cross_promotion():
    tile = C + "/MainMenuPanel/CrossPromotion"
    apps = [{"appName": "Harbor Haul", "appLink": "example.waypointstudio.harborhaul",
             "appSprite": "cp/harbor_haul", "appColor": [0.12, 0.45, 0.8, 1]},
            {"appName": "Sky Courier", "appLink": "example.waypointstudio.skycourier",
             "appSprite": "cp/sky_courier", "appColor": [0.95, 0.42, 0.2, 1]},
            {"appName": "Rail Runner", "appLink": "example.waypointstudio.railrunner",
             "appSprite": "cp/rail_runner", "appColor": [0.45, 0.3, 0.8, 1]}]
    return obj("CrossPromotion", rect((-200, 330), (300, 372), (1, 0)), image([0.1, 0.12, 0.2, 0.95], "ui/rounded"),
               {"type": "Button", "onClick": [call(tile, "CPManager", "OpenAd"), click()]},
               {"type": "CPManager", "cpApps": apps, "waitTime": 2, "transitionTime": 1, "useCustomColor": True,
                "AdImg": tile + "/Picture", "NextImg": tile + "/Next", "AdIcon": tile + "/Badge",
                "NameBG": tile + "/NamePlate", "NameText": tile + "/NamePlate/Name",
                "_outline": tile + "/NamePlate/Name", "_nextAnim": tile},
               {"type": "Animator", "controller": "cpTile", "unscaledTime": True},
               {"type": "CPSlide", "animator": tile, "image": tile + "/Next", "wipeSeconds": 0.6},
               children=[
                   text("Heading", "MORE FROM US", (0, 160), (280, 40), 26, MUTED, True),
                   picture("Picture", "cp/harbor_haul", (0, 20), (236, 236)),
                   picture("Next", "cp/sky_courier", (0, 20), (236, 236), fillMethod=1, fillAmount=0,
                           enabled=False),
                   picture("Badge", "ui/circle", (100, 120), (34, 34)),
                   obj("NamePlate", rect((0, -140), (268, 60)), image([0.12, 0.45, 0.8, 1], "ui/rounded", raycast=False),
                       children=[obj("Name", fill(), label("Harbor Haul", 32, WHITE, True),
                                     outline([0.12, 0.45, 0.8, 1], 2))]),
               ])


def no_video(b):
    """A button that offers a rewarded video says so on its caption when there is none to show."""
    b["components"] = b.get("components", []) + [{"type": "Notice", "label": "~/Label"}]
    return b


# The credit goes to the cash, so the button carries its banknote; its caption leaves the picture room.
def free_cash_button():
    b = no_video(button("FreeCoinsButton", "+100 FREE CASH", (-240, 660), (400, 96),
                        [home("GetCoins_ShowAd"), click()], GREEN, 30, amin=(1, 0),
                        children=[picture("Cash", "ui/cash", (-158, 0), (56, 56))]))
    b["overrides"]["Label"]["RectLayout"] = {"anchoredPosition": [28, 0], "sizeDelta": [-72, 0]}
    return b


def main_menu():
    links = [("RateButton", "RATE US", -780), ("MoreGamesButton", "MORE GAMES", -560),
             ("PrivacyPolicyButton", "PRIVACY", -340), ("TermsOfUseButton", "TERMS", -120)]
    return panel("MainMenuPanel", active=True, components=[image([0.03, 0.04, 0.08, 0.0], raycast=False)],
                 children=[
        obj("Column", rect((0, 0), (700, 0), (0, 0), (0, 1), (0, 0.5)), image([0.03, 0.04, 0.09, 0.78], raycast=False)),
        # Title and tagline hang below the top bar (and move down with it below a banner).
        text("Title", "DROP POINT", (360, -182), (660, 96), 84, ORANGE, True, amin=(0, 1)),
        text("Tagline", "Pick them up. Drop them off.", (360, -258), (640, 44), 32, MUTED, amin=(0, 1)),
        menu_button("PlayButton", "PLAY", 0, [home("ShowModeSelectionPanel")], ORANGE, 52),
        menu_button("GarageButton", "GARAGE", 1, [home("ShowItemSelectionPanel")]),
        menu_button("ShopButton", "SHOP", 2, [home("ShowIAPSelectionPanel")]),
        menu_button("DailyRewardButton", "DAILY REWARD", 3, [home("ShowDailyRewardPanel")]),
        menu_button("SettingsButton", "SETTINGS", 4, [home("ShowSettingsPanel")]),
        menu_button("QuitButton", "QUIT", 5, [home("ShowQuitPanel")], [0.45, 0.16, 0.18, 1], 40),
        # Low enough that the top bar, moved down below a banner, never covers it.
        free_cash_button(),
        text("FreeCoinsHint", "Watch a short video", (-240, 590), (400, 40), 24, MUTED, amin=(1, 0)),
        cross_promotion(),
        obj("Links", rect((0, 86), (0, 80), (1, 0), (1, 0), (1, 0.5)), children=[
            button(n, t, (x, 0), (200, 72), [], [0.2, 0.23, 0.33, 0.95], 26, amin=(1, 0.5), active=False)
            for n, t, x in links]),
        obj("AppName", rect((60, 22), (560, 36), (0, 0), pivot=(0, 0.5)), label("Drop Point", 26, MUTED, False, 0)),
        obj("Version", rect((-60, 22), (400, 36), (1, 0), pivot=(1, 0.5)), label("V 0.0.0", 26, MUTED, False, 2)),
    ])


def choice_card(name, title, blurb, x, color, on_click, width=500):
    return button(name, "", (x, -30), (width, 560), on_click, CARD, children=[
        obj("Band", rect((0, 190), (width - 40, 140)), image(color, "ui/rounded", raycast=False)),
        text("Name", title, (0, 190), (width - 60, 120), 52, WHITE, True),
        text("Blurb", blurb, (0, -20), (width - 80, 200), 32, MUTED),
        text("Go", "CHOOSE", (0, -200), (width - 120, 70), 36, color, True),
    ])


def mode_panel():
    return panel("ModeSelectionPanel", shade=SHADE, children=[
        choice_card("story mode", "STORY", "Five fares across the city, each with a story of its own.", -560,
                    ORANGE, [home("SelectMode")]),
        choice_card("open world mode", "OPEN WORLD", "Roam the city and pick up whoever waves you down.", 0,
                    GREEN, [home("SelectMode")]),
        choice_card("multiplayer", "MULTIPLAYER", "Race other drivers to the same fare.", 560, GREY,
                    [home("ShowCommingSoonPanel"), click()]),
    ])


def challenge_panel():
    return panel("ChallengeSelectionPanel", shade=SHADE, children=[
        choice_card("free ride", "FREE RIDE", "No clock: drive at your own pace.", -300, GREEN,
                    [home("SelectChallenge")], width=540),
        choice_card("time trail", "TIME TRAIL", "Every level against the clock. Run out and it's over.", 300,
                    ORANGE, [home("SelectChallenge")], width=540),
    ])


# One button a story level, as many as the levels prefab holds, in rows of five.
LEVELS = len(STORY)
LEVEL_COLUMNS, LEVEL_ROWS = 5, 3
LEVEL_PITCH, LEVEL_SIZE = (310, 226), (270, 200)
assert LEVELS <= LEVEL_COLUMNS * LEVEL_ROWS, "more levels than the selection's grid holds: give it pages"


def level_button(i):
    column, row = i % LEVEL_COLUMNS, i // LEVEL_COLUMNS
    x = (column - (LEVEL_COLUMNS - 1) / 2) * LEVEL_PITCH[0]
    y = ((LEVEL_ROWS - 1) / 2 - row) * LEVEL_PITCH[1]
    caption = "<size=26><color=#c7ccdb>LEVEL</color></size>\n" + str(i + 1)
    # Child 0 is the prefab's caption; 1 and 2 are the completed and locked layers, drawn over it.
    return button(str(i), caption, (x, y), LEVEL_SIZE, [home("SelectLevel")], CARD, 76, children=[
        obj("Completed", rect((0, -74), (200, 40)), image([0.1, 0.45, 0.22, 1], "ui/rounded", raycast=False),
            children=[picture("Check", "ui/check", (-62, 0), (34, 34)),
                      text("Text", "DONE", (16, 0), (120, 40), 26, WHITE, True)], active=False),
        # Opaque, so that the number under it does not show through; the padlock sits between the level's
        # name and the word.
        obj("Locked", fill(), image([0.09, 0.1, 0.16, 1], "ui/rounded", raycast=False),
            children=[text("Level", "LEVEL " + str(i + 1), (0, 66), (230, 40), 26, MUTED, True),
                      picture("Icon", "ui/lock", (0, 0), (72, 72), MUTED),
                      text("Text", "LOCKED", (0, -66), (230, 40), 26, MUTED, True)]),
    ])


def level_panel():
    return panel("LevelSelectionPanel", shade=SHADE, children=[
        text("Hint", "Finish a level to unlock the next one.", (0, -150), (1400, 60), 36, MUTED, amin=(0.5, 1)),
        # Hung under the hint, so that a banner above the panel moves both down together.
        obj("Levels", rect((0, -196), (LEVEL_COLUMNS * LEVEL_PITCH[0], LEVEL_ROWS * LEVEL_PITCH[1]), (0.5, 1),
                           pivot=(0.5, 1)),
            children=[level_button(i) for i in range(LEVELS)]),
    ])


CARS = [("Taxi", 0, 60, 40), ("City Hatch", 5000, 50, 30), ("Sport Coupe", 25000, 55, 70),
        ("Police Cruiser", 50000, 80, 60), ("Armored Van", 90000, 100, 85)]
CAR_MODELS = ["Taxi", "CityHatch", "SportCoupe", "PoliceCruiser", "ArmoredVan"]
WEAPONS = [("Pistol", 0, 25), ("Revolver", 8000, 40), ("SMG", 20000, 55), ("Shotgun", 35000, 75),
           ("Assault Rifle", 60000, 85), ("Sniper Rifle", 90000, 100)]
WEAPON_MODELS = ["Pistol", "Revolver", "SMG", "Shotgun", "AssaultRifle", "SniperRifle"]


# The tabs head the card's column at the right, off the preview model on the left at every screen.
def tab(name, txt, x, on_click, lit):
    return button(name, "", (x, -172), (265, 80), on_click, [0.1, 0.12, 0.2, 0.95], amin=(1, 1),
                  button_fields={"targetGraphic": "~/Highlight"}, children=[
        obj("Highlight", fill(), image(ORANGE, "ui/rounded", raycast=False, enabled=lit)),
        text("Text", txt, (0, 0), (245, 70), 36, WHITE, True)])


def stats_card(path, top, health=True):
    """The figures of the shown item from the card's top edge down: the mark of the item in use, the item's
    name, the price in coins and the bars."""
    rows = [in_use_mark((0, top - 28)),
            text("Name", "", (0, top - 82), (480, 64), 50, WHITE, True),
            text("PriceLabel", "PRICE", (-150, top - 160), (180, 50), 30, MUTED, True, 0),
            picture("Coin", "ui/coin", (50, top - 160), (48, 48)),
            text("Price", "0", (150, top - 160), (180, 60), 44, GOLD, True, 2)]
    y = top - 240
    bars = [("Health", "HEALTH", GREEN)] if health else []
    bars.append(("Damage", "DAMAGE", [0.9, 0.25, 0.2, 1]))
    for name, caption, colour in bars:
        rows.append(text(name + "Label", caption, (0, y), (480, 44), 30, MUTED, True, 0))
        rows.append(place(slider(name, (0, y - 44), (480, 30), colour), path + "/" + name))
        y -= 104
    return rows


def in_use_mark(pos):
    """Up on the card while the item shown is the one in use (the strip's SelectionMarks keeps it)."""
    return obj("InUse", rect(pos, (180, 40)), image(GREEN, "ui/rounded", raycast=False), active=False,
               children=[picture("Check", "ui/check", (-64, 0), (30, 30)),
                         text("Text", "IN USE", (16, 0), (124, 36), 24, WHITE, True)])


def action_button(pos, size, on_click, font):
    """The card's one button: select, or buy with coins (the coin on it then); below the coins it shuts and
    the shortfall shows above it."""
    return button("Action", "Select", pos, size, on_click, WHITE, font, sprite="ui/btn_select",
                  children=[picture("Coin", "ui/coin", (-size[0] / 2 + 28, 0), (40, 40), active=False)])


def shortfall(pos):
    return text("Shortfall", "", pos, (480, 40), 28, [1.0, 0.45, 0.4, 1], True, active=False)


# The item strips sit at the panel's bottom left, clear of the item card on the right at every screen width
# (the narrowest, with cut-outs, is 1728 units), and show every item whole: a long name takes two lines.
STRIP_X, STRIP_W = 550, 860
ITEM_PITCH, ITEM_W = 140, 132


def index_strip(name, path, labels, on_click, arrows, selection_key, card_mark, width=STRIP_W, sprite=None,
                color=SLATE, text_color=WHITE):
    view = path + "/" + name
    # A tick on the item in use, in the button's top right corner above its name.
    buttons = [button(str(i), t, (10 + ITEM_W / 2 + i * ITEM_PITCH, 0), (ITEM_W, 110), on_click, color, 24,
                      amin=(0, 0.5), sprite=sprite, label_color=text_color, children=[
                          obj("InUse", rect((ITEM_W / 2 - 16, 39), (28, 28)),
                              image(GREEN, "ui/circle", raycast=False), active=False,
                              children=[picture("Check", "ui/check", (0, 0), (20, 20))])])
               for i, t in enumerate(labels)]
    content_w = 20 + len(labels) * ITEM_PITCH
    return [
        obj(name, rect((STRIP_X, 110), (width, 140), (0, 0)), image([0.05, 0.06, 0.1, 0.75], "ui/rounded"),
            {"type": "ScrollList", "content": view + "/Content", "horizontal": True},
            {"type": "SelectionMarks", "preferenceKey": selection_key,
             "marks": [view + "/Content/" + str(i) + "/InUse" for i in range(len(labels))],
             "shownMark": card_mark},
            children=[obj("Content", rect((0, 0), (content_w, 130), (0, 0.5), (0, 0.5), (0, 0.5)),
                          children=buttons)]),
        *arrows,
    ]


def strip_arrows(left, right, on_left, on_right):
    """The arrow buttons either side of an item strip."""
    return [button(name, "", (x, 110), (70, 110), calls, SLATE, amin=(0, 0),
                   children=[picture("Icon", icon, (0, 0), (44, 44))])
            for name, x, calls, icon in ((left, STRIP_X - STRIP_W // 2 - 45, on_left, "ui/arrow_left"),
                                         (right, STRIP_X + STRIP_W // 2 + 45, on_right, "ui/arrow_right"))]


def item_panel():
    p = C + "/ItemSelectionPanel"
    cars, weapons = p + "/CarsView", p + "/WeaponsView"
    showroom_path = "Showroom/Turntable/"
    vehicle = [{"itemName": n, "itemPrefab": showroom_path + m, "itemPrice": price, "itemAdPrice": 0,
                "is_itemUnlocked": price == 0, "health": h, "damage": d, "clipSize": 0, "accuracy": 0, "range": 0}
               for (n, price, h, d), m in zip(CARS, CAR_MODELS)]
    weapons_items = [{"itemName": n, "itemGameobject": showroom_path + m, "itemPrice": price, "itemAdPrice": 0,
                      "is_itemUnlocked": False, "power": d, "damage": d, "health": 0}
                     for (n, price, d), m in zip(WEAPONS, WEAPON_MODELS)]
    to_cars = [call(p, "ItemSelection", "SetSelectionVehicleToSelect"), show(weapons, False), show(cars, True)]
    car_arrows = strip_arrows("SelectionBarLeft", "SelectionBarRight",
                              [call(p, "ItemSelection", "SelectionBarLeftBtn"), click()],
                              [call(p, "ItemSelection", "SelectionBarRightBtn"), click()])
    # The shop's one handler reads which button called it.
    weapon_bar = [call(weapons, "ShopManager", "SelectionBarRight_LeftBtn"), click()]
    weapon_arrows = strip_arrows("left", "right", weapon_bar, weapon_bar)
    car_card = cars + "/Card"
    weapon_card = weapons + "/Card"
    return panel("ItemSelectionPanel", components=[
        image([0, 0, 0, 0]),
        {"type": "ItemSelection", "uiManager": MANAGERS, "currentScrollRect": cars + "/Strip",
         "weaponSelectionItems": cars + "/Strip", "vehicle": vehicle, "stringWRTSelectionFor": "selectedVehicle",
         "scrollSpeed": 0.5, "onEnable": to_cars},
        {"type": "Swipe_AutoRotateManager", "target": "Showroom/Turntable", "autoRotate": True,
         "defaulRrotationAxis": [0, 0.5236, 0], "autoRotationSpeed": 12, "canChangeCam": True,
         "normalViewCam": "Showroom/WeaponCam", "zoomedViewCam": "Showroom/ZoomCam"},
    ], children=[
        tab("character", "CARS", -487, to_cars + [call(p, "ItemSelection", "ShowItem"), click()], True),
        tab("p_weapon", "WEAPONS", -212, [call(p, "ItemSelection", "SetSelectionItemToSelect"),
                                         call(p, "ItemSelection", "OnClickClosePanel"), show(cars, False),
                                         show(weapons, True), call(weapons, "ShopManager", "ShowItem"), click()],
            False),
        text("DragHint", "Drag the model to turn it", (STRIP_X, 215), (600, 40), 28, MUTED, amin=(0, 0)),
        obj("CarsView", fill(), children=[
            # Either side of the model, at the panel's middle: at its left edge and left of the card.
            button("Previous", "", (75, 60), (90, 130), [call(p, "ItemSelection", "PreviousItem")], SLATE,
                   amin=(0, 0.5), children=[picture("Icon", "ui/arrow_left", (0, 0), (56, 56))]),
            button("Next", "", (-680, 60), (90, 130), [call(p, "ItemSelection", "NextItem")], SLATE,
                   amin=(1, 0.5), children=[picture("Icon", "ui/arrow_right", (0, 0), (56, 56))]),
            # The cards hang below the tabs (and move down with the top bar below a banner).
            obj("Card", rect((-350, -232), (540, 600), (1, 1), pivot=(0.5, 1)), image(WINDOW, "ui/rounded"),
                outline(SLATE),
                children=stats_card(car_card, 300) + [
                    shortfall((0, -130)),
                    action_button((0, -220), (520, 120), [home("Select_BuyItem")], 32)]),
            *index_strip("Strip", cars, [n for n, *_ in CARS], [home("SelectItemIndex")], car_arrows,
                         "selectedVehicle", car_card + "/InUse"),
        ]),
        obj("WeaponsView", fill(), active=False, components=[
            {"type": "UI", "itemSelectionUi": {
                "itemSpecs_damageSlider": weapon_card + "/Damage", "itemSelectBuyBtn": weapon_card + "/Action",
                "itemSelectBuyBtnSprites": ["ui/btn_select", "ui/btn_play", "ui/btn_locked"],
                "itemIndexBtnSprites": ["ui/index_normal", "ui/index_current"],
                "itemNameText": weapon_card + "/Name", "itemPriceText": weapon_card + "/Price",
                "itemSelectBuyBtnText": weapon_card + "/Action/Label",
                "itemSelectBuyBtnCoin": weapon_card + "/Action/Coin", "itemShortfallText": weapon_card + "/Shortfall",
                "itemSelectionMarks": weapons + "/Strip"}},
            {"type": "ShopManager", "uiManager": weapons, "weaponsItem": weapons_items, "scrollSpeed": 0.25,
             "smoothScrollTime": 0.75, "indexSelectionBtn": [weapons + "/Strip/Content/" + str(i)
                                                             for i in range(len(WEAPONS))],
             "weaponSelectionItems": weapons + "/Strip", "selectedColor": [1.0, 0.85, 0.6, 1],
             "defaultColor": WHITE, "playerPrefWRTSelectionFor": "selectedWeapon"},
        ], children=[
            obj("Card", rect((-350, -232), (540, 540), (1, 1), pivot=(0.5, 1)), image(WINDOW, "ui/rounded"),
                outline(SLATE),
                children=stats_card(weapon_card, 270, health=False) + [
                    shortfall((0, -70)),
                    action_button((0, -170), (460, 120), [call(weapons, "ShopManager", "Select_BuyItem"),
                                                          call(MANAGERS, "SceneAudio", "PlaySound", "gunShot")],
                                  40)]),
            *index_strip("Strip", weapons, [n for n, *_ in WEAPONS],
                         [call(weapons, "ShopManager", "SelectItemIndex"),
                          call(MANAGERS, "SceneAudio", "PlaySound", "gunReload")], weapon_arrows,
                         "SelectedPlayerIndex", weapon_card + "/InUse", sprite="ui/index_normal", color=WHITE,
                         text_color=NAVY),
        ]),
    ])


def iap_panel():
    packs = [("Handful", "5,000", "coins", "$0.99"), ("Sack", "25,000", "coins", "$3.99"),
             ("Vault", "100,000", "coins", "$9.99"), ("No Ads", "Remove", "advertisements", "$2.99")]
    cards = []
    for i, (name, amount, what, price) in enumerate(packs):
        x = (i - 1.5) * 400
        path = C + "/IAPSelectionPanel/Packs/Pack" + str(i)
        cards.append(obj("Pack" + str(i), rect((x, 0), (360, 520)), image(CARD, "ui/rounded"),
                         {"type": "Button", "targetGraphic": path, "onClick": [home("SelectIAPCatalog")]}, children=[
            text("Name", name.upper(), (0, 200), (320, 70), 40, WHITE, True),
            picture("Coin", "ui/coin" if i < 3 else "ui/lock", (0, 60), (150, 150), WHITE if i < 3 else MUTED),
            text("Amount", amount, (0, -60), (320, 70), 50, GOLD, True),
            text("What", what, (0, -110), (320, 44), 28, MUTED),
            button("Buy", price, (0, -195), (260, 90), [home("IAPPurchase")], GREEN, 40),
        ]))
    return panel("IAPSelectionPanel", shade=SHADE, children=[
        obj("Packs", rect((0, -10), (1600, 540)), children=cards),
        text("Notice", "Purchases are not available in this version of the game.", (0, -330), (1400, 50), 32,
             MUTED),
    ])


def modal(name, title, body, buttons, size=(1000, 520), extra=()):
    win = window("Window", (0, 0), size, [
        text("Title", title, (0, size[1] / 2 - 80), (size[0] - 80, 90), 60, WHITE, True),
        text("Body", body, (0, 30), (size[0] - 120, 160), 36, MUTED),
        *buttons])
    win["components"].extend(extra)
    return panel(name, shade=[0.02, 0.03, 0.06, 0.8], children=[win])


# The quit panel shows the MREC banner (900 units wide at the bottom left): its window is narrow enough to sit
# beside it on the narrowest screen, and moves there while the MREC shows.
def quit_panel():
    return modal("QuitPanel", "Quit Drop Point?", "Your progress is saved. See you on the road!", [
        button("YesButton", "YES", (-170, -150), (300, 110), [home("OnQuitPanelQuerie", True)],
               [0.7, 0.2, 0.2, 1]),
        button("NoButton", "NO", (170, -150), (300, 110), [home("OnQuitPanelQuerie", False)], GREEN)],
                 size=(740, 480), extra=[{"type": "BesideMrecBanner"}])


def coming_soon_panel():
    path = C + "/ComingSoonPanel"
    return modal("ComingSoonPanel", "Coming soon", "Racing other drivers is on its way. Stay tuned!", [
        button("OkButton", "OK", (0, -160), (320, 110), [show(path, False), click()], ORANGE)])


def daily_reward_panel():
    p = C + "/DailyRewardPanel"
    win = p + "/Window"
    tiles = []
    for i in range(7):
        x = (i - 3) * 200
        tiles.append(obj("Day" + str(i + 1), rect((x, 60), (180, 250)), image(SLATE, "ui/rounded", raycast=False),
                         children=[text("Title", "Day " + str(i + 1), (0, 85), (170, 50), 32, WHITE, True),
                                   picture("Coin", "ui/coin", (0, 0), (90, 90)),
                                   text("Amount", str(10 * (i + 1)), (0, -85), (170, 50), 40, WHITE, True)]))
    days = [{"dayIndex": str(i + 1), "dayRewardQuantity": 10 * (i + 1), "dayImage": win + "/Days/Day" + str(i + 1),
             "dayTitleText": win + "/Days/Day" + str(i + 1) + "/Title",
             "dayRewardText": win + "/Days/Day" + str(i + 1) + "/Amount"} for i in range(7)]
    claim = window("Window", (0, -20), (1540, 800), [
            text("Title", "Daily Rewards", (0, 320), (1000, 90), 64, WHITE, True),
            text("Hint", "Come back every day: each day's reward is a little bigger.", (0, 250), (1300, 50), 32,
                 MUTED),
            obj("Days", rect((0, 0), (1440, 260)), children=tiles),
            text("CurrentReward", "", (0, -140), (1300, 60), 40, WHITE, True),
            text("NextRewardTime", "", (0, -200), (1300, 50), 32, MUTED),
            button("ClaimButton", "CLAIM", (0, -300), (420, 120),
                   [call(p, "DailyRewardManager", "GrantReward"), click()], ORANGE, 52),
            # The coins the claim goes to, beside the button, so the claim is seen to land.
            obj("Coins", rect((-470, -300), (300, 90)), image([0.1, 0.12, 0.2, 1], "ui/rounded", raycast=False),
                children=[picture("Icon", "ui/coin", (-108, 0), (60, 60)),
                          text("Name", "COINS", (40, 24), (180, 26), 22, MUTED, True, align=2),
                          # The bar behind counts the same coins and is heard; this one counts silently.
                          obj("Amount", rect((40, -14), (180, 44)), label("0", 38, GOLD, True, 2),
                              counting(heard=False))]),
            button("CloseButton", "", (710, 340), (90, 90), [home("ShowMainMenuPanel")], SLATE,
                   children=[text("X", "X", (0, 0), (80, 80), 48, WHITE, True)]),
        ])
    # Once the day's reward is taken the shut button says so.
    claim["components"].append({"type": "ButtonCaption", "button": win + "/ClaimButton",
                                "caption": win + "/ClaimButton/Label", "interactableText": "CLAIM",
                                "notInteractableText": "CLAIMED"})
    return panel("DailyRewardPanel", shade=[0.02, 0.03, 0.06, 0.8], components=[
        {"type": "DailyRewardManager", "uiManager": MANAGERS, "claimedColor": [0.12, 0.42, 0.24, 1],
         "availableColor": ORANGE, "normalColor": SLATE, "days": days}], children=[claim])


def managers():
    m = C + "/MainMenuPanel/"
    item = C + "/ItemSelectionPanel/CarsView/Card/"
    reward = C + "/DailyRewardPanel/Window/"
    return obj("Managers", {
        "type": "UI",
        "mainMenuUi": {"mainMenuPanel": C + "/MainMenuPanel", "itemSelectionPanel": C + "/ItemSelectionPanel",
                       "modeSelectionPanel": C + "/ModeSelectionPanel",
                       "challengeSelectionPanel": C + "/ChallengeSelectionPanel",
                       "levelSelectionPanel": C + "/LevelSelectionPanel", "settingsPanel": C + "/SettingsPanel",
                       "iapSelectionPanel": C + "/IAPSelectionPanel", "quitPanel": C + "/QuitPanel",
                       "dailyRewardPanel": C + "/DailyRewardPanel", "comingSoonPanel": C + "/ComingSoonPanel",
                       "backBtnTopBar": C + "/TopBar/BackButton", "panelTitleText": C + "/TopBar/Title"},
        "itemSelectionUi": {"itemSpecs_healthSlider": item + "Health", "itemSpecs_damageSlider": item + "Damage",
                            "itemSelectBuyBtnSprites": ["ui/btn_select", "ui/btn_play", "ui/btn_locked"],
                            "itemSelectBuyBtn": item + "Action",
                            "characterSelectBtn": C + "/ItemSelectionPanel/character",
                            "pWeaponSelectBtn": C + "/ItemSelectionPanel/p_weapon",
                            "itemNameText": item + "Name", "itemPriceText": item + "Price",
                            "itemSelectBuyBtnText": item + "Action/Label", "itemSelectBuyBtnCoin": item + "Action/Coin",
                            "itemShortfallText": item + "Shortfall",
                            "itemSelectionMarks": C + "/ItemSelectionPanel/CarsView/Strip"},
        "loadingUi": LOADING_UI,
        "dailyRewardUi": {"currentRewardText": reward + "CurrentReward",
                          "nextRewardTimeText": reward + "NextRewardTime", "rewardClaimBtn": reward + "ClaimButton",
                          "coinsText": reward + "Coins/Amount"},
    }, {"type": "LoadingManager", "uiManager": MANAGERS}, {"type": "SceneAudio", "music": ""}, {
        "type": "ApplicationManager",
        **store_profiles(),
        "cp": m + "CrossPromotion",
        "rateButton": m + "Links/RateButton", "privacyPolicyButton": m + "Links/PrivacyPolicyButton",
        "TermsOfuseButton": m + "Links/TermsOfUseButton", "moreGameButton": m + "Links/MoreGamesButton",
        "appNameTexts": [m + "AppName"], "appVersionTexts": [m + "Version"],
    }, {
        "type": "HomeSceneManager", "uiManager": MANAGERS, "characterCam": "Showroom/CharacterCam",
        "weaponCam": "Showroom/WeaponCam",
        "levels_button_container": [C + "/LevelSelectionPanel/Levels/" + str(i) for i in range(LEVELS)],
    }, layer=0)


def scene():
    panels = canvas(C, children=[
        main_menu(), mode_panel(), challenge_panel(), level_panel(), item_panel(), iap_panel(),
        {"prefab": "ui/SettingsPanel"}, top_bar(), daily_reward_panel(), coming_soon_panel(), quit_panel(),
        {"prefab": "ui/LoadingPanel"}])
    return {"objects": [obj("EventSystem", {"type": "EventSystem"}, layer=0), managers(), showroom(), panels]}


def main():
    write_scene("home", scene()["objects"], "make_home_scene.py", sys.argv[1] if len(sys.argv) > 1 else None)


if __name__ == "__main__":
    main()
