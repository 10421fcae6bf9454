#!/usr/bin/env python3
"""Writes assets/scenes/boot.json and assets/scenes/Detail.json: the boot scene (logo, black fade,
spinner and loading bar) and the first-run notice scene (typed text and a continue button).

Run by hand after changing a figure here, and commit the scene files with it:
    python3 tools/make_boot_scenes.py
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from make_game_scene import fill_paths  # noqa: E402
from game_scene.common import (ACCENT, DARK, FULL, GOLD, MENU_TINT, MUTED, WHITE, button, card, node, on_script,  # noqa: E402
                               panel, rect, text)
from game_scene.ads import ad_manager  # noqa: E402

NOTICE_TEXT = ("Thank you for playing Pinrova!\n\n"
               "We made this game with love and care. Please keep it for a few days and bowl a match or "
               "two each day: your aim, your hook and your scores will only get better.")


def canvas(children):
    return node("Canvas", rect=FULL,
                components=[{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
                children=children)


def background():
    return panel("BG", FULL, MENU_TINT, sprite="UI/menuBg")


def boot_scene():
    # The fill is drawn by amount, from the left, as the scene loads.
    bar = panel("LoadingBack", rect((0, 40), (640, 40)), [0.04, 0.06, 0.14, 0.7], rounded=True, children=[
        node("LoadingProgress", rect=rect((0, 0), (616, 18)), components=[
            {"type": "Image", "color": GOLD, "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}]),
    ])
    loading_group = node("LoadingGroup", rect=rect((0, 330), (700, 260), (0.5, 0)), children=[
        panel("LoadingRound", rect((0, 170), (110, 110)), WHITE, sprite="UI/loadingRound"),
        bar,
        text("LoadingText", rect((0, -40), (620, 60)), "LOADING", 34, color=MUTED),
    ])
    return {"objects": [
        canvas([
            node("Parent", rect=FULL, children=[
                background(),
                panel("Logo", rect((0, 140), (960, 480)), WHITE, sprite="UI/logo"),
                loading_group,
                # Over everything: the logo fades in from black and back out.
                panel("BlackFade", FULL, [0, 0, 0, 1], extra=[{"type": "CanvasGroup", "alpha": 1}]),
            ]),
        ]),
        node("Boot", components=[{"type": "logo"}]),
        # Created with the first scene so the advert ids and the app-open advert load at launch.
        ad_manager(),
    ]}


def detail_scene():
    message = "Canvas/Card/Message"
    return {"objects": [
        canvas([
            background(),
            panel("Logo", rect((0, -290), (640, 320), (0.5, 1)), WHITE, sprite="UI/logo"),
            card("Card", rect((0, 0), (940, 760)), DARK, children=[
                text("Title", rect((0, -100), (840, 100), (0.5, 1)), "WELCOME, BOWLER!", 66),
                panel("Underline", rect((0, -168), (150, 10), (0.5, 1)), GOLD, sprite="UI/button", rounded=True,
                      raycast=False),
                text("Message", rect((0, -70), (820, 460)), "", 50, "UpperLeft", MUTED),
            ]),
            button("ContinueBtn", rect((0, 300), (640, 160), (0.5, 0)), "CONTINUE", color=ACCENT, label_size=66,
                   active=False, raw_bindings=[on_script("Notice", "Detailmanage", "Nextbtn")]),
        ]),
        node("Notice", components=[
            {"type": "Detailmanage"},
            {"type": "TypewriterEffect", "textComponent": message, "typingSpeed": 0.03,
             "fullText": NOTICE_TEXT, "Nextbtn": "Canvas/ContinueBtn", "time": 0.4},
        ]),
    ]}


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"
    for name, doc in (("boot", boot_scene()), ("Detail", detail_scene())):
        for o in doc["objects"]:
            fill_paths(o)
        path = out / f"{name}.json"
        path.write_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
