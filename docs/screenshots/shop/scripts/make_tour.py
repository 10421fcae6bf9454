#!/usr/bin/env python3
"""Writes tour.json, match_tour.json and neon_tour.json: three launches on the same saved data,
played through the game's own buttons in a 540 x 960 window, taking the shop's and the adverts'
screenshots on the way (see ../README.md and ../../ads/README.md).

    python3 docs/screenshots/shop/scripts/make_tour.py
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
SHOP_SHOTS = "docs/screenshots/shop"
AD_SHOTS = "docs/screenshots/ads"
OVERLAY = "HouseAdsOverlay/FullScreen"
SHOP = "Canvas/Shop"
BALLS = f"{SHOP}/Balls/Row/Viewport/Content"
TRAILS = f"{SHOP}/Trails/Row/Viewport/Content"
NOTICE = "Canvas/EnterName/Containpanel"

# Window pixels, origin at the bottom-left corner. A drag over the cards' upper half moves a row.
ONE_CARD_ON = {"do": "swipe", "from": [400, 430], "to": [160, 430], "seconds": 0.3}
TWO_CARDS_ON = {"do": "swipe", "from": [500, 430], "to": [20, 430], "seconds": 0.3}
STRAIGHT = {"do": "swipe", "from": [280, 75], "to": [288, 575], "seconds": 0.1}
TURN_CAROUSEL = {"do": "swipe", "from": [420, 480], "to": [300, 480], "seconds": 0.2}


SINGLE_PLAYER = [{"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
                 {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
                 {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
                 {"do": "waitUntil", "screen": "EnterName", "timeout": 10}, {"do": "wait", "seconds": 1.0}]


def shot(folder, name, settle=1.0):
    return [{"do": "wait", "seconds": settle}, {"do": "screenshot", "to": f"{folder}/{name}.png"}]


def tap(path, settle=0.6):
    return [{"do": "tap", "path": path}, {"do": "wait", "seconds": settle}]


def close_advert():
    return [{"do": "waitUntil", "object": f"{OVERLAY}/CloseBtn", "active": True, "timeout": 15},
            {"do": "tap", "path": f"{OVERLAY}/CloseBtn"},
            {"do": "waitUntil", "object": OVERLAY, "active": False, "timeout": 5}]


def throw(advert_after=False, picture=None):
    steps = [STRAIGHT, {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 5}]
    if picture:
        steps += [{"do": "wait", "seconds": 0.75}, {"do": "screenshot", "to": picture}]
    steps += [{"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 60},
              {"do": "wait", "seconds": 0.3}]
    if advert_after:
        steps += [{"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
                  *shot(AD_SHOTS, "interstitial", 0.8), *close_advert()]
    else:
        steps += [{"do": "repeat", "times": 1, "until": {"object": OVERLAY, "active": False}, "steps": close_advert()}]
    return steps + [{"do": "tap", "at": [270, 450]}, {"do": "wait", "seconds": 0.8}]


def tour():
    return [
        # Launch: the app-open advert comes up over the boot scene.
        {"do": "waitUntil", "scene": "boot", "timeout": 5},
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 20},
        *shot(AD_SHOTS, "app_open", 0.8), *close_advert(),
        {"do": "waitUntil", "scene": "Detail", "timeout": 30},
        {"do": "waitUntil", "object": "Canvas/ContinueBtn", "active": True, "timeout": 40},
        *tap("Canvas/ContinueBtn"),
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 30},
        {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": True, "timeout": 10},
        *shot(AD_SHOTS, "banner_main_menu", 1.5),

        # The shop: the ball tab, a ball bought, its detail page.
        *tap("Canvas/MainMenu/BallSelectBtn", 1.2),
        *shot(SHOP_SHOTS, "shop_balls", 0.5),
        ONE_CARD_ON, {"do": "wait", "seconds": 1.5},
        *tap(f"{BALLS}/Ball1/BuyGroup/PriceBtn"),
        {"do": "assert", "field": "mainScript.score", "equals": 750},
        *tap(f"{BALLS}/Ball1/SelectBtn"),
        *tap(f"{BALLS}/Ball1/InfoBtn"),
        *shot(SHOP_SHOTS, "shop_ball_detail", 0.8),
        *tap(f"{SHOP}/Panel/Box/CloseBtn"),

        # The trail tab: the flame trail bought and chosen.
        *tap(f"{SHOP}/TrailsTab", 1.0),
        TWO_CARDS_ON, {"do": "wait", "seconds": 1.5},
        *shot(SHOP_SHOTS, "shop_trails", 0.3),
        *tap(f"{TRAILS}/Trail2/BuyGroup/PriceBtn"),
        *tap(f"{TRAILS}/Trail2/SelectBtn"),
        {"do": "assert", "field": "mainScript.score", "equals": 350},
        {"do": "assert", "pref": "LastSelectedTextureIndex", "equals": 2},

        # The rewarded coin advert, during and after its countdown.
        {"do": "waitUntil", "field": "GAdManager.rewardedReady", "equals": True, "timeout": 10},
        *tap(f"{SHOP}/FreeCoinsBtn", 1.2),
        {"do": "screenshot", "to": f"{AD_SHOTS}/rewarded_countdown.png"},
        {"do": "waitUntil", "object": f"{OVERLAY}/CloseBtn", "active": True, "timeout": 15},
        *shot(AD_SHOTS, "rewarded_closable", 0.3),
        *close_advert(),
        {"do": "assert", "field": "mainScript.score", "equals": 450},

        *tap(f"{SHOP}/CloseBtn", 1.0),
        {"do": "quit"},
    ]


def match_tour():
    """The second launch, on the first one's data: a match with the flame trail, the carousel on
    the way, the interstitial after the third throw and the game-over screen's native panel."""
    return [
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 30},
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 20},
        *close_advert(),
        {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": True, "timeout": 10},


        # A single-player match.
        *tap("Canvas/MainMenu/PlayBtn", 0.3),
        {"do": "waitUntil", "screen": "ModeSelect", "timeout": 10}, {"do": "wait", "seconds": 1.5},
        # The mode card's own calls (its pop-in can outlast a slow machine's waits).
        *SINGLE_PLAYER,
        # The one-time notice of the first mode choice, where this data folder has not seen it.
        {"do": "repeat", "times": 1, "until": {"object": NOTICE, "active": False}, "steps": [
            {"do": "waitUntil", "object": f"{NOTICE}/Box/OkBtn", "active": True, "timeout": 15},
            *tap(f"{NOTICE}/Box/OkBtn")]},
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 10},
        {"do": "wait", "seconds": 0.8},
        {"do": "tap", "at": [270, 750]},
        {"do": "waitUntil", "screen": "InGame", "timeout": 10},

        # The carousel: both sets.
        *tap("Canvas/InGame/BallSelectBtn", 1.5),
        *shot(SHOP_SHOTS, "carousel_set1", 0.5),
        *tap("Canvas/BallSelect/ArrowsParent/RightArrow", 0.5),
        TURN_CAROUSEL,
        *shot(SHOP_SHOTS, "carousel_set2", 1.5),
        *tap("Canvas/BallSelect/OkBtn", 1.5),
        {"do": "waitUntil", "screen": "InGame", "timeout": 10},
        {"do": "wait", "seconds": 1.0},

        # Rolls with the flame trail; the interstitial after the third throw.
        *throw(picture=f"{SHOP_SHOTS}/roll_trail_flame.png"),
        *throw(),
        *throw(advert_after=True),
        # The rest of the match is not pictured: its frames are filled in and the match ends.
        {"do": "set", "field": "mainScript.runningTotalScoreArray",
         "value": [[20, 39, 48, 68, 88, 107, 116, 136, 165, 187]] + [[-1] * 10] * 3},
        {"do": "call", "target": "mainScript", "method": "gameCompleteEvent"},
        {"do": "waitUntil", "screen": "GameOver", "timeout": 10},
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
        *close_advert(),
        {"do": "waitUntil", "field": "Canvas/GameOver/NativeAdPanel:NativeAdHandler.hasAdvert", "equals": True,
         "timeout": 10},
        *shot(AD_SHOTS, "native_panel", 3.0),

        {"do": "quit"},
    ]


