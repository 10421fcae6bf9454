"""The interface: every screen of the game scene's canvas, and the pin diagram.

Layout rules (reference 1080 x 1920, portrait): a 3:4 screen shows 1247 x 1662 canvas units, so what
is centred stays within 500 above and 610 below the middle; titles hang from the top edge and the back
button sits in the bottom-left corner. Every screen's elements move with the transitions: titles slide
up, side columns slide sideways, panels pop (scale and fade), the back button slides left.
"""

from game_scene import shop as shop_scene
from game_scene.common import (FULL, WHITE, DARK, ACCENT, BLUE, GREEN, RED, SLATE, GOLD, MUTED, INK, CLEAR, MENU_TINT,
                               PLAYER_COLOURS, node, rect, panel, card, icon, text, calls, on_script, button,
                               round_button, toggle, anim, screen, heading, back_button, image, fitted_text)
from game_scene.world import PIN_ROWS
from game_scene.ads import advert_places, native_ad_panel
from game_scene.shop import shop_screens
from game_scene.controller import bind, contain_panel, rate_prompt_script

CLICK = "playButtonClickSound"
CONTROLLER = "ball"
POP = anim(scale=True, alpha=True)


def stat_binding(variable):
    return {"type": "setTextFromVariable", "targetSceneObject": CONTROLLER, "targetScript": "mainScript",
            "targetVariable": variable}


def game_name():
    """The game's title over the menus: the logo, sliding up out of the screen when a menu other than
    the main menu, About or High Scores is on show (gameNameIn / gameNameOut)."""
    # Its bottom edge sits 510 below the top: clear of the Play button on a 3:4 screen too.
    return node("GameName", rect=rect((0, -510), (720, 360), (0.5, 1), (0.5, 0)),
                components=[image("UI/logo", WHITE, raycast=False), *anim(game_name=True)])


def side_button(name, y, label, on_click, left, color=BLUE, icon_sprite=None, raw=None):
    """A button of a two-column grid, sliding out to its side."""
    x, anchor, pivot = (525, (0, 0.5), (1, 0.5)) if left else (-525, (1, 0.5), (0, 0.5))
    return button(name, rect((x, y), (420, 140), anchor, pivot), label, on_click, color, 44, icon_sprite,
                  extra=anim(x=True), raw_bindings=raw)


def studio_links(name, r, extra=None):
    links = [("WebsiteBtn", "UI/globe", "goToVossikGamesSite", [0.16, 0.6, 0.55, 1]),
             ("FacebookBtn", "UI/facebook", "goToFacebook", [0.26, 0.4, 0.7, 1]),
             ("TwitterBtn", "UI/twitter", "goToTwitter", [0.15, 0.63, 0.95, 1]),
             ("YouTubeBtn", "UI/youtube", "goToYouTube", [0.86, 0.17, 0.17, 1])]
    return node(name, rect=r, components=extra, children=[
        round_button(n, rect((-210 + i * 140, 0), (112, 112)), sprite, [CLICK, method], colour)
        for i, (n, sprite, method, colour) in enumerate(links)])


# [SECTION] Main menu and the menus it leads to

def main_menu():
    shop_open = [on_script(shop_scene.SHOP, "shopmanager", "shopopen")] if hasattr(shop_scene, "SHOP") else []
    more_games = [on_script("Canvas/MoreGames", "newGamePromo", "onClickGMGBtn")]
    return screen("MainMenu", [
        # The hidden developer shortcut: ten taps in the top-left corner.
        button("CheatBtn", rect((0, 0), (150, 150), (0, 1), (0, 1)), None, ["onClickCheatBtn"], CLEAR, sprite=None),
        coin_balance(),
        button("PlayBtn", rect((0, 190), (720, 180)), "PLAY", [CLICK, "gameNameOut", ("switchScreen", "ModeSelect")],
               ACCENT, 84, "UI/play", extra=POP),
        side_button("BallSelectBtn", 0, "BALLS", [CLICK], True, GREEN, "UI/ball", shop_open),
        side_button("HighScoresBtn", 0, "HIGH SCORES", [CLICK, ("switchScreen", "HighScores")], False, BLUE, "UI/trophy"),
        side_button("StatsBtn", -165, "STATS", [CLICK, "gameNameOut", ("switchScreen", "Stats")], True, BLUE, "UI/stats"),
        side_button("SettingsBtn", -165, "SETTINGS", [CLICK, "gameNameOut", ("switchScreen", "Settings")], False, BLUE,
                    "UI/settings"),
        side_button("AboutBtn", -330, "ABOUT", [CLICK, ("switchScreen", "About")], True, BLUE, "UI/info"),
        side_button("MoreGamesBtn", -330, "MORE GAMES", [CLICK], False, BLUE, "UI/play", more_games),
        studio_links("Links", rect((0, -520), (560, 112)), POP),
    ])


