#!/usr/bin/env python3
"""Writes assets/scenes/1.json, the game scene: the lane world and the interface.

Run by hand after changing a figure here, and commit both:
    python3 tools/make_game_scene.py

Units: 1 unit = 4.61 in, so the lane is 9 units wide (x = -4.5 .. 4.5), the lane top is y = 0
and the ball rolls along +z from z = 0. +x is the bowler's right. Layers: 8 ground (lane, deck,
gutters, approach: what the ball's shadow ray hits), 9 ball, 10 pins, 11 pit and walls,
12 trigger volumes.
"""

import json
import math
import pathlib

INCH = 1.0 / 4.61

# [SECTION] World figures
LAYER_GROUND, LAYER_BALL, LAYER_PINS, LAYER_WALLS, LAYER_TRIGGERS = 8, 9, 10, 11, 12

LANE_HALF_WIDTH = 4.5
GUTTER_WIDTH = 2.0
GUTTER_FLOOR_Y = -0.6          # a gutter ball runs 0.6 below the lane top
WALL_INNER_X = LANE_HALF_WIDTH + GUTTER_WIDTH   # 6.5: the kickbacks and side walls start here
WALL_THICKNESS = 1.0
WALL_TOP_Y = 8.0
APPROACH_START_Z = -12.0
APPROACH_END_Z = 2.0           # the approach (outside levelParent) holds the ball while the lane is hidden
LANE_START_Z = 1.0             # where the gutters begin
HEAD_PIN_Z = 86.0
PIN_SPACING = 12 * INCH        # 2.6
ROW_SPACING = PIN_SPACING * math.sqrt(3) / 2  # 2.25
PIT_EDGE_Z = HEAD_PIN_Z + 34.2 * INCH         # 93.4: deck end, regulation distance behind the head pin
PIT_FLOOR_Y = -2.5
PIT_BACK_Z = 100.0
CEILING_Y = 7.0                # the masking unit over the pins: flying pins fall back
CEILING_START_Z = 80.0
FLOOR_BOTTOM_Y = -3.5

BALL_RADIUS = 4.25 * INCH      # 0.92
# Collisions depend only on the ball-to-pin mass ratio (4.3, as with a 15 lb ball and 3 lb 8 oz
# pins). The absolute figure sets how hard the controller's pocket scatter (a fixed explosion
# force) throws the pins: at these masses a good pocket hit mostly strikes, as intended.
BALL_MASS = 1.55
PIN_MASS = 0.36
PIN_HEIGHT = 15 * INCH         # 3.25
PIN_COM_Y = 0.38 * PIN_HEIGHT  # centre of gravity 5.7 in up
PIN_DRAG, PIN_ANGULAR_DRAG = 0.05, 0.3

# Materials: a pair's friction and bounce are the products of both sides'. The lane and the deck
# are one surface: 0.04 against the ball (oil), 0.3 against a pin; pin on pin 0.3, ball on pin
# 0.04. Bounces: ball on pin 0.68, pin on pin 0.64, pin on lane 0.16.
BALL_FRICTION, BALL_RESTITUTION = 0.073, 0.85
PIN_FRICTION, PIN_RESTITUTION = 0.55, 0.8
LANE_FRICTION, LANE_RESTITUTION = 0.55, 0.2
GUTTER_FRICTION, GUTTER_RESTITUTION = 0.3, 0.1
KICKBACK_FRICTION, KICKBACK_RESTITUTION = 0.4, 0.3   # boards: pins come back into play, tamely
PIT_FRICTION, PIT_RESTITUTION = 0.8, 0.05            # the cushion and pit floor soak pins up

# Pin profile (height, diameter) in inches from the base, in three convex sections cut at the
# places where the outline turns inward (below the neck and at the neck).
PIN_SECTIONS_INCHES = [
    [(0.0, 2.031), (0.75, 2.828), (2.25, 3.906), (3.375, 4.510), (4.5, 4.766), (5.875, 4.563), (7.25, 3.703)],
    [(7.25, 3.703), (8.625, 2.472), (9.375, 1.965), (10.0, 1.797)],
    [(10.0, 1.797), (10.875, 1.870), (11.75, 2.094), (12.5, 2.406), (13.5, 2.547), (14.4, 2.1), (15.0, 1.0)],
]
PIN_SEGMENTS = 12

# Where a pin counts as standing: a box around its head. A pin lying down is at most a belly
# (1.04) high, so it is out of the box; a standing pin would have to slide 1.3 units off its spot
# or tilt past 25 degrees (it tips over at 10) to leave it.
PIN_TRIGGER_SIZE = [2.0, 1.3, 2.0]
PIN_TRIGGER_CENTER_Y = 2.95    # 2.3 .. 3.6: only the head section reaches in, which keeps it cheap

# Regulation order: 1; 2 3; 4 5 6; 7 8 9 10, left to right as the bowler sees them.
PIN_ROWS = [[0], [1, 2], [3, 4, 5], [6, 7, 8, 9]]


