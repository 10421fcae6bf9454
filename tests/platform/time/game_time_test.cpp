/*
 * Feeds chosen real frame lengths to a GameTime and checks its clocks and the number of fixed
 * physics steps each frame asks for. beginFrame limits the real step, scales it into game time and
 * returns how many 0.02 s steps have become due, carrying any remainder to the next frame. The
 * caller then wraps each of those steps in beginFixedStep and endFixedStep, between which the
 * clock reads as the step's own time.
 */
#include "platform/time/game_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// Runs `frames` frames of `stepSeconds` and returns the fixed steps they asked for.
int runFrames(GameTime& time, int frames, double stepSeconds) {
  int steps = 0;
  for (int i = 0; i < frames; ++i) steps += time.beginFrame(stepSeconds);
  return steps;
}

TEST(GameTime, SixtyHertzFramesGiveFiftyStepsEverySecondWithoutDrift) {
  GameTime time;
  EXPECT_EQ(runFrames(time, 60, 1.0 / 60.0), 50);
  EXPECT_NEAR(time.time(), 1.0, 1e-12);

  // Ten minutes on: every tenth of a second still holds exactly five steps.
  for (int tenth = 0; tenth < 6000; ++tenth) {
    // Six frames make 0.1 s, exactly five steps, so a rounding error in the carried remainder
    // would show as 4 or 6. ASSERT stops at the first drift instead of reporting thousands.
    ASSERT_EQ(runFrames(time, 6, 1.0 / 60.0), 5) << "at tenth " << tenth;
  }
}

TEST(GameTime, TimeScaleSetsHowMuchGameTimeAndPhysicsASecondHolds) {
  struct Case {
    double scale;
    int steps;
    double gameSeconds;
  };
  // Steps are game seconds times 50, so scale 0.5 gives 25 and scale 0 gives none.
  for (const Case& c : {Case{1.0, 50, 1.0}, Case{2.0, 100, 2.0}, Case{0.5, 25, 0.5}, Case{0.0, 0, 0.0}}) {
    SCOPED_TRACE(c.scale);
    GameTime time;
    time.setTimeScale(c.scale);
    EXPECT_EQ(runFrames(time, 60, 1.0 / 60.0), c.steps);
    EXPECT_NEAR(time.time(), c.gameSeconds, 1e-12);
    EXPECT_NEAR(time.deltaTime(), c.scale / 60.0, 1e-15);
    // Real time runs whatever the scale, so menus keep animating while paused.
    EXPECT_NEAR(time.realTimeSinceStartup(), 1.0, 1e-12);
    EXPECT_NEAR(time.unscaledDeltaTime(), 1.0 / 60.0, 1e-15);
  }
}

TEST(GameTime, PausingKeepsThePartialStepForLater) {
  GameTime time;
  EXPECT_EQ(time.beginFrame(0.03), 1);  // 0.01 left over
  time.setTimeScale(0.0);
  EXPECT_EQ(runFrames(time, 100, 0.1), 0);
  EXPECT_DOUBLE_EQ(time.time(), 0.03);
  time.setTimeScale(1.0);
  // The 0.01 s kept through the pause and this 0.01 s make one full 0.02 s step. Had pausing
  // cleared the remainder, this would return 0.
  EXPECT_EQ(time.beginFrame(0.01), 1);
}

TEST(GameTime, AHugeFrameIsClampedAndItsRemainderCarriedOver) {
  GameTime time;
  EXPECT_EQ(time.beginFrame(5.0), 12);  // 0.25 s of game time: 12 steps and 0.01 s over
  EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), GameTime::kMaxRealStepSeconds);
  EXPECT_DOUBLE_EQ(time.time(), 0.25);
  // The clamp applies to the frame step and to game time, while the real-time clock still counts
  // the full 5 s.
  EXPECT_DOUBLE_EQ(time.realTimeSinceStartup(), 5.0);
  EXPECT_EQ(time.beginFrame(0.01), 1);
}

TEST(GameTime, InsideAFixedStepScriptsReadTheFixedStepAndItsTime) {
  GameTime time;
  ASSERT_EQ(time.beginFrame(0.05), 2);
  std::vector<double> stepTimes;
  for (int i = 0; i < 2; ++i) {
    time.beginFixedStep();
    EXPECT_TRUE(time.inFixedStep());
    EXPECT_DOUBLE_EQ(time.deltaTime(), 0.02);
    stepTimes.push_back(time.time());
    time.endFixedStep();
  }
  // Each step sees its own time, not the frame's 0.05; the last 0.01 s belongs to no step yet.
  EXPECT_EQ(stepTimes, (std::vector<double>{0.02, 0.04}));
  EXPECT_FALSE(time.inFixedStep());
  EXPECT_DOUBLE_EQ(time.deltaTime(), 0.05);
  EXPECT_DOUBLE_EQ(time.time(), 0.05);
}

TEST(GameTime, SceneTimeAndFrameCountStartFromTheirMarks) {
  GameTime time;
  runFrames(time, 10, 0.1);
  time.markSceneLoaded();
  runFrames(time, 5, 0.1);
  // markSceneLoaded restarts the scene clock alone; the frame count and game time run on.
  EXPECT_EQ(time.frameCount(), 15);
  EXPECT_NEAR(time.timeSinceSceneLoad(), 0.5, 1e-12);
  EXPECT_NEAR(time.time(), 1.5, 1e-12);
}

TEST(GameTime, BadValuesAreLoggedAndChangeNothing) {
  log::setEchoToStderr(false);
  log::Capture capture;
  GameTime time;
  time.setTimeScale(-1.0);
  time.setTimeScale(std::nan(""));
  EXPECT_DOUBLE_EQ(time.timeScale(), 1.0);
  EXPECT_TRUE(capture.contains("time scale -1"));

  // A negative or infinite step asks for no physics and moves neither clock.
  EXPECT_EQ(time.beginFrame(-0.5), 0);
  EXPECT_EQ(time.beginFrame(std::numeric_limits<double>::infinity()), 0);
  EXPECT_TRUE(capture.contains("frame step -0.5"));
  EXPECT_DOUBLE_EQ(time.time(), 0.0);
  EXPECT_DOUBLE_EQ(time.realTimeSinceStartup(), 0.0);

  // Too large a scale is clamped to the maximum, unlike a negative or NaN one, which leaves the
  // old scale in place.
  time.setTimeScale(1000.0);
  EXPECT_DOUBLE_EQ(time.timeScale(), GameTime::kMaxTimeScale);
  log::setEchoToStderr(true);
}

}  // namespace
}  // namespace pinrova
