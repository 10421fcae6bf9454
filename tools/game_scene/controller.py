"""The controller on the ball and the objects it refers to."""

from game_scene.common import node, r4
from game_scene import world as w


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
             "allowSleep": False},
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