def pin_spots():
    spots = {}
    for row, pins in enumerate(PIN_ROWS):
        for col, index in enumerate(pins):
            x = (col - row / 2.0) * PIN_SPACING
            spots[index] = (round(x, 4), 0.0, round(HEAD_PIN_Z + row * ROW_SPACING, 4))
    return [spots[i] for i in range(10)]


def r4(v):
    return round(v, 4)


# [SECTION] Object helpers
def node(name, children=None, components=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box(name, lo, hi, layer, friction, restitution, trigger=False, components=None):
    """A static box between two corners (world units)."""
    centre = [r4((a + b) / 2) for a, b in zip(lo, hi)]
    size = [r4(b - a) for a, b in zip(lo, hi)]
    collider = {"type": "BoxCollider", "size": size}
    if trigger:
        collider["isTrigger"] = True
    else:
        collider["friction"] = friction
        collider["restitution"] = restitution
    return node(name, position=centre, layer=layer, components=[collider] + (components or []))


# [SECTION] The world
def pin_object(index, spot):
    # The profile is written about the centre of gravity and the collider sits there, so the body's
    # origin is the centre of gravity and its shape is the three hulls themselves.
    sections = [[[r4(d / 2 * INCH), r4(h * INCH - PIN_COM_Y)] for h, d in section] for section in PIN_SECTIONS_INCHES]
    return node(
        f"pin{index}", tag="pinTag", layer=LAYER_PINS, position=list(spot),
        components=[
            {"type": "RigidBody", "mass": PIN_MASS, "centerOfMass": [0, r4(PIN_COM_Y), 0],
             "drag": PIN_DRAG, "angularDrag": PIN_ANGULAR_DRAG,
             "sleepLinearThreshold": 0.05, "sleepAngularThreshold": 0.1},
            {"type": "TurnedCollider", "center": [0, r4(PIN_COM_Y), 0], "sections": sections, "segments": PIN_SEGMENTS,
             "friction": PIN_FRICTION, "restitution": PIN_RESTITUTION},
        ],
        children=[node("pinMesh", layer=LAYER_PINS, components=[
            {"type": "MeshRenderer", "mesh": "Meshes/pin", "texture": "Pins/pin", "glossiness": 0.9, "reflectivity": 0.3}])])


def level_parent():
    w, t = WALL_INNER_X, WALL_THICKNESS
    # One box from the approach to the pit, lane and deck together: a ball crossing from one box to
    # the next would hop on the seam.
    objects = [
        box("lane", [-LANE_HALF_WIDTH, PIT_FLOOR_Y, APPROACH_START_Z], [LANE_HALF_WIDTH, 0.0, PIT_EDGE_Z],
            LAYER_GROUND, LANE_FRICTION, LANE_RESTITUTION),
    ]
    for side, sign in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted([sign * LANE_HALF_WIDTH, sign * w])
        gutter = box(f"gutter{side}", [x0, PIT_FLOOR_Y, LANE_START_Z], [x1, GUTTER_FLOOR_Y, PIT_EDGE_Z],
                     LAYER_GROUND, GUTTER_FRICTION, GUTTER_RESTITUTION)
        # Low in the gutter: a ball on the lane, even at its very edge, never reaches it.
        tx0, tx1 = sorted([sign * (LANE_HALF_WIDTH + 0.05), sign * w])
        trig = box("gutterballTrigger", [tx0, GUTTER_FLOOR_Y, LANE_START_Z], [tx1, -0.2, PIT_EDGE_Z],
                   LAYER_TRIGGERS, 0, 0, trigger=True)
        trig["position"] = [r4(a - b) for a, b in zip(trig["position"], gutter["position"])]
        gutter["children"] = [trig]
        objects.append(gutter)
        wx0, wx1 = sorted([sign * w, sign * (w + t)])
        objects.append(box(f"kickback{side}", [wx0, FLOOR_BOTTOM_Y, APPROACH_START_Z - t], [wx1, WALL_TOP_Y, PIT_BACK_Z + t],
                           LAYER_WALLS, KICKBACK_FRICTION, KICKBACK_RESTITUTION))
    objects += [
        box("pitFloor", [-w, FLOOR_BOTTOM_Y, PIT_EDGE_Z], [w, PIT_FLOOR_Y, PIT_BACK_Z],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        box("pitCushion", [-w - t, FLOOR_BOTTOM_Y, PIT_BACK_Z], [w + t, WALL_TOP_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        box("maskingUnit", [-w - t, CEILING_Y, CEILING_START_Z], [w + t, WALL_TOP_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        box("frontWall", [-w - t, FLOOR_BOTTOM_Y, APPROACH_START_Z - t], [w + t, WALL_TOP_Y, APPROACH_START_Z],
            LAYER_WALLS, KICKBACK_FRICTION, KICKBACK_RESTITUTION),
        box("catchFloor", [-w - t, FLOOR_BOTTOM_Y - t, APPROACH_START_Z - t], [w + t, FLOOR_BOTTOM_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        # Across lane and gutters, past the deck: every ball ends here, rolling or falling.
        box("endTrigger", [-w, PIT_FLOOR_Y, PIT_EDGE_Z + 0.8], [w, 2.0, PIT_BACK_Z - 0.2],
            LAYER_TRIGGERS, 0, 0, trigger=True),
    ]
    spots = pin_spots()
    objects += [pin_object(i, spot) for i, spot in enumerate(spots)]
    triggers = []
    for i, (x, _, z) in enumerate(spots):
        trig = box(f"pinTrigger{i}", [x - PIN_TRIGGER_SIZE[0] / 2, PIN_TRIGGER_CENTER_Y - PIN_TRIGGER_SIZE[1] / 2, z - PIN_TRIGGER_SIZE[2] / 2],
                   [x + PIN_TRIGGER_SIZE[0] / 2, PIN_TRIGGER_CENTER_Y + PIN_TRIGGER_SIZE[1] / 2, z + PIN_TRIGGER_SIZE[2] / 2],
                   LAYER_TRIGGERS, 0, 0, trigger=True, components=[{"type": "fallTrigger"}])
        triggers.append(trig)
    objects.append(node("pinTriggers", children=triggers))
    objects.append(node("laneVisual", layer=LAYER_GROUND, components=[
        {"type": "MeshRenderer", "mesh": "Meshes/lane", "texture": "Lane/wood", "shader": "Lane",
         "glossiness": 0.85, "reflectivity": 0.35, "castShadows": False}]))
    return node("levelParent", children=objects)


# [SECTION] Interface helpers (1080 x 1920 portrait reference)
FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
WHITE, DARK, ACCENT = [1, 1, 1, 1], [0.08, 0.1, 0.16, 0.92], [0.95, 0.55, 0.15, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def panel(name, r, color=DARK, children=None, active=True, extra=None, sprite=None):
    image = {"type": "Image", "color": color}
    if sprite:
        image["sprite"] = sprite
    return node(name, rect=r, components=[image] + (extra or []), children=children, active=active)


def text(name, r, value="", size=48, align="MiddleCenter", color=WHITE, extra=None, children=None, active=True):
    return node(name, rect=r, active=active, children=children,
                components=[{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
                             "raycastTarget": False}] + (extra or []))


def calls(*bindings):
    """Button bindings on the controller: (method, arg) or method."""
    out = []
    for b in bindings:
        method, arg = (b, None) if isinstance(b, str) else b
        entry = {"target": "ball", "script": "mainScript", "method": method}
        if arg is not None:
            entry["arg"] = arg
        out.append(entry)
    return out


def button(name, r, label, on_click=None, color=ACCENT, label_size=56):
    btn = {"type": "Button"}
    if on_click:
        btn["onClick"] = calls(*on_click)
    return panel(name, r, color, extra=[btn], children=[text("Text", FULL, label, label_size)])


def toggle(name, r, label, is_on=True, on_change=None):
    tg = {"type": "Toggle", "isOn": is_on, "graphic": f"{{path}}/Background/Checkmark"}
    if on_change:
        tg["onValueChanged"] = calls(on_change)
    background = panel("Background", rect((-r["sizeDelta"][0] / 2 + 50, 0), (80, 80)), [0.9, 0.9, 0.9, 1],
                       children=[panel("Checkmark", rect((0, 0), (56, 56)), ACCENT)])
    return node(name, rect=r, components=[tg],
                children=[background, text("Label", rect((50, 0), (r["sizeDelta"][0] - 120, 80)), label, 44, "MiddleLeft")])


def screen(name, children, color=None):
    comps = [{"type": "Image", "color": color}] if color else []
    return node(name, rect=FULL, components=comps, children=children)


def back_button(target="MainMenu"):
    return button("BackBtn", rect((110, 110), (160, 160), (0, 0)), "<", [("switchScreen", target)])


# [SECTION] Screens
def main_menu():
    return screen("MainMenu", [
        text("Title", rect((0, -320), (1000, 200), (0.5, 1)), "Pinrova", 140),
        panel("Coins", rect((-40, -80), (320, 100), (1, 1), (1, 0.5)), [0, 0, 0, 0.5],
              children=[text("Text", FULL, "1000", 52, "MiddleRight", [1, 0.85, 0.2, 1])]),
        button("PlayBtn", rect((0, 160), (640, 160)), "PLAY", ["playButtonClickSound", ("switchScreen", "ModeSelect")], label_size=72),
        button("BallSelectBtn", rect((0, -40), (640, 130)), "BALLS", [("switchScreen", "BallSelect")]),
        button("HighScoresBtn", rect((0, -200), (640, 130)), "HIGH SCORES", [("switchScreen", "HighScores")]),
        button("StatsBtn", rect((0, -360), (640, 130)), "STATS", [("switchScreen", "Stats")]),
        button("SettingsBtn", rect((0, -520), (640, 130)), "SETTINGS", [("switchScreen", "Settings")]),
        button("AboutBtn", rect((0, -680), (640, 130)), "ABOUT", [("switchScreen", "About")]),
        button("CheatBtn", rect((0, 0), (120, 120), (0, 1), (0, 1)), "", ["onClickCheatBtn"], [0, 0, 0, 0]),
    ])


def mode_select():
    return screen("ModeSelect", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "CHOOSE A GAME", 80),
        button("SinglePlayerBtn", rect((0, 300), (700, 150)), "ONE PLAYER",
               [("setGameMode", 0), ("setPlayerCount", 1), ("switchScreen", "EnterName")]),
        button("VsCpuBtn", rect((0, 110), (700, 150)), "VS COMPUTER",
               [("setGameMode", 1), ("setPlayerCount", 2), ("switchScreen", "EnterName")]),
        button("PassNPlay2Btn", rect((0, -80), (700, 150)), "2 PLAYERS",
               [("setGameMode", 0), ("setPlayerCount", 2), ("switchScreen", "EnterName")]),
        button("PassNPlay3Btn", rect((0, -270), (700, 150)), "3 PLAYERS",
               [("setGameMode", 0), ("setPlayerCount", 3), ("switchScreen", "EnterName")]),
        button("PassNPlay4Btn", rect((0, -460), (700, 150)), "4 PLAYERS",
               [("setGameMode", 0), ("setPlayerCount", 4), ("switchScreen", "EnterName")]),
        panel("Containpanel", FULL, [0, 0, 0, 0.85], active=False, children=[
            text("Text", rect((0, 100), (900, 500)), "", 44),
            button("OkBtn", rect((0, -300), (400, 140)), "OK"),
        ]),
        back_button(),
    ])


def enter_name():
    inputs = []
    for i in range(4):
        path = f"Canvas/EnterName/Image/NamePlayer{i + 1}"
        inputs.append(panel(f"NamePlayer{i + 1}", rect((0, 330 - i * 190), (800, 150)), [1, 1, 1, 1],
                            extra=[{"type": "InputField", "characterLimit": 16,
                                    "textComponent": f"{path}/Text", "placeholder": f"{path}/Placeholder"}],
                            children=[text("Text", FULL, "", 56, color=[0.1, 0.1, 0.1, 1]),
                                      text("Placeholder", FULL, f"Player {i + 1}", 56, color=[0.5, 0.5, 0.5, 1])]))
    return screen("EnterName", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "ENTER NAMES", 80),
        panel("Image", rect((0, 100), (900, 900)), [0, 0, 0, 0.4], children=inputs),
        button("StartBtn", rect((0, -560), (640, 160)), "START", ["startGame"], label_size=72),
        back_button("ModeSelect"),
    ])


def about():
    return screen("About", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "ABOUT", 80),
        text("Text", rect((0, 0), (900, 900)), "Pinrova\nA ten-pin bowling game.", 48),
        text("Version", rect((0, 240), (900, 80), (0.5, 0)), "", 36),
        back_button(),
    ], DARK)


def ball_select():
    return screen("BallSelect", [
        text("SetTitle", rect((0, -300), (1000, 140), (0.5, 1)), "CLASSIC", 72),
        node("ArrowsParent", rect=rect((0, 0), (1080, 300)), children=[
            button("LeftArrow", rect((100, 0), (160, 200), (0, 0.5)), "<"),
            button("RightArrow", rect((-100, 0), (160, 200), (1, 0.5)), ">"),
        ]),
        toggle("RandomToggle", rect((0, -500), (600, 100)), "RANDOM BALL", False),
        panel("HelpHand", rect((0, -250), (200, 200)), [1, 1, 1, 0.8], sprite="UI/helpHand"),
        button("OkBtn", rect((0, 260), (500, 150), (0.5, 0)), "SELECT", [("switchScreen", "MainMenu")]),
        panel("Coins", rect((-40, -80), (320, 100), (1, 1), (1, 0.5)), [0, 0, 0, 0.5],
              children=[text("Text", FULL, "1000", 52, "MiddleRight", [1, 0.85, 0.2, 1])]),
        back_button(),
    ])


def stats():
    rows = [("GamesText", "GAMES PLAYED"), ("BestText", "BEST SCORE"), ("AverageText", "AVERAGE"),
            ("StrikesText", "STRIKES"), ("SparesText", "SPARES"), ("ThrowsText", "THROWS")]
    children = [text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "STATS", 80)]
    for i, (name, label) in enumerate(rows):
        children.append(text(f"{name}Label", rect((-220, 400 - i * 130), (500, 110)), label, 48, "MiddleLeft"))
        children.append(text(name, rect((280, 400 - i * 130), (300, 110)), "0", 52, "MiddleRight"))
    children += [button("ResetBtn", rect((0, -520), (500, 140)), "RESET"), back_button()]
    return screen("Stats", children, DARK)


def scorecard_parent():
    cells, totals, headers = [], [], []
    frame_w, last_w, cell_h, total_h, head_h = 100, 140, 64, 80, 40
    left = -520
    for f in range(10):
        w = last_w if f == 9 else frame_w
        x0 = left + f * frame_w
        headers.append(text(f"Frame{f}", rect((x0 + w / 2, 150 - head_h / 2), (w, head_h)), str(f + 1), 30))
        boxes = [18, 19, 20] if f == 9 else [2 * f, 2 * f + 1]
        cw = w / len(boxes)
        for k, b in enumerate(boxes):
            cells.append(text(f"Score{b}", rect((x0 + cw * (k + 0.5), 150 - head_h - cell_h / 2), (cw, cell_h)),
                              "", 40, color=[0.1, 0.1, 0.1, 1]))
        totals.append(text(f"Total{f}", rect((x0 + w / 2, 150 - head_h - cell_h - total_h / 2), (w, total_h)),
                           "", 44, color=[0.1, 0.1, 0.1, 1]))
    cells.sort(key=lambda o: int(o["name"][5:]))
    card = panel("Scorecard", rect((0, 0), (1040, 300), (0.5, 0), (0.5, 0)), [0.96, 0.96, 0.92, 1],
                 children=headers + cells + totals)
    names = node("NamesGroup", rect=rect((0, 300), (1040, 90), (0.5, 0), (0.5, 0)), children=[
        button(f"NameBtn{i}", rect((-390 + i * 260, 45), (250, 80), (0.5, 0)), f"Player {i + 1}",
               [("scorecardNamesBtnsOnClick", i)], [0.2, 0.3, 0.5, 1], 36)
        for i in range(4)])
    arrow = button("Arrow", rect((0, 0), (160, 90), (0.5, 0), (0.5, 1)), "v", ["onClickScorecardArrow"], DARK)
    # Shown at y = -560 (scene value); the code starts it at 0, just above the top edge.
    return node("ScorecardParent", rect=rect((0, -560), (1040, 400), (0.5, 1), (0.5, 0)),
                children=[card, names, arrow])


def opponent_panel():
    return panel("OpponentPanel", FULL, [0, 0, 0, 0.85], active=False, children=[
        text("VsText", rect((0, 500), (600, 140)), "VS", 96),
        text("PlayerName", rect((-270, 250), (480, 100)), "Player 1", 52),
        text("PlayerCoins", rect((-270, 140), (480, 90)), "1000", 48, color=[1, 0.85, 0.2, 1]),
        panel("OpponentImage", rect((270, 400), (260, 260)), WHITE, sprite="Avatars/avatar0"),
        text("OpponentName", rect((270, 250), (480, 100)), "", 52),
        text("OpponentCoins", rect((270, 140), (480, 90)), "", 48, color=[1, 0.85, 0.2, 1]),
        text("PotLabel", rect((0, -80), (600, 90)), "POT", 52),
        text("Pot", rect((0, -190), (600, 120)), "0", 80, color=[1, 0.85, 0.2, 1]),
    ])


def in_game():
    return screen("InGame", [
        button("PauseBtn", rect((90, 90), (140, 140), (0, 0)), "II", [("switchScreen", "Pause")], DARK),
        # Shown at x = -520 (scene value); the code starts it at 0, just off the right edge.
        panel("CurTurnDisplay", rect((-520, 0), (500, 120), (1, 0.72), (0, 0.5)), DARK,
              children=[text("Name", FULL, "", 52)]),
        scorecard_parent(),
        text("BottomBlinkingText", rect((0, 420), (900, 100), (0.5, 0)), "", 56),
        panel("TermDisplay", rect((0, 200), (800, 300)), WHITE, sprite="Terms/strike",
              extra=[{"type": "termScript",
                      "termsTextures": ["Terms/strike", "Terms/spare", "Terms/double", "Terms/turkey", "Terms/gutterball"]}],
              children=[node("Particle", rect=rect((0, 0), (800, 300)))]),
        opponent_panel(),
    ])


def pause():
    return screen("Pause", [
        text("Title", rect((0, 300), (900, 160)), "PAUSED", 96),
        button("ResumeBtn", rect((0, 40), (600, 150)), "RESUME", [("switchScreen", "InGame")]),
        button("QuitBtn", rect((0, -160), (600, 150)), "QUIT", [("switchScreen", "MainMenu")]),
    ], [0, 0, 0, 0.6])


def game_over():
    vs = panel("VsCPU", rect((0, 150), (960, 900)), DARK, children=[
        text("NamePlayer1Text", rect((-230, 250), (440, 100)), "", 52),
        text("ScorePlayer1Text", rect((-230, 130), (440, 120)), "", 80),
        text("VsText", rect((0, 190), (120, 100)), "VS", 52),
        text("ScorePlayer2Text", rect((230, 130), (440, 120)), "", 80),
        text("WinnerNameText", rect((0, -20), (900, 100)), "", 56, color=[1, 0.85, 0.2, 1]),
        panel("WinPanel", rect((0, -220), (900, 220)), [0.1, 0.4, 0.15, 1], active=False,
              children=[text("Text", FULL, "YOU WIN!", 72)]),
        panel("LosePanel", rect((0, -220), (900, 220)), [0.4, 0.1, 0.1, 1], active=False, children=[
            panel("WinnerImage", rect((-330, 0), (180, 180)), WHITE, sprite="Avatars/avatar0"),
            text("WinnerName", rect((100, 30), (600, 90)), "", 52),
            text("Text", rect((100, -50), (600, 70)), "WINS", 44),
        ]),
        panel("Reward", rect((0, -380), (500, 100)), [0, 0, 0, 0.5],
              children=[text("Text", FULL, "200", 60, color=[1, 0.85, 0.2, 1])]),
    ])
    return screen("GameOver", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "GAME OVER", 96),
        node("Panels", rect=FULL, children=[
            panel("Draw", rect((0, 150), (960, 600)), DARK, children=[text("Text", FULL, "DRAW", 96)]),
            panel("SinglePlayer", rect((0, 150), (960, 600)), DARK, children=[
                text("ScoreText", rect((0, 60), (900, 200)), "", 140),
                text("PerfectScore", rect((0, -160), (900, 100)), "PERFECT GAME!", 64, color=[1, 0.85, 0.2, 1]),
            ]),
            vs,
            panel("PassNPlay", rect((0, 150), (960, 800)), DARK, children=[
                text("NameText", rect((0, 300), (900, 100)), "", 64, color=[1, 0.85, 0.2, 1]),
                text("AllScoresText", rect((0, -60), (900, 560)), "", 52),
            ]),
        ]),
        node("ButtonsPlace", rect=rect((0, 300), (1080, 200), (0.5, 0)), children=[
            node("Buttons", rect=FULL, children=[
                button("MenuBtn", rect((-260, 0), (440, 150)), "MENU", [("switchScreen", "MainMenu")]),
                button("StatsBtn", rect((260, 0), (440, 150)), "STATS", ["onClickGameOverStats"]),
            ]),
            panel("LoadingRound", rect((0, 0), (120, 120)), WHITE, sprite="UI/loadingRound"),
        ]),
        node("ParticlesParent", rect=FULL),
    ], [0, 0, 0, 0.5])


