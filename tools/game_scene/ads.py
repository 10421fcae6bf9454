"""Adverts on the game scene: the ad manager and the online start-up scripts, the native advert
panel of the game-over screen, and the more-games promotion overlay."""

from game_scene.common import FULL, WHITE, DARK, node, rect, panel, card, text, button


def ad_manager():
    """The ad manager's root object. The boot scene's is the live one: it outlives scene changes,
    so the game scene's copy is a later manager object that does nothing (it serves runs that
    start in the game scene)."""
    return node("AdManager", components=[{"type": "GAdManager"}])


def ad_services():
    """Root objects: the ad manager and the start-up scripts of consent, analytics and crash
    reports, which run at each start of the scene."""
    return [
        ad_manager(),
        node("OnlineServices", components=[{"type": "GDPRScript"}, {"type": "analyticsSetup"},
                                           {"type": "CrashReportInit"}]),
    ]


def _promo_call(method):
    return [{"target": "Canvas/MoreGames", "script": "newGamePromo", "method": method}]


def native_ad_panel():
    """The game-over screen's native advert: hidden until an advert has arrived."""
    base = "Canvas/GameOver/NativeAdPanel/AdLoaded"
    return node("NativeAdPanel", rect=rect((0, 530), (960, 230), (0.5, 0)),
                components=[{"type": "NativeAdHandler", "AdIconTexture": f"{base}/Icon", "AdHeadline": f"{base}/Headline",
                             "AdDescription": f"{base}/Body", "AdLoaded": base}],
                children=[card("AdLoaded", FULL, [0.97, 0.96, 0.93, 1], children=[
                    node("Icon", rect=rect((30, 0), (170, 170), (0, 0.5), (0, 0.5)), components=[{"type": "RawImage"}]),
                    text("Headline", rect((230, 40), (700, 70), (0, 0.5), (0, 0.5)), "", 48, "MiddleLeft",
                         [0.08, 0.1, 0.16, 1]),
                    text("Body", rect((230, -35), (700, 90), (0, 0.5), (0, 0.5)), "", 34, "UpperLeft",
                         [0.25, 0.27, 0.33, 1]),
                    panel("Badge", rect((14, -12), (70, 42), (0, 1), (0, 1)), [0.98, 0.8, 0.2, 1],
                          children=[text("Text", FULL, "Ad", 28, color=[0.08, 0.1, 0.16, 1])]),
                ])])


def advert_places():
    close = button("CloseBtn", rect((-40, -40), (130, 130), (1, 1), (1, 1)), "X", color=[0.2, 0.22, 0.28, 1])
    close["components"][1]["onClick"] = _promo_call("onClickMoreGamesClose")
    store = button("GoToMoreGamesStore", rect((0, 200), (600, 140), (0.5, 0)), "MORE GAMES")
    store["components"][1]["onClick"] = _promo_call("onClickGMGBtn")
    return [
        node("BannerAdPlace", rect=rect((0, 0), (1080, 170), (0.5, 1), (0.5, 1))),
        node("MoreGames", rect=FULL, components=[{"type": "newGamePromo"}], children=[
            node("Loading", rect=rect((0, 0), (600, 300)), children=[
                panel("Round", rect((0, 50), (120, 120)), WHITE, sprite="UI/loadingRound"),
                text("ErrorText", rect((0, -90), (600, 80)), "Could not load.", 40),
            ]),
            panel("BGBlack", FULL, [0, 0, 0, 0.85], children=[
                card("ImagePlace", rect((0, 0), (900, 1400)), DARK, children=[
                    node("Image", rect=rect((0, 0), (880, 1380)),
                         components=[{"type": "RawImage"}, {"type": "Button", "onClick": _promo_call("onClickMoreGamesImage")}]),
                ]),
                close,
            ]),
            store,
        ]),
    ]