def coin_balance():
    # The wallet's text is the controller's `scoretxt`.
    return panel("Coins", rect((-340, -44), (300, 100), (1, 1), (0, 1)), [0.03, 0.05, 0.12, 0.6], rounded=True,
                 raycast=False, extra=anim(x=True), children=[
                     icon("Coin", rect((52, 0), (76, 76), (0, 0.5)), "UI/coin"),
                     text("Text", rect((-28, 0), (190, 90), (1, 0.5), (1, 0.5)), "1000", 54, "MiddleRight", GOLD)])


def mode_card(name, y, label, blurb, sprite, colour, bindings):
    return button(name, rect((0, y), (860, 190)), None, [CLICK, *bindings], colour, extra=POP, children=[
        icon("Icon", rect((-330, 0), (110, 110)), sprite),
        text("Text", rect((70, 28), (640, 80)), label, 58, "MiddleLeft"),
        text("Blurb", rect((70, -38), (640, 56)), blurb, 34, "MiddleLeft", [1, 1, 1, 0.85]),
    ])


def mode_select():
    to_names = ("switchScreen", "EnterName")
    pass_buttons = [button(f"PassNPlay{n}Btn", rect((-285 + (n - 2) * 285, -70), (260, 120)), f"{n} PLAYERS",
                           [CLICK, ("setGameMode", 0), ("setPlayerCount", n), to_names], GREEN, 40)
                    for n in (2, 3, 4)]
    return screen("ModeSelect", [
        heading("CHOOSE A GAME"),
        mode_card("SinglePlayerBtn", 330, "SINGLE PLAYER", "Just you and ten pins", "UI/person", ACCENT,
                  [("setGameMode", 0), ("setPlayerCount", 1), to_names]),
        mode_card("VsCpuBtn", 110, "VS COMPUTER", "Beat the computer, win coins", "UI/cpu", BLUE,
                  [("setGameMode", 1), ("setPlayerCount", 2), to_names]),
        card("PassNPlay", rect((0, -190), (860, 300)), extra=POP, children=[
            icon("Icon", rect((-330, 80), (96, 96)), "UI/group", GREEN),
            text("Text", rect((70, 100), (640, 70)), "PASS & PLAY", 54, "MiddleLeft"),
            text("Blurb", rect((70, 46), (640, 50)), "Share one phone, 2 to 4 players", 34, "MiddleLeft", MUTED),
            *pass_buttons,
        ]),
        back_button(),
    ])


def enter_name():
    inputs = []
    for i in range(4):
        path = f"Canvas/EnterName/Image/NamePlayer{i + 1}"
        inputs.append(button(f"NamePlayer{i + 1}", rect((0, 340 - i * 175), (820, 140)), None, None,
                             [0.95, 0.96, 1, 1], extra=[{"type": "InputField", "characterLimit": 16,
                                                         "textComponent": f"{path}/Text",
                                                         "placeholder": f"{path}/Placeholder"}], children=[
            panel("Badge", rect((70, 0), (96, 96), (0, 0.5)), PLAYER_COLOURS[i], sprite="UI/circle", raycast=False,
                  children=[text("Number", FULL, str(i + 1), 52)]),
            text("Text", rect((140, 0), (620, 120), (0, 0.5), (0, 0.5)), "", 54, "MiddleLeft", INK),
            text("Placeholder", rect((140, 0), (620, 120), (0, 0.5), (0, 0.5)), f"Player {i + 1}", 54, "MiddleLeft",
                 [0.55, 0.58, 0.66, 1]),
        ]))
    for field in inputs:  # an input is a field, not a button
        field["components"] = [c for c in field["components"] if c["type"] != "Button"]
    return screen("EnterName", [
        heading("ENTER NAMES"),
        node("Image", rect=rect((0, 0), (860, 800)), components=POP, children=inputs),
        text("Hint", rect((0, 470), (860, 60)), "Tap a name to change it", 36, color=MUTED, extra=POP),
        button("StartBtn", rect((0, -450), (720, 170)), "START", [CLICK, "startGame"], ACCENT, 76, "UI/play", extra=POP),
        back_button(),
        contain_panel(),
    ])


def about():
    return screen("About", [
        card("Panel", rect((0, -60), (860, 600)), extra=POP, children=[
            text("Text", rect((0, 170), (780, 200)),
                 "Ten-pin bowling for one to four players. Roll on your own, take on the computer, "
                 "or pass the phone around.", 42, color=WHITE),
            text("Version", rect((0, 40), (780, 60)), "", 40, color=GOLD, extra=[stat_binding("version")]),
            text("Follow", rect((0, -40), (780, 50)), "FOLLOW US", 34, color=MUTED),
            studio_links("Links", rect((0, -120), (560, 112))),
            button("PrivacyBtn", rect((0, -235), (460, 96)), "PRIVACY POLICY", [CLICK, "PrivacyPolicybtn"], SLATE, 36,
                   "UI/shield"),
        ]),
        back_button(),
    ])


