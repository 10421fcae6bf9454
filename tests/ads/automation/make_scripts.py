#!/usr/bin/env python3
"""Writes the adverts' automation scripts of this folder (run by hand after changing it).

All turn advert fill on (scripts play without adverts otherwise). All but the network-down ones
use the embedded advert-id document (ShowNo 3) and catalogue, so they need no network; those point
every online address at a port that refuses connections."""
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


def launch_from_boot():
    """A first launch from the boot scene. The ad manager made with the boot scene fetches the ids
    and shows the app-open advert there, outlives both scene changes, puts the banner up when the
    player leaves the first-run notice, and answers the game scene's buttons although that scene
    carries a manager object of its own (a later one, which does nothing)."""
    shop = "Canvas/Shop"
    return [
        {"do": "waitUntil", "scene": "boot", "timeout": 2},
        {"do": "waitUntil", "object": OVERLAY, "active": True, "timeout": 10},
        {"do": "assert", "field": "GAdManager.created", "equals": True},
        {"do": "assert", "field": "GAdManager.ShowNo", "equals": 3},
        {"do": "assert", "field": "GAdManager.IsAdAvailable", "equals": True},
        *close_advert(),
        {"do": "waitUntil", "scene": "Detail", "timeout": 20},
        {"do": "assert", "field": "GAdManager.bannerLoaded", "equals": False},
        {"do": "waitUntil", "object": "Canvas/ContinueBtn", "active": True, "timeout": 30},
        {"do": "tap", "path": "Canvas/ContinueBtn"},
        {"do": "waitUntil", "scene": "1", "timeout": 10},
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 10},
        {"do": "waitUntil", "field": "GAdManager.bannerLoaded", "equals": True, "timeout": 5},
        {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": True, "timeout": 5},
        {"do": "assert", "field": "GAdManager.sdkReady", "equals": True},
        {"do": "assert", "field": "AdManager:GAdManager.sdkReady", "equals": False},
        # The app-open advert was the launch's one: none comes up in the game scene.
        {"do": "wait", "seconds": 2},
        {"do": "waitUntil", "object": OVERLAY, "active": False, "timeout": 0.1},
        # The shop's coin button, tapped as a player would, reaches the live manager.
        {"do": "waitUntil", "field": "GAdManager.rewardedReady", "equals": True, "timeout": 5},
        {"do": "tap", "path": "Canvas/MainMenu/BallSelectBtn"},
        {"do": "waitUntil", "object": shop, "active": True, "timeout": 5},
        {"do": "wait", "seconds": 0.5},
        {"do": "tap", "path": f"{shop}/FreeCoinsBtn"},
        {"do": "waitUntil", "object": f"{OVERLAY}/Countdown", "active": True, "timeout": 5},
        *close_advert(),
        {"do": "assert", "field": "mainScript.score", "equals": 1100},
        {"do": "assert", "field": f"{shop}/Wallet/Text:Text.text", "equals": "1100"},
        # The banner keeps off the lane during a match and is back in the menus after it.
        {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
        {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": False, "timeout": 1},
        {"do": "call", "target": "mainScript", "method": "quitToMainMenu"},
        {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": True, "timeout": 1},
    ]


NOTICE = "Canvas/EnterName/Containpanel"
# Every online address refuses connections: the advert ids, the creatives, the consent
# configuration, the promotion server and the analytics uploader.
DOWN = "http://127.0.0.1:9"
NETWORK_DOWN = {"advertsFill": True, "jsonURL": f"{DOWN}/adids.json", "advertCatalogueURL": f"{DOWN}/catalogue.json",
                "consentConfigURL": f"{DOWN}/consent.json", "consentDebugGeography": "EEA",
                "promotionHost": DOWN, "promotionAllowPlainHttp": True, "analyticsUploadURL": f"{DOWN}/events"}


def network_down(launch):
    """One launch with the network down: nothing online answers, and the game plays on. The first
    plays a whole match; the second (when the promotion asks its server) shops."""
    nothing_on_screen = [{"do": "waitUntil", "object": OVERLAY, "active": False, "timeout": 0.1},
                         {"do": "waitUntil", "object": "HouseAdsOverlay/Banner", "active": False, "timeout": 0.1},
                         {"do": "waitUntil", "object": "ConsentFormOverlay", "active": False, "timeout": 0.1},
                         {"do": "waitUntil", "object": "Canvas/MoreGames/BGBlack", "active": False, "timeout": 0.1}]
    steps = [{"do": "waitUntil", "screen": "MainMenu", "timeout": 10}, {"do": "wait", "seconds": 3},
             {"do": "assert", "field": "GAdManager.sdkReady", "equals": False},
             {"do": "assert", "field": "mainScript.startupCounter", "equals": launch}, *nothing_on_screen]
    if launch == 1:
        steps += [
            {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
            {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
            {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
            {"do": "waitUntil", "screen": "EnterName", "timeout": 5},
            # The one-time notice of the first mode choice, closed by its button.
            {"do": "waitUntil", "object": f"{NOTICE}/Box/OkBtn", "active": True, "timeout": 15},
            {"do": "wait", "seconds": 0.3},
            {"do": "tap", "path": f"{NOTICE}/Box/OkBtn"},
            {"do": "waitUntil", "object": NOTICE, "active": False, "timeout": 5},
            {"do": "call", "target": "mainScript", "method": "startGame"},
            {"do": "waitUntil", "screen": "Help", "timeout": 5},
            {"do": "tap", "at": [540, 1500]},
            {"do": "waitUntil", "screen": "InGame", "timeout": 5},
            {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": 21,
             "steps": [STRAIGHT,
                       {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 2},
                       {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 30},
                       {"do": "wait", "seconds": 0.3}, {"do": "tap", "at": [540, 900]}, {"do": "wait", "seconds": 0.5}]},
            {"do": "waitUntil", "screen": "GameOver", "timeout": 5},
            {"do": "assert", "pref": "totalGamesPlayed", "equals": 1},
            {"do": "assert", "pref": "score", "equals": 1100},
            # The game-over interstitial has nothing to show; the native panel stays hidden.
            {"do": "wait", "seconds": 3},
            *nothing_on_screen,
            {"do": "waitUntil", "object": "Canvas/GameOver/NativeAdPanel/AdLoaded", "active": False, "timeout": 0.1},
        ]
    else:
        shop = "Canvas/Shop"
        trail = f"{shop}/Trails/Row/Viewport/Content/Trail2"
        steps += [
            {"do": "assert", "field": "mainScript.score", "equals": 1100},
            {"do": "tap", "path": "Canvas/MainMenu/BallSelectBtn"},
            {"do": "waitUntil", "object": shop, "active": True, "timeout": 5},
            {"do": "wait", "seconds": 0.5},
            # The coin button has no advert to show: nothing happens.
            {"do": "tap", "path": f"{shop}/FreeCoinsBtn"},
            {"do": "wait", "seconds": 1},
            *nothing_on_screen,
            {"do": "assert", "field": "mainScript.score", "equals": 1100},
            # Coins still buy.
            {"do": "tap", "path": f"{shop}/TrailsTab"},
            {"do": "waitUntil", "object": f"{shop}/Trails", "active": True, "timeout": 5},
            {"do": "wait", "seconds": 0.5},
            {"do": "call", "target": f"{trail}:trailselect", "method": "Trailunlockbtn", "arg": 400},
            {"do": "assert", "pref": "_Unlocked2", "equals": 1},
            {"do": "assert", "field": "mainScript.score", "equals": 700},
        ]
    return steps + [{"do": "quit"}]


def write(name, steps, settings=None):
    with open(HERE / f"{name}.json", "w") as f:
        json.dump({"settings": settings or SETTINGS, "steps": steps}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("match_with_adverts", match_with_adverts())
    write("rewarded_rewards", rewarded_rewards())
    write("launch_from_boot", launch_from_boot())
    write("network_down_match", network_down(1), NETWORK_DOWN)
    write("network_down_shop", network_down(2), NETWORK_DOWN)
