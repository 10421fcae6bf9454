// Choosing the mode and players, and the start button: the name check and the fresh match.

#include <gtest/gtest.h>

#include "match_fixture.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/input_field.hpp"

namespace pinrova::testing {
namespace {

using MatchStart = MatchFixture;

// Preferences start empty for each test, so the first setGameMode here is a first launch. Nothing
// closes the notice in between, so the second call itself has to hide it.
TEST_F(MatchStart, TheFirstModeChoiceShowsTheNoticeOnceAndStoresIt) {
  GameObject* notice = game().Containpanel;
  ASSERT_NE(notice, nullptr);
  game().setGameMode(mainScript::VS_CPU);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(prefs().getInt("Dialog"), 1);
  EXPECT_EQ(game().gameMode, mainScript::VS_CPU);

  game().setGameMode(mainScript::NORMAL);
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_EQ(game().gameMode, mainScript::NORMAL);
}

// Each case plants a blank fourth name and expects "Player 4" back, even when fewer than four
// play, so the refill does not depend on the player count. Against the computer two players show
// one input, since only the first name is typed.
TEST_F(MatchStart, PlayerCountShowsOneNameInputPerPlayerAndRefillsBlankNames) {
  struct Case {
    mainScript::GAME_MODES mode;
    int players;
    std::array<bool, 4> inputsShown;
  };
  const Case cases[] = {
      {mainScript::NORMAL, 1, {true, false, false, false}},
      {mainScript::NORMAL, 3, {true, true, true, false}},
      {mainScript::NORMAL, 4, {true, true, true, true}},
      {mainScript::VS_CPU, 2, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.players << " players");
    // Planted afresh in each pass because the previous case has already refilled it. The tab
    // checks that more than plain spaces count as blank.
    mainScript::playerNames[3] = " \t ";
    game().setGameMode(c.mode);
    game().setPlayerCount(c.players);
    EXPECT_EQ(mainScript::playerCount, c.players);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(game().enterNamePlayerTexts[i]->gameObject().activeSelf(), c.inputsShown[i]) << i;
    }
    EXPECT_EQ(mainScript::playerNames[3], "Player 4");
    EXPECT_EQ(game().enterNamePlayerTexts[3]->text(), "Player 4");
  }
}

// Dirties the match state first, so that each check afterwards proves a reset and not just a
// default value, then follows the start through the help screen into play.
TEST_F(MatchStart, StartGameResetsTheMatchAndShowsHelpThenInGame) {
  mainScript& g = game();
  // Leftovers of a match that ended.
  g.curFrame = 6;
  g.curShot = 1;
  g.currentTurn = 1;
  g.totalFallenPins = 4;
  g.count = 3;
  g.bGameComplete = g.shotStarted = g.hitStarted = g.ballReachedEnd = g.enteredGutterballTrigger = true;
  g.tapStarted = g.aiPlaying = g.bGamePaused = true;
  g.throwNumber = {7, 6, 0, 0};
  g.runningTotalScoreArray[0][0] = 9;
  g.eachShotScoreString[1][0] = "X";
  g.scorecardActive = true;
  // 0 is the fully shown card and 1 the hidden one, so this leaves the card open and the reset has
  // to bring the value back to 1.
  g.scorecardAnimValue = g.scorecardAnimTarget = 0.0f;
  // Moved off its start in two axes, so the position check below cannot pass by chance.
  g.thisTransform->setPosition(g.ballStartPos + glm::vec3(2.0f, 0.0f, 30.0f));
  // A deferred call still pending from the old match; none may be left once the new one has
  // started.
  g.invoke("resetBall", 1.0);

  startFromNameScreen(mainScript::NORMAL, 3, /*withHelp=*/true);

  EXPECT_FALSE(g.isInvoking("resetBall"));
  EXPECT_EQ(g.count, 0);
  EXPECT_EQ(g.curFrame, 0);
  EXPECT_EQ(g.curShot, 0);
  EXPECT_EQ(g.currentTurn, 0);
  EXPECT_EQ(g.totalFallenPins, 0);
  EXPECT_FALSE(g.bGameComplete || g.shotStarted || g.hitStarted || g.ballReachedEnd || g.enteredGutterballTrigger ||
               g.tapStarted || g.aiPlaying || g.bGamePaused);
  EXPECT_EQ(g.throwNumber, (std::array<int, 4>{}));
  // -1 marks a frame without a total, which keeps it apart from a frame whose total is 0.
  EXPECT_EQ(g.runningTotalScoreArray[0][0], -1);
  EXPECT_EQ(g.eachShotScoreString[1][0], "");
  EXPECT_FALSE(g.scorecardActive);
  EXPECT_EQ(g.scorecardAnimValue, 1.0f);
  EXPECT_FALSE(g.scorecardObj->activeSelf());
  EXPECT_EQ(g.thisTransform->position(), g.ballStartPos);
  EXPECT_TRUE(g.levelParentObj->activeSelf());
  EXPECT_FALSE(g.termDisplayObj->activeSelf());
  EXPECT_EQ(mainScript::adDisplacement, 0);

  // The names as typed are stored, and the name buttons share 600 units among three players.
  EXPECT_EQ(mainScript::playerNames[2], "Bowler 3");
  EXPECT_EQ(prefs().getString("playerName2"), "Bowler 3");
  // Each width is 600 / 3 = 200 and each button starts where the one before ends: 0, 200 and 400.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    RectTransform& button = *g.scorecardNamesBtnsRectTransform[i];
    EXPECT_TRUE(button.gameObject().activeSelf());
    EXPECT_EQ(button.sizeDelta().x, 200.0f);
    EXPECT_EQ(button.anchoredPosition().x, 200.0f * i);
    EXPECT_EQ(g.scorecardNamesTexts[i]->text(), mainScript::playerNames[i]);
  }
  EXPECT_FALSE(g.scorecardNamesBtnsRectTransform[3]->gameObject().activeSelf());
  EXPECT_EQ(g.playerNameString, "Bowler 1");
  // Target 0 is the slid-in position, so the first player's turn is announced as the match starts.
  EXPECT_EQ(g.curTurnAnimTarget, 0.0f);

  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "Help"; }, 3.0));
  runFor(0.5);
  // A tap in the middle of the screen is what leaves the help screen for the game.
  tap(screenPixels() * 0.5f);
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  // Cleared once the help has been seen, so a later start would skip it.
  EXPECT_FALSE(g.showHelpScreen);
}