def high_scores():
    return screen("HighScores", [
        node("Heading", rect=rect((0, 190), (860, 100)), components=POP, children=[
            icon("Icon", rect((-270, 0), (96, 96)), "UI/trophy"),
            fitted_text("Text", rect((50, 0), (520, 90)), "HIGH SCORES", 68),
        ]),
        card("Panel", rect((0, -150), (860, 440)), extra=POP),
        text("Ranks", rect((-330, -150), (100, 360)), "1\n2\n3\n4\n5", 56, "UpperCenter", GOLD, extra=POP),
        # Five lines "name :  score", written by the controller.
        text("Texts", rect((60, -150), (620, 360)), "", 56, "UpperLeft", extra=POP),
        button("GameCenterBtn", rect((0, -520), (520, 120)), "LEADERBOARD", [CLICK], SLATE, 44, "UI/trophy"),
        back_button(),
    ])


def stats():
    rows = [("GamesText", "GAMES PLAYED", "totalGamesPlayed"), ("BestText", "BEST SCORE", "bestScore"),
            ("AverageText", "AVERAGE SCORE", "averageScore"), ("TotalScoreText", "TOTAL SCORE", "totalScore"),
            ("StrikesText", "STRIKES", "totalStrikesVal"), ("SparesText", "SPARES", "totalSparesVal"),
            ("ThrowsText", "BALLS THROWN", "totalThrowsVal")]
    lines = []
    for i, (name, label, variable) in enumerate(rows):
        y = 330 - i * 110
        if i % 2 == 0:
            lines.append(panel(f"Row{i}", rect((0, y), (800, 100)), [1, 1, 1, 0.05], rounded=True, raycast=False))
        lines.append(text(f"{name}Label", rect((-380, y), (520, 100), (0.5, 0.5), (0, 0.5)), label, 44, "MiddleLeft",
                          MUTED))
        lines.append(text(name, rect((380, y), (260, 100), (0.5, 0.5), (1, 0.5)), "0", 56, "MiddleRight",
                          GOLD if variable in ("bestScore", "averageScore") else WHITE, extra=[stat_binding(variable)]))
    return screen("Stats", [
        heading("STATS"),
        card("Panel", rect((0, 20), (860, 860)), extra=POP, children=lines),
        button("ResetBtn", rect((0, -520), (560, 130)), "RESET STATS", [CLICK, "askResetStats"], RED, 46, "UI/restart",
               extra=POP),
        back_button(),
    ])


