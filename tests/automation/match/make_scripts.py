#!/usr/bin/env python3
"""Writes the whole-match automation scripts of this folder (run by hand after changing it)."""
import json

def setup(mode, players, names=None):
    steps = [
        {"do": "waitUntil", "screen": "MainMenu", "timeout": 10},
        {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": mode},
        {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": players},
        {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
        # The names typed here count only once the screen is up (startGame reads them there).
        {"do": "waitUntil", "screen": "EnterName", "timeout": 5},
    ]
    for i, name in enumerate(names or []):
        steps.append({"do": "set", "field": f"Canvas/EnterName/Image/NamePlayer{i + 1}:InputField.text", "value": name})
    steps += [
        {"do": "call", "target": "mainScript", "method": "startGame"},
        {"do": "waitUntil", "screen": "Help", "timeout": 5},
        {"do": "tap", "at": [540, 1500]},
        {"do": "waitUntil", "screen": "InGame", "timeout": 5},
    ]
    return steps

STRAIGHT = {"do": "swipe", "from": [560, 150], "to": [575, 1150], "seconds": 0.1}
# Left, then back right: a hook that curves the ball (spin during the swipe).
HOOK = {"do": "swipe", "from": [600, 150], "to": [560, 1150], "seconds": 0.25}
# Far to the right: the ball drops into the gutter and takes no pin.
GUTTER = {"do": "swipe", "from": [540, 150], "to": [900, 1150], "seconds": 0.1}

def throw_and_resolve(swipe):
    return [
        swipe,
        {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 2},
        {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 30},
    ]

def person_ball(swipe):
    # In these modes the player closes the scorecard with a tap on the lower part of the screen.
    return throw_and_resolve(swipe) + [
        {"do": "wait", "seconds": 0.3},
        {"do": "tap", "at": [540, 900]},
        {"do": "wait", "seconds": 0.5},
    ]

def until_complete(steps, rounds):
    return {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": rounds, "steps": steps}

def statistics_checks():
    final = "mainScript.runningTotalScoreArray[0][9]"
    return [
        {"do": "assert", "field": "mainScript.bGameComplete", "equals": True},
        {"do": "waitUntil", "screen": "GameOver", "timeout": 5},
        {"do": "assert", "field": final, "atLeast": 0},
        {"do": "assert", "field": "mainScript.totalGamesPlayed", "equals": 1},
        {"do": "assert", "pref": "totalGamesPlayed", "equals": 1},
        {"do": "assert", "field": "mainScript.totalScore", "equalsField": final},
        {"do": "assert", "field": "mainScript.bestScore", "equalsField": final},
    ]

def write(name, steps):
    with open(f"{name}.json", "w") as f:
        json.dump({"steps": steps}, f, indent=1)
        f.write("\n")

def one_player(swipe, spin_after_throw):
    steps = setup(0, 1)
    if not spin_after_throw:
        steps.append({"do": "call", "target": "mainScript", "method": "setSpinToggleOption", "arg": False})
    return steps + [until_complete(person_ball(swipe), 21)] + statistics_checks() + [
        {"do": "assert", "field": "mainScript.totalThrowsVal", "atLeast": 11},
        {"do": "assert", "field": "mainScript.totalThrowsVal", "atMost": 21},
        {"do": "assert", "field": "mainScript.score", "equals": 1100},
        {"do": "assert", "pref": "score", "equals": 1100},
        {"do": "assert", "field": "Canvas/GameOver/Panels/SinglePlayer/ScoreText:Text.text",
         "equalsField": "mainScript.runningTotalScoreArray[0][9]"},
        {"do": "assert", "field": "Canvas/InGame/ScorecardParent/Scorecard/Total9:Text.text",
         "equalsField": "mainScript.runningTotalScoreArray[0][9]"},
        {"do": "assert", "field": "mainScript.highscoresArray[0]", "equalsField": "mainScript.runningTotalScoreArray[0][9]"},
        {"do": "assert", "pref": "highscoresName0", "equals": "Player 1"},
        {"do": "dump", "fields": ["mainScript.runningTotalScoreArray[0]", "mainScript.eachShotScoreString[0]",
                                  "mainScript.totalThrowsVal", "mainScript.totalStrikesVal", "mainScript.totalSparesVal"]},
    ]

write("one_player", one_player(STRAIGHT, True))
write("one_player_spin_during_swipe", one_player(HOOK, False))

def versus_cpu(expect_coins, swipe):
    dump = {"do": "dump", "fields": ["mainScript.runningTotalScoreArray[0]", "mainScript.runningTotalScoreArray[1]"]}
    person_turn = [
        # The computer's balls resolve and hide the card by themselves; wait for the person's turn.
        {"do": "waitUntil", "any": [{"all": [{"field": "mainScript.aiPlaying", "equals": False},
                                             {"field": "mainScript.scorecardActive", "equals": False},
                                             {"field": "mainScript.shotStarted", "equals": False}]},
                                    {"field": "mainScript.bGameComplete", "equals": True}], "timeout": 60},
        {"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "times": 1,
         "steps": throw_and_resolve(swipe)},
    ]
    return setup(1, 2) + person_turn + [
        {"do": "repeat", "until": {"field": "mainScript.curShot", "equals": 0}, "times": 1, "steps": person_turn},
        # A swipe while the computer takes its turn never reaches the ball.
        {"do": "waitUntil", "field": "mainScript.aiPlaying", "equals": True, "timeout": 10},
        STRAIGHT,
        {"do": "wait", "seconds": 0.2},
        {"do": "assert", "field": "mainScript.shotStarted", "equals": False},
        {"do": "assert", "field": "mainScript.totalThrowsVal", "atMost": 2},
        until_complete(person_turn, 40), dump] + statistics_checks() + [
        {"do": "assert", "field": "mainScript.score", "equals": 1000 + expect_coins},
        {"do": "assert", "pref": "score", "equals": 1000 + expect_coins},
        {"do": "assert", "field": "Canvas/GameOver/Panels/VsCPU/ScorePlayer1Text:Text.text",
         "equalsField": "mainScript.runningTotalScoreArray[0][9]"},
        {"do": "assert", "field": "Canvas/GameOver/Panels/VsCPU/ScorePlayer2Text:Text.text",
         "equalsField": "mainScript.runningTotalScoreArray[1][9]"},
        # The pot counts down from 200 to 0 on the result panel.
        {"do": "wait", "seconds": 9},
        {"do": "assert", "field": "mainScript.sc", "equals": 0},
        {"do": "assert", "field": "mainScript.isDecreasing", "equals": False},
    ]

# The win depends on the seed; the loss does not: a person who rolls only gutter balls scores 0.
write("versus_cpu_win", versus_cpu(200, STRAIGHT))
write("versus_cpu_loss", versus_cpu(-100, GUTTER))

def pass_and_play(players):
    names = [f"Bowler {i + 1}" for i in range(4)]
    return setup(0, players, names) + [until_complete(person_ball(STRAIGHT), 21 * players + 2)] + statistics_checks() + [
        {"do": "assert", "field": "mainScript.curFrame", "equals": 9},
        {"do": "assert", "field": "mainScript.currentTurn", "equals": 0},
    ] + [{"do": "assert", "field": f"mainScript.nextFrameToCalculate[{i}]", "equals": 10} for i in range(players)] + [
        {"do": "assert", "field": "mainScript.score", "equals": 1100},
    ] + [{"do": "assert", "field": "Canvas/GameOver/Panels/PassNPlay/AllScoresText:Text.text", "contains": f"{names[i]} :"}
         for i in range(players)] + [
        {"do": "dump", "fields": ["mainScript.runningTotalScoreArray", "mainScript.passNPlayWinner",
                                  "Canvas/GameOver/Panels/PassNPlay/AllScoresText:Text.text",
                                  "Canvas/GameOver/Panels/PassNPlay/NameText:Text.text"]},
    ]

for n in (2, 3, 4):
    write(f"pass_and_play_{n}", pass_and_play(n))