TEST_F(MatchStart, OnlyTheFirstStartSinceLaunchAsksForAnAdvert) {
  startFromNameScreen(mainScript::NORMAL, 1);
  EXPECT_TRUE(game().firstEntryAdShown);
  EXPECT_TRUE(game().isInvoking("requestAdInterstitialInvoke"));
  // Lets the first deferred request run out, so the last check looks at what the second start
  // schedules.
  runFor(1.5);
  game().startGame();
  EXPECT_FALSE(game().isInvoking("requestAdInterstitialInvoke"));
}

// A refused start has to leave the match alone but still save the trimmed names. The frame number
// is the probe: a reset would turn the 4 into 0.
TEST_F(MatchStart, ABlankNameStopsTheStartWithAMessage) {
  goToScreen("EnterName");
  game().setGameMode(mainScript::NORMAL);
  game().setPlayerCount(2);
  game().enterNamePlayerTexts[0]->setText("Ann");
  game().enterNamePlayerTexts[1]->setText("   ");
  game().curFrame = 4;

  game().startGame();

  EXPECT_EQ(mainScript::playerNames[1], "");  // the trimmed names are saved all the same
  EXPECT_EQ(game().curFrame, 4);
  EXPECT_FALSE(game().levelParentObj->activeSelf());
  EXPECT_TRUE(runUntil([&] { return shown("Canvas/MessageBox"); }, 3.0));
  // Waits on after the box is up, so a delayed switch into the match would also be caught.
  runFor(1.0);
  EXPECT_NE(mainScript::curScreen, "InGame");
  EXPECT_NE(mainScript::curScreen, "Help");
}

// The current screen is "InGame", so the second startGame must not read the inputs again. The
// changed text is the probe: "Bowler 1" has to survive, and so does the two-player button width of
// 600 / 2 = 300.
TEST_F(MatchStart, AStartFromAnotherScreenKeepsTheNamesAndButtons) {
  startFromNameScreen(mainScript::NORMAL, 2);
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  game().enterNamePlayerTexts[0]->setText("Changed");

  game().startGame();  // the game-over screen's replay, say

  EXPECT_EQ(mainScript::playerNames[0], "Bowler 1");
  EXPECT_EQ(game().scorecardNamesTexts[0]->text(), "Bowler 1");
  EXPECT_EQ(game().scorecardNamesBtnsRectTransform[1]->sizeDelta().x, 300.0f);
}

}  // namespace
}  // namespace pinrova::testing