def message_box():
    return screen("MessageBox", [
        panel("BG", rect((0, 0), (900, 600)), DARK, children=[
            text("Text", rect((0, 80), (820, 360)), "", 52, extra=[{"type": "LayoutElement", "preferredHeight": 360}]),
            node("Buttons", rect=rect((0, 90), (820, 140), (0.5, 0)), children=[
                button("Btn1", rect((-210, 0), (380, 130)), "CANCEL", color=[0.4, 0.4, 0.45, 1]),
                button("Btn2", rect((210, 0), (380, 130)), "YES"),
                button("OkBtn", rect((0, 0), (380, 130)), "OK"),
            ]),
        ]),
    ], [0, 0, 0, 0.6])


def help_screen():
    return screen("Help", [
        panel("Image", rect((0, 0), (960, 1400)), DARK, sprite="UI/help", children=[
            text("Text", rect((0, 0), (880, 1300)),
                 "Drag the ball sideways in the strip at the bottom to aim.\n\n"
                 "Swipe up from the strip to roll it: a faster, longer swipe rolls it harder.\n\n"
                 "Tap anywhere to play.", 52),
        ]),
    ], [0, 0, 0, 0.6])


def settings():
    return screen("Settings", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "SETTINGS", 80),
        toggle("SoundToggle", rect((0, 520), (700, 110)), "SOUND", True, "onSoundEnabledToggle"),
        toggle("CheersToggle", rect((0, 380), (700, 110)), "CROWD CHEERS", True, "onSoundCheersEnabledToggle"),
        text("MusicLabel", rect((0, 250), (700, 80)), "MUSIC", 48, "MiddleLeft"),
        node("MusicSlider", rect=rect((0, 160), (700, 60)),
             components=[{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5,
                          "fillRect": "Canvas/Settings/MusicSlider/Fill", "handleRect": "Canvas/Settings/MusicSlider/Handle",
                          "onValueChanged": calls("onMusicSliderValueChange")}],
             children=[panel("Background", FULL, [0.3, 0.3, 0.35, 1]),
                       panel("Fill", rect((0, 0), (350, 60), (0, 0.5), (0, 0.5)), ACCENT),
                       panel("Handle", rect((350, 0), (70, 90), (0, 0.5)), WHITE)]),
        text("SpinLabel", rect((0, 10), (700, 80)), "SPIN", 48, "MiddleLeft"),
        toggle("SpinToggle1", rect((0, -100), (700, 110)), "STEER AFTER THE THROW", True),
        toggle("SpinToggle2", rect((0, -230), (700, 110)), "HOOK IN THE SWIPE", False),
        panel("SpinTooltip1", rect((0, -380), (900, 140)), [0, 0, 0, 0.7],
              children=[text("Text", FULL, "Drag sideways while the ball rolls to curve it.", 40)]),
        panel("SpinTooltip2", rect((0, -540), (900, 140)), [0, 0, 0, 0.7],
              children=[text("Text", FULL, "Curve the swipe to hook the ball.", 40)]),
        back_button(),
    ], DARK)


