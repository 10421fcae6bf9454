// The end of a match: result panel by mode, coins, statistics, the standings, the high-score table,
// and a match cut short by the developer shortcut.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "match_fixture.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace pinrova::testing {
namespace {

// Plays matches to their end by writing the final scores directly and calling gameCompleteEvent,
// then checks what the player sees and what is stored. Statistics, coins and high scores are
// compared in the controller, in the preferences and in the on-screen texts, since the three must
// agree. Matches are started from the name screen, so names and mode come in the normal way, and
// later tests cover ties, typed names, the table's insertion rule and a match ended early.
constexpr const char* kPanels[] = {"Canvas/GameOver/Panels/Draw", "Canvas/GameOver/Panels/SinglePlayer",
                                   "Canvas/GameOver/Panels/VsCPU", "Canvas/GameOver/Panels/PassNPlay"};

// A final of -1 marks a player who does not take part. The coins value is the change in the
// balance, so a loss to the computer is -100.
struct ResultCase {
  const char* name;
  mainScript::GAME_MODES mode;
  int players;
  std::array<int, 4> finals;
  const char* panel;
  int coins;
  const char* winnerTextPath;  // null: no winner line to check
  const char* winner;          // null: the computer's name
};

class GameOver : public MatchFixture, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(GameOver, ShowsThePanelOfTheResultPaysCoinsAndCountsPlayerOne) {
  const ResultCase& c = GetParam();
  startFromNameScreen(c.mode, c.players);
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  runFor(3.0);  // the computer's opponent has been picked by now
  finishMatchWith(c.finals);
  // Read just before the event, so only the payment for the result is measured.
  const int coinsBefore = game().score;

  game().gameCompleteEvent();

  // Exactly one panel may be up. Wrapping the path in a string_view compares the text and not the
  // pointers.
  for (const char* panel : kPanels) EXPECT_EQ(shown(panel), std::string_view(panel) == c.panel) << panel;
  EXPECT_EQ(game().score, coinsBefore + c.coins);
  // A draw pays nothing, so the stored balance and its text are left out of the check.
  if (c.coins != 0) {
    EXPECT_EQ(prefs().getInt("score"), game().score);
    EXPECT_EQ(game().scoretxt->text(), std::to_string(game().score));
  }
  if (c.winnerTextPath) {
    // The computer's name is picked during the match, so it is read from the opponent's label, and
    // it must not be empty or the comparison would prove nothing.
    const std::string expected = c.winner ? c.winner : game().opp->text();
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(textAt(c.winnerTextPath), expected);
  }
  EXPECT_EQ(prefs().getInt("totalGamesPlayed"), 1);
  // Only player one's score goes into the statistics, whoever wins. As this is the first game,
  // total, best and average all equal that one score.
  EXPECT_EQ(prefs().getInt("totalScore"), c.finals[0]);
  EXPECT_EQ(prefs().getInt("bestScore"), c.finals[0]);
  EXPECT_EQ(mainScript::averageScore, std::to_string(c.finals[0]));

  // The buttons come after a spinner, 2.7 s after the end.
  EXPECT_FALSE(game().gameOverButtonsParent->activeSelf());
  EXPECT_TRUE(game().gameOverLoadingRound->activeSelf());
  EXPECT_TRUE(runUntil([] { return mainScript::curScreen == "GameOver"; }, 2.0));
  EXPECT_FALSE(game().levelParentObj->activeSelf());
  runFor(2.8);
  EXPECT_TRUE(game().gameOverButtonsParent->activeSelf());
  EXPECT_FALSE(game().gameOverLoadingRound->activeSelf());
}

// In FourPlayersTiedAtTheTop, Bowler 2 and Bowler 4 both have 200 and Bowler 4 is named: with more
// than two players a tie at the top goes to the later player and is no draw. Two tied players get
// the draw panel and no coins.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, GameOver,
    ::testing::Values(
        ResultCase{"WinAgainstTheComputer", mainScript::VS_CPU, 2, {180, 150, -1, -1}, kPanels[2], 200,
                   "Canvas/GameOver/Panels/VsCPU/WinnerNameText", "Bowler 1"},
        ResultCase{"LossAgainstTheComputer", mainScript::VS_CPU, 2, {150, 180, -1, -1}, kPanels[2], -100,
                   "Canvas/GameOver/Panels/VsCPU/WinnerNameText", nullptr},
        ResultCase{"DrawAgainstTheComputer", mainScript::VS_CPU, 2, {150, 150, -1, -1}, kPanels[0], 0, nullptr,
                   nullptr},
        ResultCase{"OnePlayer", mainScript::NORMAL, 1, {123, -1, -1, -1}, kPanels[1], 100,
                   "Canvas/GameOver/Panels/SinglePlayer/ScoreText", "123"},
        ResultCase{"TwoPlayersTied", mainScript::NORMAL, 2, {140, 140, -1, -1}, kPanels[0], 0, nullptr, nullptr},
        ResultCase{"FourPlayersTiedAtTheTop", mainScript::NORMAL, 4, {90, 200, 130, 200}, kPanels[3], 100,
                   "Canvas/GameOver/Panels/PassNPlay/NameText", "Bowler 4"}),
    [](const ::testing::TestParamInfo<ResultCase>& caseInfo) { return std::string(caseInfo.param.name); });