def settings():
    def spin_row(i, y, label):
        # The two spin modes act as a pair: either one, when pressed, chooses its own mode.
        return node(f"SpinToggle{i}", rect=rect((0, y), (820, 110)),
                    components=[image("UI/button", [1, 1, 1, 0.06], sliced=True),
                                {"type": "Toggle", "isOn": i == 1, "graphic": "{path}/Background/Checkmark",
                                 "onValueChanged": calls(("setSpinToggleOption", i == 1))}, *POP],
                    children=[
                        panel("Background", rect((-360, 0), (64, 64)), MUTED, sprite="UI/radioOff", raycast=False,
                              children=[panel("Checkmark", FULL, ACCENT, sprite="UI/radioOn", raycast=False)]),
                        text("Label", rect((-310, 0), (560, 110), (0.5, 0.5), (0, 0.5)), label, 42, "MiddleLeft"),
                        round_button("InfoBtn", rect((350, 0), (84, 84)), "UI/question", [CLICK], SLATE,
                                     raw_bindings=[on_script(f"Canvas/Settings/SpinTooltip{i}", "tooltipScript",
                                                             "toggleTooltip")]),
                    ])

    def tooltip(i, y, message):
        # Pops up under its row; it never takes a tap, so its own button can fold it again.
        return panel(f"SpinTooltip{i}", rect((0, y), (800, 140)), [0.2, 0.26, 0.5, 1], rounded=True, raycast=False,
                     extra=[{"type": "tooltipScript", "animAlpha": True}, {"type": "CanvasGroup"}],
                    children=[icon("Icon", rect((-340, 0), (64, 64)), "UI/spin", GOLD),
                              text("Text", rect((40, 0), (660, 140)), message, 36, "MiddleLeft")])

    def named_toggle(name, y, label, variable, handler, sprite):
        return toggle(name, rect((0, y), (820, 110)), label, True, handler, sprite, extra=[
            {"type": "toggleOnEnabled", "targetSceneObject": CONTROLLER, "targetScript": "mainScript",
             "targetVariable": variable}, *POP])

    path = "Canvas/Settings/MusicSlider"
    return screen("Settings", [
        heading("SETTINGS"),
        card("Panel", rect((0, 110), (880, 740)), extra=POP),
        named_toggle("SoundToggle", 400, "SOUND EFFECTS", "soundEnabled", "onSoundEnabledToggle", "UI/sound"),
        named_toggle("CheersToggle", 275, "CROWD CHEERS", "soundCheersEnabled", "onSoundCheersEnabledToggle",
                     "UI/group"),
        panel("MusicRow", rect((0, 150), (820, 110)), [1, 1, 1, 0.06], rounded=True, raycast=False, extra=POP, children=[
            icon("Icon", rect((-344, 0), (72, 72)), "UI/music", MUTED),
            text("Label", rect((-280, 0), (260, 110), (0.5, 0.5), (0, 0.5)), "MUSIC", 44, "MiddleLeft"),
        ]),
        node("MusicSlider", rect=rect((150, 150), (440, 40)),
             components=[{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.55,
                          "fillRect": f"{path}/FillArea/Fill", "handleRect": f"{path}/HandleArea/Handle",
                          "targetGraphic": f"{path}/HandleArea/Handle",
                          "onValueChanged": calls("onMusicSliderValueChange")}, *POP],
             children=[panel("Background", FULL, [0.02, 0.03, 0.08, 0.8], sprite="UI/button", rounded=True),
                       node("FillArea", rect=FULL, children=[
                           panel("Fill", FULL, ACCENT, sprite="UI/button", rounded=True, raycast=False)]),
                       node("HandleArea", rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0]},
                            children=[panel("Handle", rect((0, 0), (76, 76)), WHITE, sprite="UI/circle")])]),
        text("SpinLabel", rect((0, 50), (820, 60)), "HOW TO SPIN THE BALL", 36, color=GOLD, extra=POP),
        spin_row(1, -40, "DRAG AFTER THE THROW"),
        spin_row(2, -165, "HOOK IN THE SWIPE"),
        # Low enough that the second row's tooltip opens clear of them.
        button("PrivacyBtn", rect((0, -420), (600, 110)), "PRIVACY POLICY", [CLICK, "PrivacyPolicybtn"], SLATE, 40,
               "UI/shield", extra=POP),
        button("ResetStatsBtn", rect((0, -545), (600, 110)), "RESET STATISTICS", [CLICK, "askResetStats"], RED, 40,
               "UI/restart", extra=POP),
        tooltip(1, -160, "Roll first, then drag left or right while the ball travels to curve it."),
        tooltip(2, -285, "Curve your swipe: finish it off to one side to hook the ball."),
        back_button(),
    ])


# [SECTION] During a match

def scorecard_parent():
    cells, totals, headers, lines = [], [], [], []
    frame_w, last_w, cell_h, total_h, head_h = 100, 140, 64, 80, 44
    card_h = head_h + cell_h + total_h + 12
    top = card_h / 2
    left = -520
    for f in range(10):
        w = last_w if f == 9 else frame_w
        x0 = left + f * frame_w
        headers.append(text(f"Frame{f}", rect((x0 + w / 2, top - head_h / 2), (w, head_h)), str(f + 1), 30))
        if f > 0:
            lines.append(panel(f"Line{f}", rect((x0, top - head_h - (cell_h + total_h) / 2), (2, cell_h + total_h)),
                               [0.1, 0.12, 0.2, 0.25], raycast=False))
        boxes = [18, 19, 20] if f == 9 else [2 * f, 2 * f + 1]
        cw = w / len(boxes)
        for k, b in enumerate(boxes):
            cells.append(text(f"Score{b}", rect((x0 + cw * (k + 0.5), top - head_h - cell_h / 2), (cw, cell_h)),
                              "", 40, color=INK))
        totals.append(text(f"Total{f}", rect((x0 + w / 2, top - head_h - cell_h - total_h / 2), (w, total_h)),
                           "", 44, color=INK))
    cells.sort(key=lambda o: int(o["name"][5:]))
    header_band = panel("Header", rect((0, top - head_h / 2), (1040, head_h)), [0.12, 0.16, 0.32, 1], raycast=False)
    shots_band = panel("Shots", rect((0, top - head_h - cell_h / 2), (1040, cell_h)), [0.9, 0.9, 0.86, 1],
                       raycast=False)
    card_ = panel("Scorecard", rect((0, 0), (1040, card_h), (0.5, 0), (0.5, 0)), [0.98, 0.97, 0.93, 1], rounded=True,
                  children=[header_band, shots_band] + lines + headers + cells + totals)
    # The controller sizes the name buttons (600 wide between them) and places them from the left.
    name_buttons = [button(f"NameBtn{i}", rect((i * 150, 45), (150, 80), (0, 0), (0, 0.5)), f"Player {i + 1}",
                           [("scorecardNamesBtnsOnClick", i)], PLAYER_COLOURS[i], 34) for i in range(4)]
    for b in name_buttons:  # the label stretches with the width the controller gives the button
        b["children"][0]["rect"] = {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                    "anchoredPosition": [0, 0], "sizeDelta": [-20, 44]}
    names = node("NamesGroup", rect=rect((0, card_h + 8), (600, 90), (0.5, 0), (0.5, 0)), children=name_buttons)
    # The arrow turns as the card slides; its tab stays still behind it.
    tab = panel("ArrowTab", rect((0, 6), (170, 96), (0.5, 0), (0.5, 1)), [0.07, 0.09, 0.18, 0.9], rounded=True,
                raycast=False)
    arrow = round_button("Arrow", rect((0, -42), (84, 84), (0.5, 0)), "UI/arrow", ["onClickScorecardArrow"], CLEAR,
                         icon_scale=0.8)
    arrow["children"][0]["rotation"] = [0, 0, 270]
    # Shown at y = -470 (scene value); the code starts it at 0, just above the top edge.
    return node("ScorecardParent", rect=rect((0, -470), (1040, card_h + 100), (0.5, 1), (0.5, 0)),
                children=[card_, names, tab, arrow])


