"""Where adverts and the more-games promotion appear on the game scene's canvas."""

from game_scene.common import FULL, WHITE, node, rect, panel, text, button


def advert_places():
    return [
        node("BannerAdPlace", rect=rect((0, 0), (1080, 170), (0.5, 1), (0.5, 1))),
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
    ]