using GameOverDetails = MatchFixture;

TEST_F(GameOverDetails, ALossShowsTheComputerAsWinnerWithItsPicture) {
  startFromNameScreen(mainScript::VS_CPU, 2);
  runFor(3.0);
  finishMatchWith({100, 180, -1, -1});
  game().gameCompleteEvent();
  EXPECT_EQ(game().cpu->text(), game().opp->text());
  // Both images must point to the same sprite, so the panel shows the very picture chosen for the
  // opponent.
  EXPECT_EQ(game().playerai->sprite, game().oppimg->sprite);
  EXPECT_FALSE(game().gameOverParticlesParent->activeSelf());
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/VsCPU/ScorePlayer1Text"), "100");
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/VsCPU/ScorePlayer2Text"), "180");
}

// Equal scores are listed with the later player first, the same order that decides a tied winner:
// Bowler 3 stands above Bowler 2 at 120, and both must appear although their scores match.
TEST_F(GameOverDetails, ThreePlayerStandingsListEachPlayerOnceBestFirst) {
  startFromNameScreen(mainScript::NORMAL, 3);
  finishMatchWith({150, 120, 120, -1});
  game().gameCompleteEvent();
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/PassNPlay/AllScoresText"),
            "Bowler 1 :  150\nBowler 3 :  120\nBowler 2 :  120");
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/PassNPlay/NameText"), "Bowler 1");
}

// What a player types is what every panel shows: trimmed at the ends, cut to the field's 16
// characters, any script kept as it is.
TEST_F(GameOverDetails, TypedNamesOfAnyKindAreShownOnTheCardTheStandingsAndTheTable) {
  // Each pair holds the typed text and the expected name. "Maximilian Bartholomew" is cut after 10
  // letters, a space and 5 letters, which makes 16.
  const std::array<std::pair<std::string, std::string>, 3> names = {{
      {"  Ann  ", "Ann"},
      {"\u0939\u093f\u0902\u0926\u0940 \u0627\u0631\u062f\u0648", "\u0939\u093f\u0902\u0926\u0940 \u0627\u0631\u062f\u0648"},
      {"Maximilian Bartholomew", "Maximilian Barth"},
  }};
  goToScreen("EnterName");
  game().setGameMode(mainScript::NORMAL);
  game().setPlayerCount(3);
  for (int i = 0; i < 3; ++i) game().enterNamePlayerTexts[i]->setText(names[i].first);
  // With the help screen switched off, startGame is expected to lead on to "InGame" without
  // another tap.
  game().showHelpScreen = false;
  game().startGame();
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mainScript::playerNames[i], names[i].second);
    EXPECT_EQ(prefs().getString(fmt::format("playerName{}", i)), names[i].second);
    EXPECT_EQ(game().scorecardNamesTexts[i]->text(), names[i].second);
  }
  EXPECT_EQ(game().playertext->text(), "Ann");

  finishMatchWith({120, 150, 90, -1});
  game().gameCompleteEvent();
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/PassNPlay/AllScoresText"),
            "\u200e" + names[1].second + "\u200e :  150\nAnn :  120\nMaximilian Barth :  90");  // kept left to right
  EXPECT_EQ(textAt("Canvas/GameOver/Panels/PassNPlay/NameText"), names[1].second);

  // A name that looks like a table line is only a name.
  game().saveHighScore("Zo\u00eb :  300\n", 80);
  EXPECT_EQ(prefs().getString("highscoresName0"), "Zo\u00eb :  300\n");
  EXPECT_EQ(prefs().getInt("highscoresVal0"), 80);
  EXPECT_EQ(game().highscoresArray[0], 80);
}

TEST_F(GameOverDetails, APerfectGameShowsTheBadgeAndEntersTheTable) {
  startFromNameScreen(mainScript::NORMAL, 1);
  finishMatchWith({300, -1, -1, -1});
  game().gameCompleteEvent();
  EXPECT_TRUE(game().gameOverSPPerfectScore->activeSelf());
  // The default of -7 tells a missing key from a stored score.
  EXPECT_EQ(prefs().getInt("highscoresVal0", -7), 300);
  EXPECT_EQ(prefs().getString("highscoresName0"), "Bowler 1");
}

