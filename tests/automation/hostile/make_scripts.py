#!/usr/bin/env python3
"""Writes the scripts the hostile-environment runs play (tests/hostile/run_hostile.py).

Each starts a one-player match in the game scene and rolls a ball or two: proof that the game
still plays under whatever the run has taken away. Positions are for the screen size in the file name.
Run it after changing a script here; the JSON files are what the tests read.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def at(x, y, width):
    # The steps below are laid out for a 1080-pixel-wide portrait screen.
    scale = width / 1080
    return [round(x * scale), round(y * scale)]


def start_match(width):
    return [
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 30},
        {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
        {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
        {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 10},
        {"do": "tap", "at": at(540, 1500, width)},
        {"do": "waitUntil", "screen": "InGame", "timeout": 10},
    ]


def roll(width):
    return [
        {"do": "swipe", "from": at(560, 150, width), "to": at(575, 1150, width), "seconds": 0.1},
        {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 5},
        {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 60},
        {"do": "wait", "seconds": 0.3},
        {"do": "tap", "at": at(540, 900, width)},
        {"do": "wait", "seconds": 0.5},
    ]


def balls(width, count):
    return [
        {"do": "repeat", "times": count, "steps": roll(width)},
        # A statistic of every run on this data folder, so at least the balls of this one.
        {"do": "assert", "field": "mainScript.totalThrowsVal", "atLeast": count},
        # The ball was resolved and the turn moved on: to the second ball, or the next frame.
        {"do": "waitUntil", "any": [{"field": "mainScript.curShot", "equals": 1},
                                    {"field": "mainScript.curFrame", "equals": 1}], "timeout": 5}
        if count == 1 else {"do": "assert", "field": "mainScript.curFrame", "atLeast": 1},
        {"do": "assert", "field": "mainScript.bGameComplete", "equals": False},
    ]


def resized(size, shot, back):
    return [
        {"do": "resize", "size": size},
        {"do": "wait", "seconds": 0.25},
        {"do": "screenshot", "to": shot},
        {"do": "resize", "size": back},
        {"do": "wait", "seconds": 0.5},
    ]


# Windowed runs draw with a software rasteriser, so they play one ball in a small window.
SCRIPTS = {
    "plays_two_balls.json": start_match(1080) + balls(1080, 2),
    "plays_one_ball_270x480.json": start_match(270) + balls(270, 1),
    "resize_1x1_270x480.json": start_match(270) + resized([1, 1], "resized.png", [270, 480]) + balls(270, 1),
    "resize_4k_270x480.json": start_match(270) + resized([3840, 2160], "resized.png", [270, 480]) + balls(270, 1),
}

for name, steps in SCRIPTS.items():
    with open(os.path.join(HERE, name), "w") as out:
        json.dump({"steps": steps}, out, indent=1)
        out.write("\n")