def coin_count_rect(side_x):
    """A side's coin count on the opponent panel, left-aligned just right of its stake coin."""
    return rect((side_x + shop_scene.OPPONENT_COUNT_DX, -50), (240, 80), pivot=(0, 0.5))


def opponent_panel():
    flies = shop_scene.opponent_coin_flies() if hasattr(shop_scene, "opponent_coin_flies") else []
    return panel("OpponentPanel", FULL, [0.02, 0.03, 0.08, 1], active=False, children=[
        text("VsText", rect((0, 420), (600, 160)), "VS", 120, color=GOLD),
        card("PlayerSide", rect((-250, 170), (440, 420)), [0.1, 0.13, 0.26, 0.95], children=[
            icon("Avatar", rect((0, 80), (200, 200)), "UI/person", ACCENT)]),
        text("PlayerName", rect((-250, 40), (420, 90)), "Player 1", 50),
        text("PlayerCoins", coin_count_rect(-250), "1000", 48, align="MiddleLeft", color=GOLD),
        card("OpponentSide", rect((250, 170), (440, 420)), [0.1, 0.13, 0.26, 0.95]),
        panel("OpponentImage", rect((250, 250), (220, 220)), WHITE, sprite="Avatars/avatar0"),
        text("OpponentName", rect((250, 40), (420, 90)), "", 50),
        text("OpponentCoins", coin_count_rect(250), "", 48, align="MiddleLeft", color=GOLD),
        text("PotLabel", rect((0, -190), (600, 70)), "THE POT", 44, color=MUTED),
        card("PotPlate", rect((0, -300), (420, 130)), [0.1, 0.13, 0.26, 0.95]),
        text("Pot", rect((0, -300), (600, 120)), "0", 84, color=GOLD),
        *flies,
    ])


def throw_hint():
    """A rising arrow over the throwing strip until the match's first ball is thrown."""
    return node("ThrowHint", rect=rect((0, 0), (1080, 560), (0.5, 0), (0.5, 0)),
                components=[{"type": "CanvasGroup"}, {"type": "throwHint", "travel": 380}], children=[
                    panel("Strip", FULL, [1, 1, 1, 0.05], raycast=False),
                    node("Arrow", rect=rect((0, 110), (130, 130)), components=[image("UI/swipeUp", [1, 1, 1, 0.9], raycast=False),
                                                                                {"type": "CanvasGroup"}],
                         children=[icon("Hand", rect((34, -86), (110, 110)), "UI/hand")]),
                    panel("Label", rect((0, 640), (520, 84), (0.5, 0)), [0.03, 0.05, 0.12, 0.7], rounded=True,
                          raycast=False, children=[text("Text", FULL, "SWIPE UP TO BOWL", 40)]),
                ])


def in_game():
    return screen("InGame", [
        throw_hint(),
        # Inside the bottom-left square the throw input leaves alone (a side of width / 6.4).
        round_button("PauseBtn", rect((14, 14), (140, 140), (0, 0), (0, 0)), "UI/pause", [CLICK, "pauseGameFunction"],
                     [0.07, 0.09, 0.18, 0.75]),
        # Above the throwing strip, so choosing a ball never starts a throw.
        round_button("BallSelectBtn", rect((24, -24), (130, 130), (0, 1), (0, 1)), "UI/ball", [CLICK, "onClickSelectBall"],
                     [0.07, 0.09, 0.18, 0.75], icon_scale=0.72),
        # Shown at x = -520 (scene value); the code starts it at 0, just off the right edge.
        # Under the top bar, above the pin display: lower down it would cover the far pins.
        panel("CurTurnDisplay", rect((-520, 0), (500, 130), (1, 0.885), (0, 0.5)), DARK, rounded=True, children=[
            panel("Stripe", rect((10, 0), (12, 90), (0, 0.5), (0, 0.5)), ACCENT, sprite="UI/button", rounded=True,
                  raycast=False),
            text("Label", rect((0, 32), (460, 40)), "NOW BOWLING", 28, color=MUTED),
            text("Name", rect((0, -14), (460, 70)), "", 50),
        ]),
        scorecard_parent(),
        panel("BottomBlinkingText", rect((0, 640), (820, 100), (0.5, 0)), [0.03, 0.05, 0.12, 0.7], rounded=True,
              raycast=False, extra=[{"type": "CanvasGroup"}, {"type": "blinkingText"}],
              children=[text("Text", FULL, "", 48)]),
        panel("TermDisplay", rect((0, 200), (800, 300)), WHITE, sprite="Terms/strike",
              extra=[{"type": "termScript",
                      "termsTextures": ["Terms/strike", "Terms/spare", "Terms/double", "Terms/turkey", "Terms/gutterball"]}],
              children=[node("Particle", rect=rect((0, 0), (800, 300)))]),
        opponent_panel(),
    ])


