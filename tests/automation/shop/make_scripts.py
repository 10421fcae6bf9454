#!/usr/bin/env python3
"""Writes the shop's automation scripts of this folder (run by hand after changing it).

The headless screen is 1080 x 1920 pixels, one pixel per canvas unit, so positions below are the
shop's own layout figures (tools/game_scene/shop.py)."""
import json

SHOP = "Canvas/Shop"
BALL_CARDS = f"{SHOP}/Balls/Row/Viewport/Content"
TRAIL_CARDS = f"{SHOP}/Trails/Row/Viewport/Content"
BALL_SKIN = "ball/ballMesh/TextureBallSkin:MeshRenderer.texture"
CHOOSER = f"{SHOP}/Trails:PrefabManager"
NOTICE = "Canvas/EnterName/Containpanel"

# A drag across the upper half of the cards (their pictures take no touch) moves a row by two cards.
TWO_CARDS_ON = {"do": "swipe", "from": [1000, 860], "to": [40, 860], "seconds": 0.3}
ONE_CARD_ON = {"do": "swipe", "from": [800, 860], "to": [320, 860], "seconds": 0.3}
STRAIGHT = {"do": "swipe", "from": [560, 150], "to": [575, 1150], "seconds": 0.1}
# Far to the right and fast: the ball is in the gutter before the pins.
GUTTER = {"do": "swipe", "from": [200, 150], "to": [1000, 1150], "seconds": 0.1}


def main_menu():
    return [{"do": "waitUntil", "screen": "MainMenu", "timeout": 10}, {"do": "wait", "seconds": 1}]


def open_shop():
    return [{"do": "call", "target": f"{SHOP}:shopmanager", "method": "shopopen"},
            {"do": "waitUntil", "object": SHOP, "active": True, "timeout": 5},
            {"do": "wait", "seconds": 0.5}]


def close_shop():
    return [{"do": "tap", "path": f"{SHOP}/CloseBtn"},
            {"do": "waitUntil", "object": SHOP, "active": False, "timeout": 5}]


def swipe_cards(times):
    steps = []
    for _ in range(times):
        steps += [TWO_CARDS_ON, {"do": "wait", "seconds": 1.2}]
    return steps


def unlocked(card, yes=True):
    return [{"do": "waitUntil", "object": f"{card}/SelectBtn", "active": yes, "timeout": 10},
            {"do": "waitUntil", "object": f"{card}/BuyGroup", "active": not yes, "timeout": 10}]