def high_scores():
    return screen("HighScores", [
        text("Title", rect((0, -300), (1000, 160), (0.5, 1)), "HIGH SCORES", 80),
        text("Texts", rect((0, 60), (900, 900)), "", 60),
        button("GameCenterBtn", rect((0, -560), (500, 140)), "LEADERBOARD"),
        back_button(),
    ], DARK)


def canvas():
    return node("Canvas", rect=FULL, components=[{"type": "Canvas", "referenceResolution": [1080, 1920],
                                                  "matchWidthOrHeight": 0.5}], children=[
        panel("BG", FULL, [0.12, 0.16, 0.3, 1], sprite="UI/menuBg"),
        main_menu(), mode_select(), enter_name(), about(), ball_select(), stats(), in_game(), pause(),
        game_over(), message_box(), help_screen(), settings(), high_scores(),
        node("BannerAdPlace", rect=rect((0, 0), (1080, 170), (0.5, 1), (0.5, 1))),
        node("RateGameMsg", rect=FULL, children=[
            panel("BG", FULL, [0, 0, 0, 0.6], extra=[{"type": "CanvasGroup", "alpha": 1}], children=[
                panel("Box", rect((0, 0), (900, 600)), DARK, children=[
                    text("Message", rect((0, 100), (820, 300)), "Enjoying Pinrova? Rate it!", 52),
                    button("YesBtn", rect((-210, -190), (380, 130)), "RATE"),
                    button("NoBtn", rect((210, -190), (380, 130)), "LATER", color=[0.4, 0.4, 0.45, 1]),
                ]),
            ]),
        ]),
        node("MoreGames", rect=FULL, children=[
            node("Loading", rect=rect((0, 0), (600, 300)), children=[
                panel("Round", rect((0, 50), (120, 120)), WHITE, sprite="UI/loadingRound"),
                text("ErrorText", rect((0, -90), (600, 80)), "Could not load.", 40),
            ]),
            panel("BGBlack", FULL, [0, 0, 0, 0.8], children=[
                node("ImagePlace", rect=rect((0, 0), (900, 1400)), children=[
                    node("Image", rect=FULL, components=[{"type": "RawImage"}]),
                ]),
                button("CloseBtn", rect((-90, -90), (120, 120), (1, 1)), "X"),
            ]),
            button("GoToMoreGamesStore", rect((0, 200), (600, 140), (0.5, 0)), "MORE GAMES"),
        ]),
    ])