def neon_tour():
    """A third launch: the neon-night theme and the neon trail chosen in the shop, and one roll."""
    return [
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 30},
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 20},
        *close_advert(),
        # From the third start the rate prompt may open by itself: declined.
        {"do": "wait", "seconds": 3.0},
        {"do": "repeat", "times": 1, "until": {"object": "Canvas/RateGameMsg/BG", "active": False}, "steps": [
            *tap("Canvas/RateGameMsg/BG/Box/NoBtn", 1.0)]},
        *tap("Canvas/MainMenu/BallSelectBtn", 1.5),
        *tap(f"{SHOP}/ThemesBtn", 1.5),
        *tap(f"{SHOP}/Themes/Grid/Theme2/Picture"),
        *shot(SHOP_SHOTS, "shop_themes", 0.3),
        *tap(f"{SHOP}/Themes/CloseBtn"),
        {"do": "call", "target": f"{SHOP}/Trails:PrefabManager", "method": "SelectTrail", "arg": 5},
        *tap(f"{SHOP}/CloseBtn", 1.5),
        *tap("Canvas/MainMenu/PlayBtn", 0.3),
        {"do": "waitUntil", "screen": "ModeSelect", "timeout": 10},
        *SINGLE_PLAYER,
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 10},
        {"do": "wait", "seconds": 0.8},
        {"do": "tap", "at": [270, 750]},
        {"do": "waitUntil", "screen": "InGame", "timeout": 10},
        {"do": "wait", "seconds": 1.0},
        STRAIGHT, {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 5},
        *shot(SHOP_SHOTS, "roll_trail_neon_theme", 0.75),
        {"do": "quit"},
    ]


if __name__ == "__main__":
    for name, steps in (("tour", tour()), ("match_tour", match_tour()), ("neon_tour", neon_tour())):
        with open(HERE / f"{name}.json", "w") as f:
            json.dump({"settings": {"advertsFill": True}, "steps": steps}, f, indent=1)
            f.write("\n")