def pause():
    def item(name, y, label, bindings, colour, sprite):
        return button(name, rect((0, y), (600, 124)), label, [CLICK, *bindings], colour, 50, sprite)

    return screen("Pause", [
        card("Panel", rect((0, 0), (760, 1000)), extra=POP, children=[
            text("Title", rect((0, 400), (700, 120)), "PAUSED", 84),
            panel("Underline", rect((0, 335), (150, 10)), GOLD, sprite="UI/button", rounded=True, raycast=False),
            item("ResumeBtn", 210, "RESUME", [("switchScreen", "InGame"), ("doThisAfterAnim", "resumeGameFunction")],
                 ACCENT, "UI/play"),
            item("RestartBtn", 60, "RESTART", ["askRestartGame"], BLUE, "UI/restart"),
            item("SettingsBtn", -90, "SETTINGS", [("switchScreen", "Settings")], BLUE, "UI/settings"),
            item("HelpBtn", -240, "HELP", ["onClickHelp"], BLUE, "UI/question"),
            item("QuitBtn", -390, "QUIT", ["askQuitGame"], RED, "UI/home"),
        ]),
    ], [0.02, 0.03, 0.08, 0.35])


def help_screen():
    steps = [("AIM", "Drag the ball left or right in the strip at the bottom of the screen.", "UI/helpAim"),
             ("THROW", "Swipe up from the strip. A longer, quicker swipe rolls the ball harder.", "UI/helpThrow"),
             ("SPIN", "While the ball rolls, drag sideways to hook it. Settings can move the hook into the swipe.",
              "UI/helpSpin")]
    cards = []
    for i, (title, body, picture) in enumerate(steps):
        cards.append(card(f"Step{i + 1}", rect((0, 330 - i * 330), (900, 310)), extra=POP, children=[
            icon("Picture", rect((-295, 0), (270, 270)), picture),
            text("Title", rect((150, 90), (540, 70)), f"{i + 1}. {title}", 50, "MiddleLeft", GOLD),
            text("Text", rect((150, -30), (540, 170)), body, 36, "UpperLeft"),
        ]))
    return screen("Help", [
        heading("HOW TO PLAY"),
        *cards,
        panel("TapToPlay", rect((0, 200), (640, 100), (0.5, 0)), [0.03, 0.05, 0.12, 0.75], rounded=True, raycast=False,
              extra=[{"type": "CanvasGroup"}, {"type": "blinkingText"}],
              children=[text("Text", FULL, "TAP ANYWHERE TO PLAY", 44)]),
    ], [0.02, 0.03, 0.08, 0.6])


