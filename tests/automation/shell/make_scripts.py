#!/usr/bin/env python3
"""Writes the automation scripts of this folder (run by hand after changing it, from this folder).

The flows press the screens' own buttons by path, as a player would. screenshot_tour_*.json are for
windowed runs and save a picture of every screen under docs/screenshots/screens/ (run them from the
repository root); the others run headless in the test suite.
"""
import json

SETTLE = 1.2  # seconds for a transition to end (out 0.3 s, in 0.6 s) with some margin


def write(name, steps):
    with open(f"{name}.json", "w") as f:
        json.dump({"steps": steps}, f, indent=1)
        f.write("\n")


def go(path, screen):
    """Taps a button and waits until `screen` is on show and has settled."""
    return [{"do": "tap", "path": path}, {"do": "waitUntil", "screen": screen, "timeout": 10},
            {"do": "wait", "seconds": SETTLE}]


def back_key(screen):
    return [{"do": "key", "key": "back"}, {"do": "waitUntil", "screen": screen, "timeout": 10},
            {"do": "wait", "seconds": SETTLE}]


def expect(field, value):
    return {"do": "assert", "field": field, "equals": value}


def start():
    return [{"do": "waitUntil", "screen": "MainMenu", "timeout": 10}, {"do": "wait", "seconds": 1.5}]


def dismiss_notice():
    """The region notice shows over the name screen the first time a mode is chosen; its button comes after 3 s."""
    panel = "Canvas/EnterName/Containpanel"
    return [{"do": "waitUntil", "screen": "EnterName", "timeout": 10},
            {"do": "waitUntil", "object": f"{panel}/Box/OkBtn", "active": True, "timeout": 10},
            {"do": "tap", "path": f"{panel}/Box/OkBtn"},
            {"do": "waitUntil", "object": panel, "active": False, "timeout": 5}]


def to_match(mode_button, first=True):
    steps = go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [{"do": "tap", "path": f"Canvas/ModeSelect/{mode_button}"}]
    if first:
        steps += dismiss_notice()
    steps += [{"do": "waitUntil", "screen": "EnterName", "timeout": 10}, {"do": "wait", "seconds": SETTLE}]
    return steps