def pins_display():
    # Its own canvas at the scene root, drawn under the main one, so menus cover it.
    fronts = []
    for row, pins in enumerate(PIN_ROWS):
        for col, index in enumerate(pins):
            fronts.append((index, panel(f"Front{index}", rect((-130 + (col - row / 2) * 44, -330 - row * 40), (34, 34), (1, 1)),
                                        WHITE, sprite="UI/pinFront")))
    fronts.sort()
    return node("PinsDisplay", rect=FULL,
                components=[{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                             "sortingOrder": -1}],
                children=[f for _, f in fronts])


# [SECTION] The controller's scene references
OPPONENT_NAMES = [
    "Ava", "Bruno", "Chen", "Dalia", "Emeka", "Freya", "Gustavo", "Hana", "Ibrahim", "Jonas",
    "Keiko", "Lars", "Mira", "Nikhil", "Olga", "Pablo", "Quinn", "Rosa", "Sven", "Tariq",
    "Uma", "Viktor", "Wen", "Yara", "Zoltan",
]


def ball():
    return node(
        "ball", tag="Player", layer=LAYER_BALL, position=[0, r4(BALL_RADIUS), 0],
        components=[
            {"type": "RigidBody", "mass": BALL_MASS, "continuousCollision": True, "drag": 0.0, "angularDrag": 0.0,
             "allowSleep": False},
            {"type": "SphereCollider", "radius": r4(BALL_RADIUS), "friction": BALL_FRICTION, "restitution": BALL_RESTITUTION},
            {"type": "AudioSource"},
            {"type": "mainScript",
             "scoretxt": "Canvas/MainMenu/Coins/Text",
             "playerscore": "Canvas/InGame/OpponentPanel/PlayerCoins",
             "buttonClickSound": "Sounds/buttonClick",
             "onePinFallSound": "Sounds/onePinFall",
             "gameCompleteSound": "Sounds/gameComplete",
             "gameCompleteMusic": "Musics/gameComplete",
             "strikeSounds": [f"Sounds/strike{i}" for i in range(1, 5)],
             "strikeCheersSounds": [f"Sounds/strikeCheers{i}" for i in range(1, 4)],
             "spareCheersSounds": [f"Sounds/spareCheers{i}" for i in range(1, 3)],
             "gutterballSounds": ["Sounds/gutterball1"],
             "layerMaskGround": 1 << LAYER_GROUND,
             "Containpanel": "Canvas/ModeSelect/Containpanel",
             "player": "Canvas/InGame/OpponentPanel",
             "playerName": OPPONENT_NAMES,
             "players": [f"Avatars/avatar{i}" for i in range(12)],
             "displayText": "Canvas/InGame/OpponentPanel/OpponentName",
             "img": "Canvas/InGame/OpponentPanel/OpponentImage",
             "playertext": "Canvas/InGame/OpponentPanel/PlayerName",
             "oppscore": "Canvas/InGame/OpponentPanel/OpponentCoins",
             "scoreplay": "Canvas/InGame/OpponentPanel/Pot",
             "opp": "Canvas/InGame/OpponentPanel/OpponentName",
             "oppimg": "Canvas/InGame/OpponentPanel/OpponentImage",
             "playerai": "Canvas/GameOver/Panels/VsCPU/LosePanel/WinnerImage",
             "cpu": "Canvas/GameOver/Panels/VsCPU/LosePanel/WinnerName",
             "winp": "Canvas/GameOver/Panels/VsCPU/WinPanel",
             "wino": "Canvas/GameOver/Panels/VsCPU/LosePanel",
             "reward": "Canvas/GameOver/Panels/VsCPU/Reward",
             "rewardtext": "Canvas/GameOver/Panels/VsCPU/Reward/Text"},
        ],
        children=[node("ballMesh", children=[node("TextureBallSkin", layer=9, components=[
            {"type": "MeshRenderer", "mesh": "Meshes/ball", "texture": "BallTextures/3", "glossiness": 0.93,
             "reflectivity": 0.4}])])])