def game_over():
    def result_card(name, height=600, children=None):
        return card(name, rect((0, 180), (900, height)), children=children)

    vs = result_card("VsCPU", 640, [
        text("NamePlayer1Text", rect((-220, 230), (400, 80)), "", 46),
        text("ScorePlayer1Text", rect((-220, 130), (400, 120)), "", 96, color=GOLD),
        text("VsText", rect((0, 180), (120, 100)), "VS", 52, color=MUTED),
        text("OpponentLabel", rect((220, 230), (400, 80)), "COMPUTER", 46),
        text("ScorePlayer2Text", rect((220, 130), (400, 120)), "", 96, color=GOLD),
        text("WinnerNameText", rect((0, 30), (840, 80)), "", 48, color=MUTED),
        card("WinPanel", rect((0, -130), (820, 200)), [0.1, 0.45, 0.25, 1], active=False, children=[
            icon("Icon", rect((-300, 0), (130, 130)), "UI/trophy"),
            text("Text", rect((70, 0), (560, 160)), "YOU WIN!", 80)]),
        card("LosePanel", rect((0, -130), (820, 200)), [0.45, 0.12, 0.14, 1], active=False, children=[
            panel("WinnerImage", rect((-300, 0), (160, 160)), WHITE, sprite="Avatars/avatar0"),
            text("WinnerName", rect((70, 30), (560, 80)), "", 54),
            text("Text", rect((70, -40), (560, 60)), "WINS THIS ONE", 40, color=[1, 1, 1, 0.8]),
        ]),
        panel("Reward", rect((0, -280), (360, 90)), [0.03, 0.05, 0.12, 0.7], rounded=True, children=[
            icon("Coin", rect((-120, 0), (70, 70)), "UI/coin"),
            text("Text", rect((40, 0), (220, 90)), "200", 56, "MiddleLeft", GOLD)]),
    ])
    celebration = []
    confetti = [(-450, -110, ACCENT), (-330, -220, BLUE), (-470, -330, GOLD), (-200, -80, GREEN), (210, -80, RED),
                (340, -220, [0.62, 0.4, 0.9, 1]), (460, -110, GOLD), (470, -330, GREEN), (-420, -450, RED),
                (430, -460, BLUE), (0, -40, GOLD)]
    for i, (x, y, colour) in enumerate(confetti):
        star = i % 3 == 0
        size = 70 if star else 34
        celebration.append(node(f"Bit{i}", rect=rect((x, y), (size, size if star else 20), (0.5, 1)),
                                components=[image("FX/star" if star else "UI/button", GOLD if star else colour,
                                                  sliced=not star, raycast=False),
                                            {"type": "uiPingPongAnim", "speedVal": 20 + 7 * (i % 4),
                                             "distanceVal": 24 + 10 * (i % 3), "isFlipped": i % 2 == 0},
                                            {"type": "rotateObject", "rotationDir": [0, 0, 30 if i % 2 else -40]}]))
    return screen("GameOver", [
        heading("GAME OVER"),
        node("ParticlesParent", rect=FULL, children=celebration),
        node("Panels", rect=FULL, components=POP, children=[
            result_card("Draw", 520, [icon("Icon", rect((0, 120), (130, 130)), "UI/group", GOLD),
                                      text("Text", rect((0, -20), (840, 120)), "IT'S A DRAW", 90, color=GOLD),
                                      text("Blurb", rect((0, -130), (840, 60)), "Evenly matched!", 42, color=MUTED)]),
            result_card("SinglePlayer", 600, [
                text("Label", rect((0, 220), (840, 60)), "YOUR SCORE", 42, color=MUTED),
                text("ScoreText", rect((0, 70), (840, 220)), "", 190),
                node("PerfectScore", rect=rect((0, -170), (700, 140)), children=[
                    icon("Medal", rect((-250, 0), (130, 130)), "UI/medal"),
                    text("Text", rect((60, 0), (520, 100)), "PERFECT GAME!", 60, "MiddleLeft", GOLD)]),
            ]),
            vs,
            result_card("PassNPlay", 640, [
                icon("Icon", rect((0, 240), (110, 110)), "UI/trophy"),
                text("WinnerLabel", rect((0, 150), (840, 50)), "WINNER", 38, color=MUTED),
                text("NameText", rect((0, 90), (840, 80)), "", 66, color=GOLD),
                text("AllScoresText", rect((0, -150), (780, 360)), "", 46),
            ]),
        ]),
        node("ButtonsPlace", rect=rect((0, 300), (1080, 200), (0.5, 0)), children=[
            # No transition widget here: the buttons appear after the screen has settled, and a
            # transition element shown between transitions would keep the look of the last one.
            node("Buttons", rect=FULL, children=[
                button("PlayAgainBtn", rect((-340, 0), (320, 130)), "AGAIN", [CLICK, "startGame"], ACCENT, 44, "UI/restart"),
                button("MenuBtn", rect((0, 0), (320, 130)), "MENU", [CLICK, "quitToMainMenu"], BLUE, 44, "UI/home"),
                button("StatsBtn", rect((340, 0), (320, 130)), "STATS", [CLICK, "onClickGameOverStats"], BLUE, 44,
                       "UI/stats"),
            ]),
            node("LoadingRound", rect=rect((0, 0), (120, 120)),
                 components=[image("UI/loadingRound", WHITE, raycast=False), {"type": "rotateObject", "rotationDir": [0, 0, -50]}]),
        ]),
        native_ad_panel(),
    ], [0.02, 0.03, 0.08, 0.35])