def start_match(mode, players):
    return [
        {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": mode},
        {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": players},
        {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
        {"do": "waitUntil", "screen": "EnterName", "timeout": 5},
        # The one-time notice of the first mode choice, closed by its button where it is up.
        {"do": "repeat", "times": 1, "until": {"object": NOTICE, "active": False}, "steps": [
            {"do": "waitUntil", "object": f"{NOTICE}/Box/OkBtn", "active": True, "timeout": 15},
            {"do": "wait", "seconds": 0.3},
            {"do": "tap", "path": f"{NOTICE}/Box/OkBtn"},
            {"do": "waitUntil", "object": NOTICE, "active": False, "timeout": 5}]},
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 5},
        {"do": "wait", "seconds": 0.5},
        {"do": "tap", "at": [540, 1500]},
        {"do": "waitUntil", "screen": "InGame", "timeout": 5},
    ]


def throw(swipe):
    return [swipe,
            {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 10},
            {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 30}]


def write(name, steps, settings=None):
    with open(f"{name}.json", "w") as f:
        json.dump({"settings": settings, "steps": steps} if settings else {"steps": steps}, f, indent=1)
        f.write("\n")


# [SECTION] Buying at exactly the balance, one coin short, and a restart

BALL8 = f"{BALL_CARDS}/Ball8"  # GALAXY, 1000 coins: a new install's whole balance

write("buy_at_balance", main_menu() + open_shop() + [
    {"do": "assert", "field": "mainScript.score", "equals": 1000},
    *swipe_cards(4),
    {"do": "assert", "field": f"{SHOP}/Balls/Row/Scrollbar:Scrollbar.value", "atLeast": 0.53},
    {"do": "assert", "field": f"{SHOP}/Balls/Row/Scrollbar:Scrollbar.value", "atMost": 0.54},
    # One coin short: refused, and nothing changes.
    {"do": "set", "field": "mainScript.score", "value": 999},
    {"do": "tap", "path": f"{BALL8}/BuyGroup/PriceBtn"},
    {"do": "wait", "seconds": 0.2},
    {"do": "assert", "field": "mainScript.score", "equals": 999},
    {"do": "assert", "field": f"{BALL8}:ballselect.isunlock", "equals": False},
    *unlocked(BALL8, False),
    # Exactly the balance: bought, nothing left.
    {"do": "set", "field": "mainScript.score", "value": 1000},
    {"do": "tap", "path": f"{BALL8}/BuyGroup/PriceBtn"},
    {"do": "wait", "seconds": 0.2},
    {"do": "assert", "field": "mainScript.score", "equals": 0},
    {"do": "assert", "pref": "score", "equals": 0},
    {"do": "assert", "field": f"{SHOP}/Wallet/Text:Text.text", "equals": "0"},
    {"do": "assert", "field": f"{BALL8}:ballselect.isunlock", "equals": True},
    {"do": "assert", "pref": "isUnlocked_8", "equals": 1},
    *unlocked(BALL8),
    {"do": "tap", "path": f"{BALL8}/SelectBtn"},
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/8"},
    {"do": "assert", "field": f"{BALL8}/SelectBtn/Text:Text.text", "equals": "Selected"},
    *close_shop(),
    {"do": "quit"},
])

write("buy_at_balance_restart", main_menu() + [
    {"do": "assert", "field": "mainScript.score", "equals": 0},
    {"do": "assert", "field": "mainScript.selectedIndex", "equals": 8},
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/8"},
    *open_shop(),
    {"do": "assert", "field": f"{SHOP}/Wallet/Text:Text.text", "equals": "0"},
    {"do": "assert", "field": f"{BALL8}:ballselect.isunlock", "equals": True},
    *unlocked(BALL8),
    {"do": "assert", "field": f"{BALL8}/SelectBtn/Text:Text.text", "equals": "Selected"},
    {"do": "assert", "field": f"{BALL_CARDS}/Ball9:ballselect.isunlock", "equals": False},
])

# [SECTION] The chosen skin on the ball at the match start and after every shot

BALL2 = f"{BALL_CARDS}/Ball2"  # DUSK, 300 coins
SKIN_AFTER_EVERY_SHOT = [
    *throw(STRAIGHT),
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/2"},
    # Something else dresses the ball while it waits: the next ball reset puts the skin back.
    {"do": "set", "field": BALL_SKIN, "value": "BallTextures/15"},
    {"do": "wait", "seconds": 0.3},
    {"do": "tap", "at": [540, 900]},  # closes the scorecard
    {"do": "wait", "seconds": 0.5},
]

write("skin_in_match", main_menu() + open_shop() + [
    *swipe_cards(1),
    {"do": "tap", "path": f"{BALL2}/BuyGroup/PriceBtn"},
    *unlocked(BALL2),
    {"do": "tap", "path": f"{BALL2}/SelectBtn"},
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/2"},
    {"do": "assert", "pref": "SelectedTextureIndex", "equals": 2},
    # A preview leaves the ball in play alone, and the match start puts the skin on the preview.
    {"do": "tap", "path": f"{BALL_CARDS}/Ball1/InfoBtn"},
    {"do": "waitUntil", "object": f"{SHOP}/Panel/Box/Pages/Page1", "active": True, "timeout": 10},
    {"do": "assert", "field": "shopPreviewBall:MeshRenderer.texture", "equals": "BallTextures/1"},
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/2"},
    {"do": "tap", "path": f"{SHOP}/Panel/Box/CloseBtn"},
    *close_shop(),
    {"do": "set", "field": BALL_SKIN, "value": "BallTextures/15"},
    *start_match(0, 1),
    {"do": "assert", "field": BALL_SKIN, "equals": "BallTextures/2"},
    {"do": "assert", "field": "shopPreviewBall:MeshRenderer.texture", "equals": "BallTextures/2"},
    {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": 21,
     "steps": SKIN_AFTER_EVERY_SHOT},
    {"do": "assert", "field": "mainScript.totalThrowsVal", "atLeast": 11},
])

# [SECTION] A trail bought, chosen and attached, and laid behind the rolling ball

FLAME = f"{TRAIL_CARDS}/Trail2"  # template 2, trail number 2: 400 coins or an advert

write("trail_attached", main_menu() + open_shop() + [
    {"do": "assert", "field": f"{CHOOSER}.lastTrailInstance", "equals": "ball/TrailNone"},
    {"do": "tap", "path": f"{SHOP}/TrailsTab"},
    {"do": "waitUntil", "object": f"{SHOP}/Trails", "active": True, "timeout": 10},
    {"do": "wait", "seconds": 0.3},
    {"do": "assert", "field": f"{SHOP}/Title:Text.text", "equals": "TRAILS"},
    *unlocked(f"{TRAIL_CARDS}/Trail1"),  # trail 3, open from the start
    *unlocked(FLAME, False),
    *swipe_cards(1),
    {"do": "tap", "path": f"{FLAME}/BuyGroup/PriceBtn"},
    {"do": "assert", "field": "mainScript.score", "equals": 600},
    {"do": "assert", "pref": "_Unlocked2", "equals": 1},
    *unlocked(FLAME),
    {"do": "tap", "path": f"{FLAME}/SelectBtn"},
    {"do": "assert", "field": f"{CHOOSER}.lastTrailInstance", "equals": "ball/TrailFlame"},
    {"do": "assert", "pref": "LastSelectedTextureIndex", "equals": 2},
    {"do": "assert", "field": f"{FLAME}/SelectBtn/Text:Text.text", "equals": "Selected"},
    {"do": "waitUntil", "object": "ball/TrailFlame/Fire", "active": True, "timeout": 10},
    *close_shop(),
    # The shop reopens on the ball tab.
    *open_shop(),
    {"do": "assert", "field": f"{SHOP}/Title:Text.text", "equals": "BALLS"},
    *close_shop(),
    *start_match(0, 1),
    {"do": "assert", "field": "ball/TrailFlame/Fire:BallTrail.emittedCount", "equals": 0},
    *throw(STRAIGHT),
    {"do": "assert", "field": "ball/TrailFlame/Fire:BallTrail.emittedCount", "atLeast": 100},
    {"do": "assert", "field": "ball/TrailFlame/Embers:BallTrail.emittedCount", "atLeast": 40},
])

# [SECTION] A lost match against the computer takes the balance below zero; the shop then refuses

GUTTER_TURN = [
    {"do": "waitUntil", "any": [{"all": [{"field": "mainScript.aiPlaying", "equals": False},
                                         {"field": "mainScript.scorecardActive", "equals": False},
                                         {"field": "mainScript.shotStarted", "equals": False}]},
                                {"field": "mainScript.bGameComplete", "equals": True}], "timeout": 60},
    {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "times": 1,
     "steps": throw(GUTTER)},
]

write("below_zero", main_menu() + open_shop() + [
    # Spend everything on the galaxy ball first.
    *swipe_cards(4),
    {"do": "tap", "path": f"{BALL8}/BuyGroup/PriceBtn"},
    {"do": "assert", "field": "mainScript.score", "equals": 0},
    *close_shop(),
    *start_match(1, 2),
    {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": 40, "steps": GUTTER_TURN},
    {"do": "assert", "field": "mainScript.runningTotalScoreArray[0][9]", "equals": 0},
    {"do": "assert", "field": "mainScript.score", "equals": -100},
    {"do": "assert", "pref": "score", "equals": -100},
    {"do": "waitUntil", "screen": "GameOver", "timeout": 5},
    {"do": "call", "target": "mainScript", "method": "quitToMainMenu"},
    {"do": "waitUntil", "screen": "MainMenu", "timeout": 5},
    *open_shop(),
    {"do": "assert", "field": f"{SHOP}/Wallet/Text:Text.text", "equals": "-100"},
    # Every coin price is refused: the balls either side of the galaxy ball, and trails.
    {"do": "tap", "path": f"{BALL_CARDS}/Ball9/BuyGroup/PriceBtn"},
    {"do": "tap", "path": f"{BALL_CARDS}/Ball7/BuyGroup/PriceBtn"},
    {"do": "call", "target": f"{BALL_CARDS}/Ball1:ballselect", "method": "BAllunlockbtn", "arg": 250},
    *unlocked(f"{BALL_CARDS}/Ball7", False),
    *unlocked(f"{BALL_CARDS}/Ball9", False),
    {"do": "tap", "path": f"{SHOP}/TrailsTab"},
    {"do": "waitUntil", "object": f"{SHOP}/Trails", "active": True, "timeout": 10},
    *swipe_cards(1),
    {"do": "tap", "path": f"{FLAME}/BuyGroup/PriceBtn"},
    {"do": "call", "target": f"{TRAIL_CARDS}/Trail10:trailselect", "method": "Trailunlockbtn", "arg": 300},
    {"do": "assert", "field": "mainScript.score", "equals": -100},
    {"do": "assert", "pref": "score", "equals": -100},
    *[{"do": "assert", "field": f"{BALL_CARDS}/Ball{i}:ballselect.isunlock", "equals": False} for i in (1, 7, 9)],
    *[{"do": "assert", "field": f"{TRAIL_CARDS}/Trail{j}:trailselect.isunlock", "equals": False} for j in (2, 10)],
    *unlocked(FLAME, False),
    # A coin reward brings the balance up by a hundred.
    {"do": "call", "target": "mainScript", "method": "GetReward"},
    {"do": "wait", "seconds": 0.1},
    {"do": "assert", "field": "mainScript.score", "equals": 0},
    {"do": "assert", "pref": "score", "equals": 0},
    {"do": "assert", "field": f"{SHOP}/Wallet/Text:Text.text", "equals": "0"},
])

# [SECTION] A rewarded advert asked for by one ball card unlocks that card, whichever card the ad
# manager hands the grant to (it finds the first ball card of the scene)

OVERLAY = "HouseAdsOverlay/FullScreen"
BALL3 = f"{BALL_CARDS}/Ball3"  # VIOLET GLITTER: 400 coins or an advert


def close_advert():
    return [{"do": "waitUntil", "object": f"{OVERLAY}/CloseBtn", "active": True, "timeout": 10},
            {"do": "tap", "path": f"{OVERLAY}/CloseBtn"},
            {"do": "waitUntil", "object": OVERLAY, "active": False, "timeout": 5}]


write("ball_advert_unlock", [
    {"do": "waitUntil", "screen": "MainMenu", "timeout": 10},
    # The app-open advert comes up once, soon after start-up.
    {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
    *close_advert(),
    *open_shop(),
    *swipe_cards(1),
    ONE_CARD_ON, {"do": "wait", "seconds": 1.2},
    {"do": "waitUntil", "field": "GAdManager.rewardedReady", "equals": True, "timeout": 5},
    {"do": "tap", "path": f"{BALL3}/BuyGroup/AdBtn"},
    {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 5},
    *close_advert(),
    {"do": "assert", "field": f"{BALL3}:ballselect.isunlock", "equals": True},
    {"do": "assert", "pref": "isUnlocked_3", "equals": 1},
    *unlocked(BALL3),
    {"do": "assert", "field": f"{BALL_CARDS}/Ball1:ballselect.isunlock", "equals": False},
    {"do": "assert", "field": "mainScript.score", "equals": 1000},
], settings={"advertsFill": True})
