"""The 3D ball carousel shown by the ball-select screen."""

import math

from game_scene.common import node, r4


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



def shop_screens():
    """The shop's screens on the canvas (none yet)."""
    return []
