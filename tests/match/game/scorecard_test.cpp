// The scorecard's slide, its touch-to-hide rule, the arrow and name buttons, and the next turn
// that begins when it hides.

#include <gtest/gtest.h>

#include <cmath>

#include "match_fixture.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/selectable.hpp"

namespace pinrova::testing {
namespace {

class Scorecard : public MatchFixture {
 protected:
  // Leaves two players in a running match with the first one to bowl. The tests set the turn,
  // scores and flags by hand from there instead of bowling.
  void SetUp() override {
    startFromNameScreen(mainScript::NORMAL, 2);
    ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  }

  // As the end trigger opens it.
  void openAfterShot() {
    game().showScorecard();
    // Closing a card that has this flag set does not begin a turn, so it is cleared to stand for a
    // card opened by a shot.
    game().scorecardShowingFromArrow = false;
  }
  // hideScorecard only starts the slide; scorecardActive drops when the card has gone, so a test
  // that reopens it waits here first.
  void waitUntilClosed() {
    ASSERT_TRUE(runUntil([&] { return !game().scorecardActive; }, 3.0));
  }
  float arrowAngle() const { return game().scorecardArrowTransform->localEulerAngles().z; }
};

TEST_F(Scorecard, SlidesInToItsScenePlaceAndAwayAgain) {
  mainScript& g = game();
  // The slide distance scales the position tolerances to 1 percent of the travel; the check below
  // rules out a zero distance, which would make them meaningless.
  const float travel = std::fabs(g.scorecardTargetPosY);
  ASSERT_GT(travel, 0.0f);
  openAfterShot();
  EXPECT_TRUE(g.scorecardObj->activeSelf());
  ASSERT_TRUE(runUntil([&] { return g.scorecardAnimValue < 0.001f; }, 2.0));
  EXPECT_NEAR(g.scorecardParentRectTransform->anchoredPosition().y, g.scorecardTargetPosY, 0.01f * travel);
  EXPECT_NEAR(arrowAngle(), 180.0f, 0.5f);

  g.hideScorecard();
  waitUntilClosed();
  EXPECT_FALSE(g.scorecardObj->activeSelf());
  EXPECT_NEAR(g.scorecardParentRectTransform->anchoredPosition().y, 0.0f, 0.01f * travel);
  // An angle near zero may read as just under 360. Adding 1 before the wrap puts both sides near
  // 1: 359.9 becomes 0.9 and 0.1 becomes 1.1.
  EXPECT_NEAR(std::fmod(arrowAngle() + 1.0f, 360.0f), 1.0f, 0.5f);
}

// The limit is measured from the bottom of the screen, so 0.59 of the height closes the card and
// 0.61 does not. The last three cases tap well inside the lower part, so only the shot, the slide
// or the finished match can keep the card open.
TEST_F(Scorecard, ATouchClosesItOnlyInTheLowerSixtyPercentOnceFullyShown) {
  struct Case {
    const char* name;
    float heightShare;
    bool resolving;
    bool complete;
    bool waitUntilShown;
    bool closes;
  };
  const Case cases[] = {
      {"lower part", 0.59f, false, false, true, true},
      {"upper part", 0.61f, false, false, true, false},
      {"while the shot is resolved", 0.45f, true, false, true, false},
      {"while still sliding in", 0.45f, false, false, false, false},
      {"after the match", 0.45f, false, true, true, false},
  };
  mainScript& g = game();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openAfterShot();
    g.ballReachedEnd = c.resolving;
    g.bGameComplete = c.complete;
    // When the wait is skipped, the tap lands in the first frames of the slide, while the card is
    // still coming in.
    if (c.waitUntilShown) {
      ASSERT_TRUE(runUntil([&] { return g.scorecardAnimValue < 0.02f; }, 2.0));
    }
    tap({screenPixels().x * 0.5f, screenPixels().y * c.heightShare});
    // The target shows at once whether the touch was taken: 1 sends the card away and 0 keeps it,
    // with no need to wait for the slide.
    EXPECT_EQ(g.scorecardAnimTarget, c.closes ? 1.0f : 0.0f);
    // Both flags are cleared before the card is put away, so the next case starts from the same
    // state.
    g.ballReachedEnd = g.bGameComplete = false;
    g.hideScorecard();
    waitUntilClosed();
  }
}

// Opens and closes the card twice with the turn already passed on. The round made with the arrow
// must leave "Bowler 1" on display; the round opened by a shot must announce "Bowler 2".
TEST_F(Scorecard, OnlyACardOpenedByAShotStartsTheNextTurnWhenClosed) {
  mainScript& g = game();
  g.currentTurn = 1;  // the shot just resolved passed the turn on
  // 1 keeps the turn display away, so a change to 0 shows that a turn has begun.
  g.curTurnAnimTarget = 1.0f;

  g.onClickScorecardArrow();
  EXPECT_TRUE(g.scorecardShowingFromArrow);
  runFor(0.5);
  g.onClickScorecardArrow();
  EXPECT_EQ(g.playerNameString, "Bowler 1");
  EXPECT_EQ(g.curTurnAnimTarget, 1.0f);
  waitUntilClosed();

  openAfterShot();
  runFor(0.5);
  // The arrow closes an open card, and the turn begins within this call: the checks that follow
  // run without a tick.
  g.onClickScorecardArrow();
  EXPECT_EQ(g.playerNameString, "Bowler 2");
  EXPECT_EQ(g.curTurnAnimTarget, 0.0f);
  EXPECT_EQ(g.curTurnDisplayNameText->text(), "Bowler 2");
  runFor(1.0);
  EXPECT_NEAR(g.curTurnDisplayRectTransform->anchoredPosition().x, g.curTurnDisplayTargetPosX, 1.0f);
}

// The first index is the player and the second the shot or frame. A total that is not set shows as
// an empty text, not as -1.
TEST_F(Scorecard, NameButtonsShowAnotherPlayersCardUntilTheNextShot) {
  mainScript& g = game();
  g.eachShotScoreString[0][0] = "0";
  g.eachShotScoreString[1][0] = "X";
  g.eachShotScoreString[1][1] = "-";
  g.runningTotalScoreArray[1][0] = 30;
  openAfterShot();
  EXPECT_EQ(g.scorecardScoreTexts[0]->text(), "0");
  EXPECT_EQ(g.scorecardTotalTexts[0]->text(), "");

  g.scorecardNamesBtnsOnClick(1);
  EXPECT_EQ(g.scorecardCurrentPlayer, 1);
  EXPECT_EQ(g.scorecardScoreTexts[0]->text(), "X");
  EXPECT_EQ(g.scorecardScoreTexts[1]->text(), "-");
  EXPECT_EQ(g.scorecardTotalTexts[0]->text(), "30");
  EXPECT_EQ(g.scorecardTotalTexts[1]->text(), "");
  Selectable* button = g.scorecardNamesBtnsRectTransform[1]->gameObject().getComponent<Selectable>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isSelected());

