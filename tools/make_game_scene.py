#!/usr/bin/env python3
"""Writes assets/scenes/1.json, the game scene: the lane world and the interface.

Run by hand after changing a figure in game_scene/, and commit both:
    python3 tools/make_game_scene.py

The parts live in tools/game_scene/: world.py (lane, pins, triggers, walls), controller.py (the ball and
the controller's references), look.py (light, room, cameras), ui.py (the screens), shop.py (the ball carousel).
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from game_scene import world  # noqa: E402
from game_scene.common import node, box  # noqa: E402
from game_scene.look import look_objects, cameras  # noqa: E402
from game_scene.controller import ball, music  # noqa: E402
from game_scene.ui import canvas, pins_display  # noqa: E402
from game_scene.ads import ad_services  # noqa: E402
from game_scene.shop import ball_selection, shop_preview_ball, trail_templates  # noqa: E402


def scene():
    w = world
    return {"objects": [
        node("physics", components=[w.physics_settings()]),
        *look_objects(),
        # The ball's floor outside levelParent, so the ball rests while the lane is hidden in the menus.
        box("approach", [-w.WALL_INNER_X, w.PIT_FLOOR_Y, w.APPROACH_START_Z], [w.WALL_INNER_X, 0.0, w.APPROACH_END_Z],
            w.LAYER_GROUND, w.LANE_FRICTION, w.LANE_RESTITUTION),
        ball(),
        node("ballShadow", position=[0, 0.01, 0], scale=[2.6, 1, 2.6], components=[
            {"type": "MeshRenderer", "mesh": "Builtin/quad", "texture": "FX/ballShadow", "shader": "Transparent",
             "castShadows": False, "receiveShadows": False}], children=[node("ballShadowGutter")]),
        *cameras(),
        music(),
        node("ballRollingSoundObj", components=[{"type": "AudioSource", "clip": "Sounds/ballRolling", "loop": True}]),
        w.level_parent(),
        ball_selection(),
        shop_preview_ball(),
        pins_display(),
        canvas(),
        *ad_services(),
    ], "templates": trail_templates()}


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
            setattr(world, name, json.loads(value))
    doc = scene()
    for o in doc["objects"]:
        fill_paths(o)
    out.write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {out}")


if __name__ == "__main__":
    main()