def ball_select():
    return screen("BallSelect", [
        node("SetTitle", rect=rect((0, -300), (800, 120), (0.5, 1), (0.5, 0)),
             components=[{"type": "Text", "text": "Set 1", "fontSize": 80, "alignment": "MiddleCenter", "color": WHITE,
                          "raycastTarget": False}, *anim(y=True)]),
        text("Hint", rect((0, -330), (800, 60), (0.5, 1)), "Swipe to turn the balls", 38, color=MUTED),
        node("ArrowsParent", rect=rect((0, 60), (1080, 200)), children=[
            round_button("LeftArrow", rect((110, 0), (140, 140), (0, 0.5)), "UI/back", [CLICK, ("onClickBallSelectArrow", 0)],
                         SLATE, extra=anim(x=True)),
            round_button("RightArrow", rect((-110, 0), (140, 140), (1, 0.5)), "UI/arrow",
                         [CLICK, ("onClickBallSelectArrow", 1)], SLATE, extra=anim(x=True)),
        ]),
        icon("HelpHand", rect((0, -300), (170, 170)), "UI/helpHand", extra=[{"type": "uiPingPongAnim", "distanceVal": 120,
                                                                             "speedVal": 160}]),
        toggle("RandomToggle", rect((0, 420), (640, 110), (0.5, 0)), "RANDOM BALL", False, None, "UI/restart",
               bindings=calls("onRandomBallToggle"), color=(0.03, 0.05, 0.12, 0.75)),
        button("OkBtn", rect((0, 240), (560, 150), (0.5, 0)), "OK", [CLICK, "onClickBallSelectOk"], ACCENT, 64,
               extra=POP),
    ], [0.02, 0.03, 0.08, 0.3])


def message_box():
    return screen("MessageBox", [
        card("BG", rect((0, 0), (880, 460)), [0.08, 0.1, 0.2, 0.98], extra=POP, children=[
            # The box fits its height to this text one frame after it is shown.
            text("Text", rect((0, -60), (780, 200), (0.5, 1), (0.5, 1)), "", 48,
                 extra=[{"type": "LayoutElement", "preferredHeight": 200}, {"type": "messageBoxScript"}]),
            node("Buttons", rect=rect((0, 60), (780, 130), (0.5, 0), (0.5, 0)), children=[
                button("Btn1", rect((-200, 0), (360, 124)), "CANCEL", [CLICK, "backButtonFunctions"], SLATE, 46),
                button("Btn2", rect((200, 0), (360, 124)), "YES", [CLICK, "messageBoxOnYes"], ACCENT, 46),
                button("OkBtn", rect((0, 0), (400, 124)), "OK", [CLICK, "backButtonFunctions"], ACCENT, 46),
            ]),
        ]),
    ], [0.02, 0.03, 0.08, 0.45])


def rate_prompt():
    return node("RateGameMsg", rect=FULL, components=[rate_prompt_script()], children=[
        panel("BG", FULL, [0.02, 0.03, 0.08, 0.7], extra=[{"type": "CanvasGroup", "alpha": 1}], children=[
            card("Box", rect((0, 0), (880, 620)), [0.08, 0.1, 0.2, 0.98], children=[
                icon("Icon", rect((0, 190), (120, 120)), "UI/trophy"),
                text("Message", rect((0, 30), (780, 180)), "Enjoying Pinrova? Rate it!", 50),
                bind(button("YesBtn", rect((-200, -200), (360, 124)), "RATE", color=ACCENT, label_size=46),
                     "Canvas/RateGameMsg", "rateGameMsgScript", "callbackRateGame"),
                bind(button("NoBtn", rect((200, -200), (360, 124)), "LATER", color=SLATE, label_size=46),
                     "Canvas/RateGameMsg", "rateGameMsgScript", "hideMessage"),
            ]),
        ]),
    ])


def canvas():
    return node("Canvas", rect=FULL, components=[{"type": "Canvas", "referenceResolution": [1080, 1920],
                                                  "matchWidthOrHeight": 0.5}], children=[
        panel("BG", FULL, MENU_TINT, sprite="UI/menuBg"),
        game_name(),
        main_menu(), mode_select(), enter_name(), about(), ball_select(), stats(), in_game(), pause(),
        game_over(), message_box(), help_screen(), settings(), high_scores(),
        rate_prompt(),
        # A frame-rate readout for debugging; switch it on with the automation "setActive" action.
        text("FpsText", rect((-20, -20), (300, 50), (1, 1), (1, 1)), "", 32, "MiddleRight", active=False,
             extra=[{"type": "fps"}]),
        *advert_places(),
        *shop_screens(),
    ])


def pins_display():
    # Its own canvas at the scene root, drawn under the main one, so menus cover it.
    fronts = []
    for row, pins in enumerate(PIN_ROWS):
        for col, index in enumerate(pins):
            fronts.append((index, panel(f"Front{index}", rect((-130 + (col - row / 2) * 44, -330 - row * 40), (34, 34), (1, 1)),
                                        WHITE, sprite="UI/pinFront")))
    fronts.sort()
    plate = panel("Plate", rect((-130, -390), (220, 190), (1, 1)), [0.03, 0.05, 0.12, 0.55], sprite="UI/panel",
                  rounded=True, raycast=False)
    return node("PinsDisplay", rect=FULL,
                components=[{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                             "sortingOrder": -1}],
                children=[plate] + [f for _, f in fronts])
