#!/usr/bin/env python3
"""Writes the adverts' automation scripts of this folder (run by hand after changing it).

Both turn advert fill on (scripts play without adverts otherwise) and use the embedded advert-id
document (ShowNo 3) and catalogue, so they need no network."""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OVERLAY = "HouseAdsOverlay/FullScreen"
SETTINGS = {"advertsFill": True}


def close_advert():
    return [{"do": "waitUntil", "object": f"{OVERLAY}/CloseBtn", "active": True, "timeout": 10},
            {"do": "tap", "path": f"{OVERLAY}/CloseBtn"},
            {"do": "waitUntil", "object": OVERLAY, "active": False, "timeout": 5}]


def launch():
    # The app-open advert comes up once, soon after start-up.
    return [{"do": "waitUntil", "screen": "MainMenu", "timeout": 10},
            {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
            *close_advert()]


STRAIGHT = {"do": "swipe", "from": [560, 150], "to": [575, 1150], "seconds": 0.1}


def ball(advert):
    """One throw. With `advert` the interstitial must come up after it (the count is then 0);
    without, it must not."""
    steps = [STRAIGHT,
             {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 2},
             {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 30},
             {"do": "wait", "seconds": 0.3}]
    if advert is True:
        steps += [{"do": "assert", "field": "GAdManager.interstitialReady", "equals": False},
                  {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 5},
                  {"do": "assert", "field": "mainScript.count", "equals": 0},
                  *close_advert()]
    elif advert is False:
        steps += [{"do": "assert", "field": "GAdManager.interstitialReady", "equals": True}]
    else:  # whichever: close one if it is up
        steps += [{"do": "repeat", "times": 1, "until": {"object": OVERLAY, "active": False}, "steps": close_advert()}]
    return steps + [{"do": "tap", "at": [540, 900]}, {"do": "wait", "seconds": 0.5}]


def match_with_adverts():
    steps = launch() + [
        {"do": "waitUntil", "field": "GAdManager.interstitialReady", "equals": True, "timeout": 5},
        {"do": "assert", "field": "GAdManager.ShowNo", "equals": 3},
        {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
        {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
        {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 5},
        {"do": "tap", "at": [540, 1500]},
        {"do": "waitUntil", "screen": "InGame", "timeout": 5},
    ]
    for throw in range(1, 7):
        steps += ball(throw % 3 == 0)
    steps += [
        {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": 15, "steps": ball(None)},
        {"do": "waitUntil", "screen": "GameOver", "timeout": 5},
        # 2.5 s after the game-complete event, whatever the counter says.
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
        *close_advert(),
        {"do": "assert", "field": "mainScript.count", "equals": 0},
    ]
    return steps


def rewarded_rewards():
    trail = "Canvas/Shop/Trails/Row/Viewport/Content/Trail2:trailselect"
    return launch() + [
        {"do": "waitUntil", "field": "GAdManager.rewardedReady", "equals": True, "timeout": 5},
        {"do": "assert", "field": "mainScript.score", "equals": 1000},
        # The coin button: 100 coins once the countdown is over.
        {"do": "call", "target": "mainScript", "method": "rewardcoin", "arg": 0},
        {"do": "waitUntil", "object": f"{OVERLAY}/Countdown", "active": True, "timeout": 5},
        {"do": "assert", "field": "mainScript.score", "equals": 1000},
        *close_advert(),
        {"do": "assert", "field": "mainScript.score", "equals": 1100},
        {"do": "assert", "pref": "score", "equals": 1100},
        # A trail card's watch-advert button: trail 2 unlocked without coins.
        {"do": "waitUntil", "field": "GAdManager.rewardedReady", "equals": True, "timeout": 5},
        {"do": "assert", "field": f"{trail}.isunlock", "equals": False},
        {"do": "call", "target": trail, "method": "WatchAdTrail", "arg": 2},
        *close_advert(),
        {"do": "assert", "pref": "_Unlocked2", "equals": 1},
        {"do": "assert", "field": "mainScript.score", "equals": 1100},
    ]


def write(name, steps):
    with open(HERE / f"{name}.json", "w") as f:
        json.dump({"settings": SETTINGS, "steps": steps}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("match_with_adverts", match_with_adverts())
    write("rewarded_rewards", rewarded_rewards())