def close_help(width=1080, height=1920):
    # A tap anywhere closes the help screen.
    return [{"do": "waitUntil", "screen": "Help", "timeout": 10}, {"do": "wait", "seconds": SETTLE},
            {"do": "tap", "at": [width // 2, height // 2]},
            {"do": "waitUntil", "screen": "InGame", "timeout": 10}, {"do": "wait", "seconds": SETTLE}]


def bowl(width, height):
    """One ball down the middle, through the throwing strip; waits until it is resolved."""
    x = width // 2
    return [{"do": "swipe", "from": [x, height // 12], "to": [x + width // 50, height * 5 // 8], "seconds": 0.12},
            {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": True, "timeout": 3},
            {"do": "waitUntil", "field": "mainScript.shotStarted", "equals": False, "timeout": 30},
            {"do": "wait", "seconds": 0.5}]


def close_scorecard(width, height):
    return [{"do": "tap", "at": [width // 2, height // 2]}, {"do": "wait", "seconds": 1.0}]


# [SECTION] Headless flows of the test suite

def pause_settings_round_trip():
    """Main menu → mode → names → match → pause → settings → back to pause → resume."""
    return start() + to_match("SinglePlayerBtn") + [
        {"do": "tap", "path": "Canvas/EnterName/StartBtn"}] + close_help() + [
        expect("mainScript.bGamePaused", False)] + go("Canvas/InGame/PauseBtn", "Pause") + [
        expect("mainScript.bGamePaused", True),
        {"do": "waitUntil", "object": "Canvas/BG", "active": True, "timeout": 1},
        {"do": "waitUntil", "object": "levelParent", "active": False, "timeout": 1}] + go("Canvas/Pause/Panel/SettingsBtn", "Settings") + [
        expect("mainScript.bGamePaused", True),
        # Sound off while paused; the back button saves it and returns to the pause screen.
        {"do": "tap", "path": "Canvas/Settings/SoundToggle"},
        expect("mainScript.soundEnabled", False)] + go("Canvas/Settings/BackBtn", "Pause") + [
        {"do": "assert", "pref": "soundEnabled", "equals": 0},
        expect("mainScript.bGamePaused", True)] + go("Canvas/Pause/Panel/ResumeBtn", "InGame") + [
        expect("mainScript.bGamePaused", False),
        {"do": "waitUntil", "object": "levelParent", "active": True, "timeout": 2},
        {"do": "waitUntil", "object": "Canvas/BG", "active": False, "timeout": 2}]


def quit_with_confirmation():
    """Quit from the pause screen: cancel keeps the match paused, yes ends on the main menu."""
    return start() + to_match("SinglePlayerBtn") + [
        {"do": "tap", "path": "Canvas/EnterName/StartBtn"}] + close_help() + bowl(1080, 1920) + close_scorecard(1080, 1920) + \
        go("Canvas/InGame/PauseBtn", "Pause") + go("Canvas/Pause/Panel/QuitBtn", "MessageBox") + [
        {"do": "assert", "field": "Canvas/MessageBox/BG/Text:Text.text", "equals": "Are you sure you want to quit the Game?"},
        {"do": "waitUntil", "object": "Canvas/MessageBox/BG/Buttons/OkBtn", "active": False, "timeout": 1},
        {"do": "assert", "field": "Canvas/MessageBox/BG/Buttons/Btn1/Text:Text.text", "equals": "Cancel"}] + \
        go("Canvas/MessageBox/BG/Buttons/Btn1", "Pause") + [
        expect("mainScript.bGamePaused", True), expect("mainScript.totalThrowsVal", 1)] + \
        go("Canvas/Pause/Panel/QuitBtn", "MessageBox") + go("Canvas/MessageBox/BG/Buttons/Btn2", "MainMenu") + [
        expect("mainScript.bGamePaused", False), expect("mainScript.adDisplacement", 100),
        expect("mainScript.gameNameTargetPos", 0.0),
        {"do": "waitUntil", "object": "levelParent", "active": False, "timeout": 2},
        {"do": "waitUntil", "object": "Canvas/BG", "active": True, "timeout": 2}]


def back_actions():
    """Every row of the back action, with the device's back key."""
    steps = start()
    # Main menu: the close confirmation, and back again cancels it.
    steps += back_key("MessageBox") + [
        {"do": "assert", "field": "Canvas/MessageBox/BG/Text:Text.text", "equals": "Are you sure you want to close the game?"},
        {"do": "assert", "field": "Canvas/MessageBox/BG/Buttons/Btn2/Text:Text.text", "equals": "YES"}]
    steps += back_key("MainMenu")
    # Menus that go back to the main menu; the title slides back in from the ones that sent it away.
    for button, screen, title in (("AboutBtn", "About", 0.0), ("HighScoresBtn", "HighScores", 0.0),
                                  ("StatsBtn", "Stats", 1.0), ("SettingsBtn", "Settings", 1.0), ("PlayBtn", "ModeSelect", 1.0)):
        steps += go(f"Canvas/MainMenu/{button}", screen) + [expect("mainScript.gameNameTargetPos", title)]
        steps += back_key("MainMenu") + [expect("mainScript.gameNameTargetPos", 0.0)]
    # Name screen back to the main menu.
    steps += to_match("PassNPlay/PassNPlay2Btn") + back_key("MainMenu")
    steps += go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [{"do": "tap", "path": "Canvas/ModeSelect/PassNPlay/PassNPlay2Btn"},
                                                           {"do": "waitUntil", "screen": "EnterName", "timeout": 10},
                                                           {"do": "wait", "seconds": SETTLE}]
    steps += [{"do": "tap", "path": "Canvas/EnterName/StartBtn"}]
    # Help: back closes it for the rest of the run.
    steps += [{"do": "waitUntil", "screen": "Help", "timeout": 10}, {"do": "wait", "seconds": SETTLE}]
    steps += back_key("InGame") + [expect("mainScript.showHelpScreen", False)]
    # In the match: back pauses, back again resumes; settings from the pause go back to it.
    steps += back_key("Pause") + [expect("mainScript.bGamePaused", True)]
    steps += back_key("InGame") + [expect("mainScript.bGamePaused", False)]
    steps += back_key("Pause") + go("Canvas/Pause/Panel/SettingsBtn", "Settings") + back_key("Pause")
    # The message box: back is its cancel, and the box goes back where it came from.
    steps += go("Canvas/Pause/Panel/RestartBtn", "MessageBox") + back_key("Pause") + back_key("InGame")
    # Ball selection: back does nothing there.
    steps += go("Canvas/InGame/BallSelectBtn", "BallSelect") + [{"do": "key", "key": "back"}, {"do": "wait", "seconds": 1.0},
                                                               {"do": "assert", "field": "mainScript.curScreen", "equals": "BallSelect"}]
    steps += go("Canvas/BallSelect/OkBtn", "InGame")
    # A finished match (the developer shortcut ends it after one frame): stats go back to the game over screen,
    # and back on the game over screen returns to the main menu.
    steps += [{"do": "set", "field": "mainScript.CHEAT_ENABLED", "value": True}]
    steps += [{"do": "repeat", "until": {"field": "mainScript.bGameComplete", "equals": True}, "max": 14,
               "steps": bowl(1080, 1920) + close_scorecard(1080, 1920)}]
    steps += [{"do": "waitUntil", "screen": "GameOver", "timeout": 10},
             {"do": "waitUntil", "object": "Canvas/GameOver/ButtonsPlace/Buttons", "active": True, "timeout": 10}]
    steps += go("Canvas/GameOver/ButtonsPlace/Buttons/StatsBtn", "Stats") + back_key("GameOver")
    steps += back_key("MainMenu") + [expect("mainScript.bGameComplete", False)]
    return steps


def reset_statistics():
    """A played ball counts in the statistics; resetting them needs the confirmation and keeps the names."""
    stat = "Canvas/Stats/Panel/ThrowsText:Text.text"
    return start() + to_match("SinglePlayerBtn") + [
        {"do": "set", "field": "Canvas/EnterName/Image/NamePlayer1:InputField.text", "value": "Dana"},
        {"do": "tap", "path": "Canvas/EnterName/StartBtn"}] + close_help() + bowl(1080, 1920) + close_scorecard(1080, 1920) + \
        go("Canvas/InGame/PauseBtn", "Pause") + go("Canvas/Pause/Panel/QuitBtn", "MessageBox") + \
        go("Canvas/MessageBox/BG/Buttons/Btn2", "MainMenu") + go("Canvas/MainMenu/StatsBtn", "Stats") + [
        {"do": "assert", "field": stat, "equals": "1"},
        {"do": "assert", "pref": "totalThrowsVal", "equals": 1}] + \
        go("Canvas/Stats/ResetBtn", "MessageBox") + [
        {"do": "assert", "field": "Canvas/MessageBox/BG/Text:Text.text", "equals": "Are you sure you want to reset the Stats?"}] + \
        go("Canvas/MessageBox/BG/Buttons/Btn1", "Stats") + [
        {"do": "assert", "pref": "totalThrowsVal", "equals": 1}] + \
        go("Canvas/Stats/ResetBtn", "MessageBox") + go("Canvas/MessageBox/BG/Buttons/Btn2", "Stats") + [
        expect("mainScript.totalThrowsVal", 0),
        {"do": "assert", "pref": "totalThrowsVal", "equals": 0},
        {"do": "assert", "field": stat, "equals": "0"},
        {"do": "assert", "field": "Canvas/Stats/Panel/AverageText:Text.text", "equals": "- -"},
        {"do": "assert", "pref": "playerName0", "equals": "Dana"}]


# [SECTION] The screenshot tour (windowed)

def finish(totals):
    """Ends the match on show with these frame totals per player, as its last ball would."""
    best = max(range(len(totals)), key=lambda p: totals[p][-1])
    steps = [{"do": "set", "field": "mainScript.runningTotalScoreArray", "value": totals},
             {"do": "set", "field": "mainScript.passNPlayWinner", "value": best},
             {"do": "set", "field": "mainScript.bGameComplete", "value": True},
             {"do": "call", "target": "mainScript", "method": "setScoreTextsOnScorecard"},
             {"do": "call", "target": "mainScript", "method": "gameCompleteEvent"},
             {"do": "waitUntil", "screen": "GameOver", "timeout": 10},
             {"do": "waitUntil", "object": "Canvas/GameOver/ButtonsPlace/Buttons", "active": True, "timeout": 10},
             {"do": "wait", "seconds": SETTLE}]
    return steps


def tour(width, height):
    out = f"docs/screenshots/screens/{width}x{height}"

    def shot(name):
        return {"do": "screenshot", "to": f"{out}/{name}.png"}

    s = start() + [shot("01_main_menu")]
    s += go("Canvas/MainMenu/HighScoresBtn", "HighScores") + [shot("02_high_scores")] + go("Canvas/HighScores/BackBtn", "MainMenu")
    s += go("Canvas/MainMenu/AboutBtn", "About") + [shot("03_about")] + go("Canvas/About/BackBtn", "MainMenu")
    s += go("Canvas/MainMenu/StatsBtn", "Stats") + [shot("04_stats")]
    s += go("Canvas/Stats/ResetBtn", "MessageBox") + [shot("05_message_box_reset_stats")]
    s += go("Canvas/MessageBox/BG/Buttons/Btn1", "Stats") + go("Canvas/Stats/BackBtn", "MainMenu")
    s += go("Canvas/MainMenu/SettingsBtn", "Settings") + [shot("06_settings"),
                                                           {"do": "tap", "path": "Canvas/Settings/SpinToggle2/InfoBtn"},
                                                           {"do": "wait", "seconds": 0.6}, shot("07_settings_tooltip"),
                                                           {"do": "tap", "path": "Canvas/Settings/SpinToggle2/InfoBtn"}]
    s += go("Canvas/Settings/BackBtn", "MainMenu")
    s += go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [shot("08_mode_select"),
                                                         {"do": "tap", "path": "Canvas/ModeSelect/PassNPlay/PassNPlay2Btn"}]
    s += dismiss_notice() + [{"do": "waitUntil", "screen": "EnterName", "timeout": 10}, {"do": "wait", "seconds": SETTLE},
                             # Names as players type them: spaces around, an emoji, right-to-left letters.
                             {"do": "set", "field": "Canvas/EnterName/Image/NamePlayer1:InputField.text",
                              "value": "  Zo\u00eb \U0001F3B3  "},
                             {"do": "set", "field": "Canvas/EnterName/Image/NamePlayer2:InputField.text",
                              "value": "\u0639\u0644\u06cc \u0631\u0636\u0627"},
                             {"do": "wait", "seconds": 0.2}, shot("09_enter_name"), {"do": "tap", "path": "Canvas/EnterName/StartBtn"},
                             {"do": "waitUntil", "screen": "Help", "timeout": 10}, {"do": "wait", "seconds": SETTLE},
                             shot("10_help"), {"do": "tap", "at": [width // 2, height // 2]},
                             {"do": "waitUntil", "screen": "InGame", "timeout": 10}, {"do": "wait", "seconds": SETTLE},
                             shot("11_in_game_throw_hint")]
    s += go("Canvas/InGame/PauseBtn", "Pause") + [shot("12_pause")]
    s += go("Canvas/Pause/Panel/SettingsBtn", "Settings") + [shot("12_pause_settings")] + go("Canvas/Settings/BackBtn", "Pause")
    s += go("Canvas/Pause/Panel/QuitBtn", "MessageBox") + [shot("13_message_box_quit")]
    s += go("Canvas/MessageBox/BG/Buttons/Btn1", "Pause")
    s += go("Canvas/Pause/Panel/RestartBtn", "MessageBox") + [shot("13_message_box_restart")]
    s += go("Canvas/MessageBox/BG/Buttons/Btn1", "Pause") + go("Canvas/Pause/Panel/ResumeBtn", "InGame")
    s += go("Canvas/InGame/BallSelectBtn", "BallSelect") + [shot("14_ball_select")] + go("Canvas/BallSelect/OkBtn", "InGame")
    s += bowl(width, height) + [{"do": "wait", "seconds": 0.6}, shot("15_in_game_scorecard")] + close_scorecard(width, height)
    # The first ball leaves pins standing: the second finishes the frame and hands the lane over.
    s += bowl(width, height) + close_scorecard(width, height)
    s += [{"do": "waitUntil", "field": "mainScript.currentTurn", "equals": 1, "timeout": 10},
          {"do": "wait", "seconds": 1.0}, shot("16_in_game_second_player")]
    # The ends of matches, with the totals set rather than bowled (a whole match takes long in a window).
    s += finish([[20, 39, 48, 68, 87, 96, 116, 135, 144, 163], [9, 18, 38, 57, 66, 74, 93, 102, 111, 129]])
    s += [shot("17_game_over_pass_and_play")] + go("Canvas/GameOver/ButtonsPlace/Buttons/MenuBtn", "MainMenu")
    s += go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [{"do": "tap", "path": "Canvas/ModeSelect/SinglePlayerBtn"},
                                                         {"do": "waitUntil", "screen": "EnterName", "timeout": 10},
                                                         {"do": "wait", "seconds": SETTLE},
                                                         {"do": "tap", "path": "Canvas/EnterName/StartBtn"},
                                                         {"do": "waitUntil", "screen": "InGame", "timeout": 10},
                                                         {"do": "wait", "seconds": SETTLE}]
    s += finish([[30, 60, 90, 120, 150, 180, 210, 240, 270, 300]]) + [shot("18_game_over_perfect_game")]
    s += go("Canvas/GameOver/ButtonsPlace/Buttons/StatsBtn", "Stats") + [shot("19_stats_after_a_match")]
    s += back_key("GameOver") + go("Canvas/GameOver/ButtonsPlace/Buttons/MenuBtn", "MainMenu")
    s += go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [{"do": "tap", "path": "Canvas/ModeSelect/VsCpuBtn"},
                                                         {"do": "waitUntil", "screen": "EnterName", "timeout": 10},
                                                         {"do": "wait", "seconds": SETTLE}, shot("20_enter_name_vs_computer"),
                                                         {"do": "tap", "path": "Canvas/EnterName/StartBtn"},
                                                         {"do": "waitUntil", "screen": "InGame", "timeout": 10},
                                                         {"do": "wait", "seconds": 0.8}, shot("21_in_game_opponent")]
    s += [{"do": "waitUntil", "object": "Canvas/InGame/OpponentPanel", "active": False, "timeout": 15},
          {"do": "set", "field": "mainScript.CHEAT_ENABLED", "value": False}]
    s += finish([[25, 50, 79, 99, 128, 146, 166, 195, 215, 241], [18, 36, 56, 85, 103, 122, 141, 160, 177, 196]]) + [
        {"do": "wait", "seconds": 3.5}, shot("22_game_over_vs_computer")]
    s += go("Canvas/GameOver/ButtonsPlace/Buttons/MenuBtn", "MainMenu")
    s += back_key("MessageBox") + [shot("23_message_box_close_game")] + back_key("MainMenu") + [{"do": "quit"}]
    return s


def boot_tour(width, height):
    """A first launch: the boot scene's logo and loading bar, the notice scene typing and done, on to the game."""
    out = "docs/screenshots/boot"
    suffix = "" if (width, height) == (540, 960) else f"_{width}x{height}"

    def shot(name):
        return {"do": "screenshot", "to": f"{out}/{name}{suffix}.png"}

    return [{"do": "wait", "seconds": 0.3}, shot("boot_fade_in"), {"do": "wait", "seconds": 2.5}, shot("boot_logo"),
            {"do": "waitUntil", "field": "logo.loading", "equals": True, "timeout": 20},
            {"do": "wait", "seconds": 0.25}, shot("boot_loading"),
            {"do": "waitUntil", "scene": "Detail", "timeout": 20}, {"do": "wait", "seconds": 1.0}, shot("detail_typing"),
            {"do": "waitUntil", "object": "Canvas/ContinueBtn", "active": True, "timeout": 30},
            {"do": "wait", "seconds": 0.5}, shot("detail_continue"), {"do": "tap", "path": "Canvas/ContinueBtn"},
            {"do": "waitUntil", "scene": "1", "timeout": 10}] + start() + [{"do": "quit"}]


def notice_tour(region, name, width=540, height=960):
    """The region notice over the name screen, for the region the settings give."""
    panel = "Canvas/EnterName/Containpanel"
    return {"settings": {"regionCode": region},
            "steps": start() + go("Canvas/MainMenu/PlayBtn", "ModeSelect") + [
                {"do": "tap", "path": "Canvas/ModeSelect/SinglePlayerBtn"},
                {"do": "waitUntil", "object": f"{panel}/Box/OkBtn", "active": True, "timeout": 10},
                {"do": "wait", "seconds": 0.5},
                {"do": "screenshot", "to": f"docs/screenshots/boot/{name}.png"}, {"do": "quit"}]}


def write_with_settings(name, document):
    with open(f"{name}.json", "w") as f:
        json.dump(document, f, indent=1, ensure_ascii=False)
        f.write("\n")


write("pause_settings_round_trip", pause_settings_round_trip())
write("quit_with_confirmation", quit_with_confirmation())
write("back_actions", back_actions())
write("reset_statistics", reset_statistics())
write("screenshot_tour_540x960", tour(540, 960))
write("screenshot_tour_768x1024", tour(768, 1024))
write("screenshot_boot_540x960", boot_tour(540, 960))
write("screenshot_boot_768x1024", boot_tour(768, 1024))
for region, shot_name in (("US", "region_notice_en"), ("IN", "region_notice_in"), ("PK", "region_notice_pk")):
    write_with_settings(f"screenshot_{shot_name}", notice_tour(region, shot_name))