  g.hideScorecard();
  waitUntilClosed();
  openAfterShot();
  // Opening the card again goes back to the player whose turn it is, so the choice made with the
  // name button does not last.
  EXPECT_EQ(g.scorecardCurrentPlayer, g.currentTurn);
  EXPECT_EQ(g.scorecardScoreTexts[0]->text(), "0");
}

// SetUp has already started a two-player match, so this starts a second one over it in the
// computer mode.
TEST_F(Scorecard, AgainstTheComputerClosingBeforeItsTurnStartsItAtOnce) {
  startFromNameScreen(mainScript::VS_CPU, 2);
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  runFor(3.0);
  mainScript& g = game();
  // Player index 1 is the computer here, so closing the card hands it the turn within
  // hideScorecard itself, before another tick.
  g.currentTurn = 1;
  openAfterShot();
  g.hideScorecard();
  EXPECT_TRUE(g.aiPlaying);
  // The computer's first step has run before the turn display was filled in.
  EXPECT_EQ(g.curTurnDisplayNameText->text(), g.opp->text());
  EXPECT_TRUE(g.bottomBlinkingTextObj->activeSelf());
}

// Alone on the lane: no turn display ever slides in, and one name button spans the whole row.
TEST_F(MatchFixture, OnePlayersTurnDisplayNeverMovesAndItsOneNameButtonIs600Wide) {
  // Uses MatchFixture directly, because the SetUp of Scorecard would start a two-player match.
  startFromNameScreen(mainScript::NORMAL, 1);
  ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  mainScript& g = game();
  const float restingX = g.curTurnDisplayRectTransform->anchoredPosition().x;
  EXPECT_NEAR(g.scorecardNamesBtnsRectTransform[0]->sizeDelta().x, 600.0f, 1e-3f);
  EXPECT_FALSE(g.scorecardNamesBtnsRectTransform[1]->gameObject().activeSelf());

  g.showScorecard();
  g.scorecardShowingFromArrow = false;
  g.curTurnAnimTarget = 0.0f;  // what a shot's end would ask of a shown display
  runFor(1.0);
  g.scorecardNamesBtnsOnClick(0);
  g.hideScorecard();
  runFor(1.0);
  // Compared exactly: a display that never moved keeps the very same value, while even a slight
  // slide would show.
  EXPECT_EQ(g.curTurnDisplayRectTransform->anchoredPosition().x, restingX);
}

}  // namespace
}  // namespace pinrova::testing
