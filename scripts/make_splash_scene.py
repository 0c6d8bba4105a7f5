#!/usr/bin/env python3
"""Writes content/scenes/splash.json: the scene the game opens on. It holds the objects that live for the
whole run (the saved game, audio, the advertising services and their consent popup) and the four screens
shown before home: the studio's, the title, the privacy prompt and a short loading screen.

    scripts/make_splash_scene.py [CONTENT_DIR]
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing left beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import (GREEN, GREY, LOADING_UI, MANAGERS, MUTED, NAVY, ORANGE, SLATE, WHITE, button,  # noqa: E402
                      call, canvas, fill, image, instance, node, panel, rect, show, store_profiles, text, window,
                      write_scene)

ADS = "Ads"
CONSENT = ADS + "/AdsCanvas/ConsentErrorPopup"
C = "Canvas/"

# What a new player's saved game starts as.
NEW_GAME = {
    "username": "", "selectedMode": "story mode", "selectedChallenge": "free ride", "storyMode_levelCompleted": 0,
    "selectedItemIndex": 0, "unlockedWeapons": ["Pistol"], "coins": 0, "gems": 0, "dailyRewardLastLogin": "",
    "dailyRewardNextReward": "", "dailyRewardNextRewardTime": "", "dailyRewardCurrentDay": 0,
    "is_rewardClaimed": False, "nextRewardTime": 0, "masterVolume": 0.7, "musicVolume": 0.6, "sfxVolume": 0.6,
    "vibration": 1, "renderQualityIndex": 2, "rccControlIndex": 0, "currentLevelIndex": 0, "playerIndex": 0,
    "tutorialPassed": 0, "gameStoryIntroCutscenePlayed": 0}

# The game's orange, as the popup has always written it (a whole 1 where the screens write 1.0).
POPUP_ORANGE = [1, 0.55, 0.1, 1]

AD_FORMATS = ["AppOpenAdController", "BannerViewController", "BannerViewMrecController",
              "InterstitialAdController", "RewardedAdController"]


# The splash's captions take the engine's raycast default and sit on the layer of their canvas.
def caption(name, txt, pos, size, font, color=WHITE, bold=False, align=1, amin=(0.5, 0.5), pivot=(0.5, 0.5)):
    return text(name, txt, pos, size, font, color, bold, align, amin, pivot, layer=None, raycast=None)


def splash_button(name, txt, pos, size, on_click, color=None, font=None):
    return button(name, txt, pos, size, on_click, color, font, amin=None, label_color=None, layer=None)


def screen(name, colour, children):
    """One of the screens: hidden until the splash manager shows it, covering the whole screen."""
    return panel(name, children, shade=colour, layer=None)


def ads():
    # The controller finds each format's component on this same object.
    controller = {"type": "GoogleMobileAdsController", **{f[0].lower() + f[1:]: ADS for f in AD_FORMATS},
                  "_consentController": ADS}
    popup = node("ConsentErrorPopup", fill(), image([0, 0, 0, 0.6]), active=False, children=[
        window("Window", (0, 0), (1100, 520), [
            caption("Title", "Advertising consent", (0, -80), (1000, 90), 56, POPUP_ORANGE, True, amin=(0.5, 1)),
            caption("Message", "", (0, 20), (980, 200), 38),
            splash_button("CloseButton", "OK", (-210, -180), (380, 110), [show(CONSENT, False)]),
            splash_button("PrivacyOptionsButton", "PRIVACY OPTIONS", (210, -180), (380, 110),
                          [call(ADS, "GoogleMobileAdsController", "OpenPrivacyOptions")], SLATE, 34),
        ], color=[0.12, 0.14, 0.22, 1], outline_color=POPUP_ORANGE, distance=4, layer=None)])
    return node(ADS, controller, *[{"type": f, "use_testId": True} for f in AD_FORMATS],
                {"type": "GoogleMobileAdsConsentController", "_errorPopup": CONSENT,
                 "_errorText": CONSENT + "/Window/Message",
                 "_privacyButton": CONSENT + "/Window/PrivacyOptionsButton"},
                children=[canvas("AdsCanvas", sorting=50, children=[popup])])


def managers():
    return node(MANAGERS, {"type": "UI", "splashUi": {
        "companyPanel": C + "CompanyPanel", "splashPanel": C + "SplashPanel", "privacyPanel": C + "PrivacyPanel",
        "dummyLoadingPanel": C + "DummyLoadingPanel"}, "loadingUi": LOADING_UI},
        {"type": "SplashManager", "uiManager": MANAGERS, "comapanyScreenTime": 2, "splashScreenTime": 2,
         "sceneLoadingDelay": 0.5, "dummyLoadingTime": 1.5},
        {"type": "LoadingManager", "uiManager": MANAGERS},
        {"type": "ApplicationManager", **store_profiles(), "appNameTexts": [C + "SplashPanel/AppName"],
         "appVersionTexts": [C + "SplashPanel/Version"]})


def company_screen():
    return screen("CompanyPanel", [0.02, 0.02, 0.04, 1], [
        caption("Studio", "WAYPOINT STUDIO", (0, 40), (1400, 130), 88, WHITE, True),
        caption("Presents", "presents", (0, -60), (800, 70), 40, MUTED)])


def title_screen():
    return screen("SplashPanel", NAVY, [
        caption("Title", "DROP POINT", (0, 110), (1600, 200), 150, ORANGE, True),
        caption("Tagline", "Pick up. Drive. Deliver.", (0, -30), (1400, 80), 52),
        # Filled in by the application manager.
        caption("AppName", "", (60, 36), (700, 60), 36, MUTED, align=0, amin=(0, 0), pivot=(0, 0)),
        caption("Version", "", (-60, 36), (400, 60), 36, MUTED, align=2, amin=(1, 0), pivot=(1, 0))])


PRIVACY_TEXT = ("We keep your progress on this device only. To show advertisements and to improve the game, our "
                "advertising partners may use a device identifier and coarse usage data. Please read the Privacy "
                "Policy and the Terms of Use, then tap Accept to play.")


def privacy_screen():
    links = [("PrivacyPolicyButton", "PRIVACY POLICY", "OpenPrivacyPolicy"),
             ("TermsOfUseButton", "TERMS OF USE", "OpenTermsOfUse"), ("RateButton", "RATE US", "OpenRateUs")]
    splash = [call(MANAGERS, "SplashManager", m) for _, _, m in links]
    return screen("PrivacyPanel", [0.0, 0.0, 0.0, 0.85], [
        window("Window", (0, 0), (1300, 820), [
            caption("Title", "Privacy and Terms", (0, 320), (1100, 100), 64, ORANGE, True),
            caption("Body", PRIVACY_TEXT, (0, 110), (1120, 300), 36, align=0),
            node("Links", rect((0, -125), (1240, 100)), children=[
                splash_button(name, txt, ((i - 1) * 410, 0), (390, 96), [hook], SLATE, 36)
                for i, ((name, txt, _), hook) in enumerate(zip(links, splash))]),
            splash_button("AcceptButton", "ACCEPT", (230, -290), (400, 130),
                          [call(MANAGERS, "SplashManager", "AcceptPrivacy")], GREEN),
            splash_button("CloseButton", "CLOSE", (-230, -290), (400, 130),
                          [call(MANAGERS, "SplashManager", "CloseApp")], GREY),
        ], color=[0.12, 0.15, 0.25, 1], layer=None)])


def loading_screen():
    return screen("DummyLoadingPanel", NAVY, [
        caption("Title", "DROP POINT", (0, 120), (1400, 160), 110, ORANGE, True),
        caption("Loading", "Loading...", (0, -100), (800, 70), 44)])


def scene():
    return [node("GameDataManager", {"type": "GameDataManager", "gameData": NEW_GAME}),
            instance("audio/AudioManager"), node("InternetReachability", {"type": "InternetReachability"}),
            ads(), node("appodeal", {"type": "appodeal"}), node("EventSystem", {"type": "EventSystem"}),
            managers(),
            canvas("Canvas", children=[company_screen(), title_screen(), privacy_screen(), loading_screen(),
                                       instance("ui/LoadingPanel")])]


def main():
    write_scene("splash", scene(), "make_splash_scene.py", sys.argv[1] if len(sys.argv) > 1 else None)


if __name__ == "__main__":
    main()