// The test writes three entries straight to the preferences and calls no load, so saveHighScore
// has to work from what is stored. Dee's 150 goes in at index 1, ahead of the two older 150s,
// which move down one place each.
TEST_F(GameOverDetails, SaveHighScoreInsertsAboveEqualScoresAndReloadsTheTable) {
  const std::pair<int, const char*> stored[] = {{200, "Ann"}, {150, "Bo"}, {150, "Cy"}};
  for (int i = 0; i < 3; ++i) {
    prefs().setInt(fmt::format("highscoresVal{}", i), stored[i].first);
    prefs().setString(fmt::format("highscoresName{}", i), stored[i].second);
  }

  game().saveHighScore("Dee", 150);

  EXPECT_EQ(game().highscoresArray, (std::array<int, 5>{200, 150, 150, 150, 0}));
  EXPECT_EQ(game().highscoresNamesArray, (std::array<std::string, 5>{"Ann", "Dee", "Bo", "Cy", "Player"}));
  // Four entries leave the fifth slot empty: it reads as 0 and "Player", is displayed as "--", and
  // must not be written to the preferences.
  EXPECT_FALSE(prefs().hasKey("highscoresVal4"));
  EXPECT_EQ(game().highScoreText->text(), "Ann :  200\nDee :  150\nBo :  150\nCy :  150\nPlayer :  --");

  game().saveHighScore("Zero", 0);  // a game of 0 fills no empty slot
  EXPECT_FALSE(prefs().hasKey("highscoresVal4"));
}

// The shortcut ends a match once every first frame is scored, so the tenth-frame totals are still
// -1. Game over then uses the score each player had reached.
TEST_F(GameOverDetails, AShortcutEndedMatchRecordsTheScoresReachedAndNeverMinusOne) {
  struct Case {
    const char* name;
    mainScript::GAME_MODES mode;
    int players;
    std::array<int, 4> firstFrames;
    int coins;
  };
  const Case cases[] = {{"one player", mainScript::NORMAL, 1, {7, -1, -1, -1}, 100},
                        {"against the computer", mainScript::VS_CPU, 2, {9, 5, -1, -1}, 200}};
  // Both cases run in one fixture, so coins and statistics build up, and the checks compare with
  // values read just before the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startFromNameScreen(c.mode, c.players);
    game().CHEAT_ENABLED = true;
    // Gives each player one scored frame and moves the next frame to calculate on to 1. With the
    // shortcut enabled, that is enough for endOfMatchTest to report the end.
    for (int p = 0; p < c.players; ++p) {
      game().runningTotalScoreArray[p][0] = c.firstFrames[p];
      game().nextFrameToCalculate[p] = 1;
    }
    ASSERT_TRUE(match::endOfMatchTest(game(), c.players, true));
    const int gamesBefore = mainScript::totalGamesPlayed;
    const int totalBefore = mainScript::totalScore;
    const int coinsBefore = game().score;

    game().gameCompleteEvent();

    EXPECT_EQ(mainScript::totalGamesPlayed, gamesBefore + 1);
    EXPECT_EQ(prefs().getInt("totalScore"), totalBefore + c.firstFrames[0]);
    // At least, not equal: the best score outlives a case, so it may come from an earlier match.
    EXPECT_GE(prefs().getInt("bestScore"), c.firstFrames[0]);
    EXPECT_EQ(game().score, coinsBefore + c.coins);
    // A missing key reads as 0 and passes; what must not turn up is a stored -1.
    for (int i = 0; i < 5; ++i) EXPECT_GE(prefs().getInt(fmt::format("highscoresVal{}", i), 0), 0) << i;
    if (c.mode == mainScript::NORMAL) {
      EXPECT_EQ(textAt("Canvas/GameOver/Panels/SinglePlayer/ScoreText"), "7");
      EXPECT_EQ(prefs().getInt("highscoresVal0"), 7);
    } else {
      EXPECT_EQ(textAt("Canvas/GameOver/Panels/VsCPU/ScorePlayer1Text"), "9");
      EXPECT_EQ(textAt("Canvas/GameOver/Panels/VsCPU/ScorePlayer2Text"), "5");
    }
    // Lets the end sequence, whose buttons come after 2.7 s, run out before the next case starts a
    // match in the same scene.
    runFor(3.0);
  }
}

}  // namespace
}  // namespace pinrova::testing
