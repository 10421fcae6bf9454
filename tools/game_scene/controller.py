"""The controller on the ball and the objects it refers to: the menu music, the region notice panel
and the rate prompt's script."""

from game_scene.common import ACCENT, FULL, GOLD, MUTED, button, card, node, on_script, panel, rect, text, r4
from game_scene import world as w
from game_scene.shop import controller_fields


# The controller's scene references
OPPONENT_NAMES = [
    "Ava", "Bruno", "Chen", "Dalia", "Emeka", "Freya", "Gustavo", "Hana", "Ibrahim", "Jonas",
    "Keiko", "Lars", "Mira", "Nikhil", "Olga", "Pablo", "Quinn", "Rosa", "Sven", "Tariq",
    "Uma", "Viktor", "Wen", "Yara", "Zoltan",
]


def ball():
    return node(
        "ball", tag="Player", layer=w.LAYER_BALL, position=[0, r4(w.BALL_RADIUS), 0],
        components=[
            {"type": "RigidBody", "mass": w.BALL_MASS, "continuousCollision": True, "drag": 0.0, "angularDrag": 0.0,
             "allowSleep": True},
            {"type": "SphereCollider", "radius": r4(w.BALL_RADIUS), "friction": w.BALL_FRICTION, "restitution": w.BALL_RESTITUTION},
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
             "layerMaskGround": 1 << w.LAYER_GROUND,
             "Containpanel": "Canvas/EnterName/Containpanel",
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
             "rewardtext": "Canvas/GameOver/Panels/VsCPU/Reward/Text",
             **controller_fields()},
        ],
        children=[node("ballMesh", children=[node("TextureBallSkin", layer=9, components=[
            {"type": "MeshRenderer", "mesh": "Meshes/ball", "lowDetailMesh": "Meshes/ballLow", "texture": "BallTextures/3", "glossiness": 0.93,
             "reflectivity": 0.4}])])])



# The menu music: tracks under "Musics/" shuffled by the music player. The source must not loop, or
# the next track would never start.
MENU_TRACKS = ["Jamaican Roots", "Lane Lights"]


def music():
    return node("music", components=[{"type": "AudioSource", "loop": False},
                                     {"type": "musicPlayer", "musicArray": MENU_TRACKS}])


def bind(btn, target, script, method):
    """Points a button made by common.button() at a script other than the controller."""
    for c in btn["components"]:
        if c["type"] == "Button":
            c["onClick"] = [{"target": target, "script": script, "method": method}]
    return btn


def rate_prompt_script():
    # Asked for shortly after the main menu first shows; the script's own rule decides whether to open.
    return {"type": "rateGameMsgScript", "askToRateDelaySeconds": 1.5}


def contain_panel():
    """The region notice, shown the first time a game mode is chosen. It lies on top of the name screen,
    where a mode choice leads, so it is up while the menus move on and goes when the match starts."""
    path = "Canvas/EnterName/Containpanel"
    return node("Containpanel", rect=FULL, active=False, components=[
        {"type": "Image", "color": [0.02, 0.03, 0.08, 0.8]},
        {"type": "Containt", "maintxt": f"{path}/Box/Text", "continuebtn": f"{path}/Box/OkBtn"},
    ], children=[
        card("Box", rect((0, 0), (940, 860)), [0.13, 0.17, 0.34, 1], children=[
            text("Title", rect((0, -95), (840, 100), (0.5, 1)), "A NOTE FROM US", 62),
            panel("Underline", rect((0, -160), (150, 10), (0.5, 1)), GOLD, sprite="UI/button", rounded=True,
                  raycast=False),
            text("Text", rect((0, 40), (820, 440)), "", 50, color=MUTED),
            button("OkBtn", rect((0, 110), (560, 150), (0.5, 0)), "CONTINUE", color=ACCENT, label_size=60, active=False,
                   raw_bindings=[on_script(path, "Containt", "close")]),
        ]),
    ])
