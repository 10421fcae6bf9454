"""The interface: every screen of the game scene's canvas, and the pin diagram."""

from game_scene.common import FULL, WHITE, DARK, ACCENT, node, rect, panel, text, calls, button, toggle, screen, back_button
from game_scene.world import PIN_ROWS
from game_scene.ads import advert_places
from game_scene.shop import shop_screens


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
        node("RateGameMsg", rect=FULL, children=[
            panel("BG", FULL, [0, 0, 0, 0.6], extra=[{"type": "CanvasGroup", "alpha": 1}], children=[
                panel("Box", rect((0, 0), (900, 600)), DARK, children=[
                    text("Message", rect((0, 100), (820, 300)), "Enjoying Pinrova? Rate it!", 52),
                    button("YesBtn", rect((-210, -190), (380, 130)), "RATE"),
                    button("NoBtn", rect((210, -190), (380, 130)), "LATER", color=[0.4, 0.4, 0.45, 1]),
                ]),
            ]),
        ]),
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
    return node("PinsDisplay", rect=FULL,
                components=[{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                             "sortingOrder": -1}],
                children=[f for _, f in fronts])