def ball_selection():
    places = []
    for j in range(8):
        a = math.radians(45 * j)
        places.append(node(f"ball{j}", position=[r4(2.5 * math.sin(a)), 0, r4(-2.5 * math.cos(a))],
                           children=[node(f"group{g}", active=(g == 0)) for g in range(2)]))
    return node("ballSelectionParent", position=[0, 40, -30], children=[
        node("ballSelection", children=places),
        node("ballSelected", position=[0, -1, -2.5]),
        node("ballsLocked", position=[0, 0, -2.5]),
    ])


def scene():
    return {"objects": [
        node("physics", components=[{"type": "PhysicsSettings", "gravity": [0, -84, 0]}]),
        node("renderSettings", components=[{"type": "RenderSettings", "exposure": 0.9}]),
        node("keyLight", rotation=[60, 15, 0], components=[
            {"type": "Light", "color": [1.0, 0.95, 0.88], "intensity": 1.7, "shadowStrength": 0.75}]),
        node("room", components=[{"type": "MeshRenderer", "mesh": "Meshes/room", "texture": "Room/room",
                                  "glossiness": 0.3, "reflectivity": 0.1, "castShadows": False}]),
        # The ball's floor outside levelParent, so the ball rests while the lane is hidden in the menus.
        box("approach", [-WALL_INNER_X, PIT_FLOOR_Y, APPROACH_START_Z], [WALL_INNER_X, 0.0, APPROACH_END_Z],
            LAYER_GROUND, LANE_FRICTION, LANE_RESTITUTION),
        ball(),
        node("ballShadow", position=[0, 0.01, 0], scale=[2.6, 1, 2.6], components=[
            {"type": "MeshRenderer", "mesh": "Builtin/quad", "texture": "FX/ballShadow", "shader": "Transparent",
             "castShadows": False, "receiveShadows": False}], children=[node("ballShadowGutter")]),
        node("camera", position=[0, 7, -10], rotation=[14, 0, 0],
             components=[{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                          "cullingMask": 0xFFFFFFFF ^ (1 << 5) ^ (1 << LAYER_TRIGGERS),
                          "clearFlags": "SolidColor", "backgroundColor": [0.04, 0.035, 0.04, 1]}]),
        node("cameraUI", layer=5, position=[0, 40, -40],
             components=[{"type": "Camera", "depth": 1, "cullingMask": 1 << 5, "clearFlags": "Depth"}],
             children=[node("menuParticle", layer=5)]),
        node("music", components=[{"type": "AudioSource", "clip": "Musics/menu1", "loop": True}]),
        node("ballRollingSoundObj", components=[{"type": "AudioSource", "clip": "Sounds/ballRolling", "loop": True}]),
        level_parent(),
        ball_selection(),
        pins_display(),
        canvas(),
    ]}


def fill_paths(o, parent=""):
    """Expands "{path}" in string fields to the object's own path."""
    path = f"{parent}/{o['name']}" if parent else o["name"]
    for c in o.get("components", []):
        for k, v in c.items():
            if isinstance(v, str) and "{path}" in v:
                c[k] = v.replace("{path}", path)
    for child in o.get("children", []):
        fill_paths(child, path)


def main():
    # For tuning runs: --out FILE writes elsewhere, NAME=VALUE overrides a figure above.
    import sys
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "1.json"
    args = sys.argv[1:]
    while args:
        arg = args.pop(0)
        if arg == "--out":
            out = pathlib.Path(args.pop(0))
        else:
            name, value = arg.split("=", 1)
            globals()[name] = json.loads(value)
    doc = scene()
    for o in doc["objects"]:
        fill_paths(o)
    out.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
