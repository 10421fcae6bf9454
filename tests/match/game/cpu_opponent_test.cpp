// The computer opponent: the picking show with its pot, the computer's throw, and the pot's
// count-down after a result.

#include <gtest/gtest.h>

#include <cmath>

#include "match_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova::testing {
namespace {

// Plays a two-player match against the computer, checking the opponent show, the computer's throws
// and the pot. SetUp goes from the name screen to "InGame", so each test of this fixture starts
// with the show already under way. Tests then either wait on flags such as isIncreasing and
// isDecreasing and measure the time between them, or start aiStart themselves and watch the ball.
class CpuOpponent : public MatchFixture {
 protected:
  void SetUp() override {
    startFromNameScreen(mainScript::VS_CPU, 2);
    ASSERT_TRUE(runUntil([] { return mainScript::curScreen == "InGame"; }, 3.0));
  }
};

TEST_F(CpuOpponent, FourPickingRunsFillThePotToTwoHundredInTwoAndAHalfSeconds) {
  mainScript& g = game();
  EXPECT_TRUE(g.player->activeSelf());
  // The clock starts in the frame where counting begins, so the time spent picking beforehand does
  // not affect the durations below.
  ASSERT_TRUE(runUntil([&] { return g.isIncreasing; }, 5.0));
  const double countUpBegan = now();
  // The stake is taken off both balances on the panel only.
  EXPECT_EQ(g.playerscore->text(), std::to_string(g.score - 100));
  EXPECT_EQ(g.oppscore->text(), std::to_string(g.oppmius - 100));
  // The opponent's balance lies in 500 to 1899, so the stake of 100 can never take it below zero.
  EXPECT_GE(g.oppmius, 500);
  EXPECT_LT(g.oppmius, 1900);
  EXPECT_FALSE(g.displayText->text().empty());
  EXPECT_EQ(g.scorecardNamesTexts[1]->text(), g.displayText->text());

  ASSERT_TRUE(runUntil([&] { return g.ss >= g.targetScore; }, 5.0));
  EXPECT_NEAR(now() - countUpBegan, 2.5, 0.05);
  EXPECT_EQ(g.ss, 200);
  EXPECT_FALSE(g.isIncreasing);
  // Half a second more shows that the pot stops at its target and does not run past 200.
  runFor(0.5);
  EXPECT_EQ(g.ss, 200);
  EXPECT_EQ(g.scoreplay->text(), "200");

  ASSERT_TRUE(runUntil([&] { return !g.player->activeSelf(); }, 3.0));
  EXPECT_NEAR(now() - countUpBegan, 4.0, 0.05);
}

using CpuOpponentWithoutList = MatchFixture;

// Uses the plain fixture because the lists have to be emptied, and the log capture opened, before
// the match starts. The opponent's name stays empty, yet the pot must still reach its target, so
// the count may not depend on a successful pick.
TEST_F(CpuOpponentWithoutList, AnEmptyOpponentListIsReportedAndThePotStillCounts) {
  mainScript& g = game();
  g.playerName.clear();
  g.players.clear();
  log::Capture capture;
  startFromNameScreen(mainScript::VS_CPU, 2);
  EXPECT_TRUE(capture.contains("ShowRandomName"));
  EXPECT_TRUE(runUntil([&] { return g.ss >= g.targetScore; }, 8.0));
  EXPECT_EQ(g.displayText->text(), "");
}

TEST_F(CpuOpponent, AWinShowsItsPanelAfterThreeSecondsAndCountsThePotDown) {
  mainScript& g = game();
  runFor(3.0);
  finishMatchWith({190, 120, -1, -1});
  g.gameCompleteEvent();
  ASSERT_TRUE(runUntil([&] { return g.winp->activeSelf(); }, 4.0));
  EXPECT_FALSE(g.wino->activeSelf());
  // Timing starts when the winner's panel appears. The reward must vanish 4.1 s later, with the
  // pot at 0.
  const double countDownBegan = now();
  EXPECT_TRUE(g.isDecreasing);
  ASSERT_TRUE(runUntil([&] { return !g.reward->activeSelf(); }, 6.0));
  EXPECT_NEAR(now() - countDownBegan, 4.1, 0.05);
  EXPECT_EQ(g.sc, 0);
  EXPECT_EQ(g.rewardtext->text(), "0");
  EXPECT_FALSE(g.isDecreasing);
}

TEST_F(CpuOpponent, ALossShowsTheComputersPanel) {
  mainScript& g = game();
  runFor(3.0);
  finishMatchWith({110, 120, -1, -1});
  g.gameCompleteEvent();
  ASSERT_TRUE(runUntil([&] { return g.wino->activeSelf(); }, 4.0));
  EXPECT_FALSE(g.winp->activeSelf());
  EXPECT_TRUE(g.isDecreasing);
}

TEST_F(CpuOpponent, AimsTheSecondBallAtTheLowestStandingPin) {
  mainScript& g = game();
  g.curShot = 1;
  // A 1 marks a fallen pin. Pins 0, 1, 2 and 4 are down, so the lowest index still standing is 3.
  g.fallenArray = {1, 1, 1, 0, 1, 0, 0, 0, 0, 0};
  // These flags are raised on purpose, to prove that aiStart clears what the previous ball left
  // behind.
  g.hitStarted = g.ballReachedEnd = g.enteredGutterballTrigger = g.strikeSoundPlayed = true;

  // No frame runs before the checks below, so the routine must do its set-up as soon as it is
  // started, ahead of its first wait.
  g.startRoutine(g.aiStart());

  EXPECT_TRUE(g.aiPlaying);
  EXPECT_FALSE(g.hitStarted || g.ballReachedEnd || g.enteredGutterballTrigger || g.strikeSoundPlayed);
  EXPECT_TRUE(g.bottomBlinkingTextObj->activeSelf());
  EXPECT_EQ(g.bottomBlinkingTextText->text(), "THINKING...");
  EXPECT_EQ(g.playerNameString, g.opp->text());
  const double started = now();
  const Transform& pin3 = g.pinsArray[3]->transform();
  // Placed after a second of thinking.
  ASSERT_TRUE(runUntil([&] { return std::fabs(g.thisTransform->position().x - pin3.position().x) < 1e-3f; }, 1.2));
  EXPECT_NEAR(now() - started, 1.0, 0.02);
  EXPECT_FALSE(g.shotStarted);
}

TEST_F(CpuOpponent, ThrowsFromWithinOneUnitOfTheMiddleAtAWholeForwardSpeedOfFiftyToSixtyNine) {
  mainScript& g = game();
  // Aim and speed vary from throw to throw, so twelve throws sample the ranges. The ball and its
  // flags are put back by hand each time, or the last throw's motion would spoil the next reading.
  for (int throwIndex = 0; throwIndex < 12; ++throwIndex) {
    SCOPED_TRACE(throwIndex);
    g.curShot = 0;
    g.shotStarted = false;
    g.thisRigidbody->setVelocity(glm::vec3(0.0f));
    g.thisTransform->setPosition(g.ballStartPos);
    g.startRoutine(g.aiStart());
    // Just past the one second of thinking, when the ball has been placed but should not have
    // moved off yet.
    runFor(1.05);
    const float aimX = g.thisTransform->position().x;
    EXPECT_GE(aimX, -1.0f);
    EXPECT_LE(aimX, 1.0f);
    ASSERT_TRUE(runUntil([&] { return g.shotStarted; }, 2.0));
    // Read in the frame of the throw, before a physics step changes it.
    const glm::vec3 velocity = g.thisRigidbody->velocity();
    EXPECT_GE(velocity.z, 50.0f);
    EXPECT_LT(velocity.z, 70.0f);
    // The speed is a whole number, so the upper limit of 70 is excluded and the highest value is
    // 69.
    EXPECT_EQ(velocity.z, std::floor(velocity.z));
    EXPECT_LE(std::fabs(velocity.x), 0.6f);
    EXPECT_FALSE(g.bottomBlinkingTextObj->activeSelf());
    EXPECT_TRUE(g.ballRollingAudioSource->isPlaying());
  }
}

}  // namespace
}  // namespace pinrova::testing
