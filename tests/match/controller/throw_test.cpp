// Throwing from headless pointer input on a 1080 x 1920 screen: the strip is 600 px high, the
// pause square 168.75 px wide.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "match/controller/controller_fixture.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova::test {
namespace {

// Drives the ball with scripted pointer events, one fixed 1/60 s frame at a time, and reads the
// result from the controller and its rigid body. The tests follow a touch through its stages:
// aiming inside the strip, the throw, steering afterwards, and the camera, shadow and sound that
// follow the ball. Most expected values are worked out by hand from pixels, the frame time and the
// 1080-pixel width, so changing the step or the default screen changes them too.
constexpr float kDt = 1.0f / 60.0f;

glm::vec3 ballVelocity(ControllerFixture& f) { return f.ms().thisRigidbody->velocity(); }
glm::vec3 ballPosition(ControllerFixture& f) { return f.ms().thisTransform->position(); }

TEST(Throw, SwipeRisingPastTheStripThrowsWithTheForceFormula) {
  ControllerFixture f;
  f.beginMatch(1);
  // Ten frames from (540, 100) to (648, 760): the throw fires at the tenth, the first above 700.
  f.swipe({540, 100}, {648, 760}, 10, /*release=*/false);
  mainScript& m = f.ms();
  ASSERT_TRUE(m.shotStarted);

  // The swipe rises 760 - 100 = 660 px, which is 1.1 strips: 1.1 x 40 + 20 = 64. This is the force
  // before the time factor is applied.
  const float nominal = 660.0f / 600.0f * 40.0f + 20.0f;  // 64
  const float d = 10.0f * kDt;
  EXPECT_NEAR(m.tapEndTime - m.tapStartTime, d, 1e-4f);
  // With d = 10 / 60, the factor must lie between about 0.417 and 0.833, so the final force lies
  // between about 26.7 and 53.3. The test takes the actual factor from the controller because only
  // its range is fixed.
  EXPECT_GE(m.tapEndDuration, 0.5f * (1.0f - d) - 1e-4f);
  EXPECT_LE(m.tapEndDuration, 1.0f - d + 1e-4f);
  EXPECT_FLOAT_EQ(m.shootForce, nominal * m.tapEndDuration);
  // Sideways travel as a share of the screen width: (648 - 540) / 1080.
  EXPECT_FLOAT_EQ(m.shootAngle, 0.1f);
  // Each frame rises 66 px. Frame 7 is at y = 562, still inside the 600 px strip; frames 8 and 9,
  // at 628 and 694, are above the strip but have not yet risen a full strip from y = 100, so they
  // neither aim nor throw.
  const glm::vec3 v = ballVelocity(f);
  EXPECT_FLOAT_EQ(v.z, m.shootForce);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  // 0.1 x 25 from the swipe, plus the same frame's steering: the finger moved 32.4 px since the
  // last aiming frame (y = 562), which adds dt x 32.4 x 800 / 1080.
  EXPECT_NEAR(v.x, 2.5f + kDt * 32.4f * 800.0f / 1080.0f, 1e-3f);

  EXPECT_TRUE(f.logs.contains("shootforce..64", log::Level::Info));
  EXPECT_EQ(mainScript::totalThrowsVal, 1);
  EXPECT_EQ(f.engine().prefs().getInt("totalThrowsVal"), 1);
  EXPECT_FALSE(m.tapStarted);
  ASSERT_NE(m.ballRollingAudioSource, nullptr);
  EXPECT_TRUE(m.ballRollingAudioSource->isPlaying());
}

// The frame update routes touches to the throw only on "InGame", unpaused, before the end of the
// match and outside the computer's turn: otherwise neither aiming nor a throw reaches the ball.
TEST(Throw, NoTouchReachesTheBallWhilePausedAfterTheMatchOrInTheComputersTurn) {
  struct Case {
    const char* name;
    void (*set)(mainScript&);
    bool throws;
  };
  const Case cases[] = {{"in play", [](mainScript&) {}, true},
                        {"paused", [](mainScript& m) { m.bGamePaused = true; }, false},
                        {"complete", [](mainScript& m) { m.bGameComplete = true; }, false},
                        {"computer's turn", [](mainScript& m) { m.aiPlaying = true; }, false},
                        {"another screen", [](mainScript&) { mainScript::curScreen = "Settings"; }, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerFixture f;
    f.beginMatch(1);
    mainScript& m = f.ms();
    // The state is changed after beginMatch and before the first touch, so the whole swipe runs
    // under it.
    c.set(m);
    const glm::vec3 start = ballPosition(f);
    f.swipe({540, 100}, {648, 760}, 10);  // aims sideways in the strip, then rises past it
    EXPECT_EQ(m.shotStarted, c.throws);
    EXPECT_EQ(mainScript::totalThrowsVal, c.throws ? 1 : 0);
    // A blocked swipe must leave no trace: a ball that had merely been aimed would show in x, and
    // a touch still marked as started could carry on once play resumes.
    if (!c.throws) {
      EXPECT_NEAR(ballPosition(f).x, start.x, 1e-3f);
      EXPECT_NEAR(ballPosition(f).z, start.z, 1e-3f);
      EXPECT_NEAR(glm::length(ballVelocity(f)), 0.0f, 1e-3f);
      EXPECT_FALSE(m.tapStarted);
    }
  }
}

// Each call builds its own fixture from seed 99, so nothing carries over between the two. The
// comparison is exact, with no tolerance, because equal seeds and equal input must give the same
// float.
TEST(Throw, TheSameSeedThrowsTheSameBall) {
  auto throwOnce = [] {
    ControllerFixture f({.seed = 99});
    f.beginMatch(1);
    f.swipe({540, 100}, {540, 760}, 8, false);
    return ballVelocity(f).z;
  };
  EXPECT_EQ(throwOnce(), throwOnce());
}

// With spinAfterThrow true a throw can fire while the finger is still down; with it false the
// throw waits for the release. The release flag says whether the finger is lifted at the end.
struct StripCase {
  const char* name;
  bool spinAfterThrow;
  glm::vec2 from, to;
  bool release;
  bool throws;
};

class StripRules : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripRules, DecideWhetherASwipeThrows) {
  const StripCase& c = GetParam();
  ControllerFixture f;
  f.beginMatch(1);
  f.ms().spinAfterThrow = c.spinAfterThrow;
  f.swipe(c.from, c.to, 6, c.release);
  EXPECT_EQ(f.ms().shotStarted, c.throws);
  EXPECT_EQ(mainScript::totalThrowsVal, c.throws ? 1 : 0);
  if (!c.throws) {
    EXPECT_NEAR(ballVelocity(f).z, 0.0f, 1e-3f);
  }
}

// The cases sit on either side of each limit. The pause square needs both x and y below 168.75, so
// (100, 200) and (200, 100) are free to throw. A release needs to be above 600 and at least 20 px
// up: 590 to 605 clears the strip but rises only 15. From 500 to 700 the rise is just 200, short
// of the full strip that fires by itself, yet the release throws.
INSTANTIATE_TEST_SUITE_P(
    Throw, StripRules,
    ::testing::Values(StripCase{"pause_square", true, {100, 100}, {100, 800}, true, false},
                      StripCase{"left_edge_above_the_square", true, {100, 200}, {100, 900}, false, true},
                      StripCase{"bottom_edge_right_of_the_square", true, {200, 100}, {200, 800}, false, true},
                      StripCase{"starts_above_the_strip", true, {540, 650}, {540, 1500}, true, false},
                      StripCase{"released_inside_the_strip", true, {540, 100}, {540, 590}, true, false},
                      StripCase{"rise_under_20_px", true, {540, 590}, {540, 605}, true, false},
                      StripCase{"released_above_before_rising_a_strip", true, {540, 500}, {540, 700}, true, true},
                      StripCase{"hook_mode_waits_for_the_release", false, {540, 100}, {540, 900}, false, false},
                      StripCase{"hook_mode_throws_on_release", false, {540, 100}, {540, 900}, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Throw, AimingMovesTheBallByClampedStepsAndStopsAtTheLaneLimit) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  f.engine().input().pushPointerDown({540, 100});
  // The press needs a frame of its own so that the next move has a position to be measured from.
  f.frames(1);
  const glm::quat meshBefore = m.innerMeshTransform->localRotation();
  f.engine().input().pushPointerMove({740, 100});  // 200 px counts as 50
  f.frames(1);
  // 50 x 500 / 1080 / 60 is about 0.386 units, the largest sideways step in one frame.
  EXPECT_NEAR(ballPosition(f).x, kDt * 50.0f * 500.0f / 1080.0f, 1e-4f);
  EXPECT_NE(m.innerMeshTransform->localRotation(), meshBefore);

  // Thirty more full steps would carry the ball about 11.6 units further, well beyond the limit of
  // 4.5, so the clamp must have taken hold long before the loop ends.
  for (int i = 1; i <= 30; ++i) {
    f.engine().input().pushPointerMove({740.0f + 50.0f * i, 100});
    f.frames(1);
  }
  EXPECT_FLOAT_EQ(ballPosition(f).x, 4.5f);
  const glm::quat meshAtLimit = m.innerMeshTransform->localRotation();
  // The finger keeps moving but the ball cannot, so the inner mesh must not go on rolling in
  // place.
  f.engine().input().pushPointerMove({2300, 100});
  f.frames(1);
  EXPECT_FLOAT_EQ(ballPosition(f).x, 4.5f);
  EXPECT_EQ(m.innerMeshTransform->localRotation(), meshAtLimit);
  EXPECT_FALSE(m.shotStarted);
}

struct HookCase {
  const char* name;
  std::vector<glm::vec2> path;  // down, moves..., release at the last point
  float aimX;                   // tapEndPos.x at the throw
  float spin;
};

class HookSpin : public ::testing::TestWithParam<HookCase> {};

// The aim is taken from where the finger turned, and the spin from how far it came back. For
// left_then_right the turn is at x = 440 and the release at 500: the ball leaves at (440 - 540) /
// 1080 x 25, about -2.31, and the spin is 60 / 1080 x 20, about 1.11, pushing it the other way.
// Without a turn the last point is the aim and the spin is 0.
TEST_P(HookSpin, AimsAtTheTurnAndCurvesBack) {
  const HookCase& c = GetParam();
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.spinAfterThrow = false;
  f.engine().input().pushPointerDown(c.path.front());
  f.frames(1);
  for (std::size_t i = 1; i < c.path.size(); ++i) {
    f.engine().input().pushPointerMove(c.path[i]);
    f.frames(1);
  }
  // The release repeats the last position in a later frame, so it adds no movement of its own.
  f.engine().input().pushPointerUp(c.path.back());
  f.frames(1);
  ASSERT_TRUE(m.shotStarted);
  EXPECT_FLOAT_EQ(m.tapEndPos.x, c.aimX);
  EXPECT_NEAR(m.spinValue, c.spin, 1e-5f);
  // The release frame already adds the hook's push once.
  EXPECT_NEAR(ballVelocity(f).x, (c.aimX - c.path.front().x) / 1080.0f * 25.0f + c.spin * kDt, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Throw, HookSpin,
                         ::testing::Values(HookCase{"left_then_right", {{540, 100}, {440, 300}, {500, 700}}, 440.0f, 60.0f / 1080.0f * 20.0f},
                                           HookCase{"right_then_left", {{540, 100}, {700, 300}, {610, 700}}, 700.0f, -90.0f / 1080.0f * 20.0f},
                                           HookCase{"straight", {{540, 100}, {540, 300}, {540, 700}}, 540.0f, 0.0f},
                                           HookCase{"only_right", {{540, 100}, {600, 300}, {650, 700}}, 650.0f, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Throw, SteeringAfterTheThrowIsClampedPerFrameAndLastsPastThePins) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  f.swipe({540, 100}, {540, 800}, 4);
  ASSERT_TRUE(m.shotStarted);
  const float before = ballVelocity(f).x;
  // A new touch above the strip steers the rolling ball. Its first frame only gives the reference
  // point for the move that follows.
  f.engine().input().pushPointerDown({300, 1000});
  f.frames(1);
  f.engine().input().pushPointerMove({500, 1000});  // 200 px counts as 50
  f.frames(1);
  // About 0.617 units/s per frame at the 50 px cap. Steering changes the velocity, whereas aiming
  // moves the position.
  const float step = kDt * 50.0f * 800.0f / 1080.0f;
  EXPECT_NEAR(ballVelocity(f).x - before, step, 0.02f);

  m.ballReachedEnd = true;  // resolving the shot: steering still works
  const float atEnd = ballVelocity(f).x;
  // 20 px to the left is below the cap, so it counts in full: about -0.247 units/s.
  f.engine().input().pushPointerMove({480, 1000});
  f.frames(1);
  EXPECT_NEAR(ballVelocity(f).x - atEnd, -kDt * 20.0f * 800.0f / 1080.0f, 0.02f);
}

TEST(Throw, PhysicsStepHoldsTheBallOnTheLaneAndSetsTheRollingVolume) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  f.swipe({540, 100}, {540, 800}, 50);  // a slow swipe: the ball rolls at 9-19 units/s
  ASSERT_TRUE(m.shotStarted);
  // Lifts the ball to y = 4, far above the lane, so that a single frame has to bring it back to at
  // most 1.
  m.thisTransform->setPosition({0, 4, 10});
  f.frames(1);
  EXPECT_LE(ballPosition(f).y, 1.0f + 1e-3f);

  f.frames(10);
  const float speed = glm::length(ballVelocity(f));
  ASSERT_GT(speed, 1.0f);
  // Volume is speed / 20, capped at 1. The slow swipe keeps the speed under 20, so the ratio
  // itself is tested and not just the cap.
  EXPECT_NEAR(m.ballRollingAudioSource->volume, std::min(speed / 20.0f, 1.0f), 0.05f);
}

TEST(Throw, CameraFollowsTheBallAndRecentresWhileTheShotIsResolved) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.thisTransform->setPosition({3.5f, 0.92f, 50});
  // The camera eases towards its target, so it gets four seconds to settle: 10 units behind the
  // ball in z, with x held at 2 although the ball is at 3.5.
  f.seconds(4);
  const glm::vec3 cam = m.cameraObjTransform->position();
  EXPECT_NEAR(cam.z, 40.0f, 0.05f);
  EXPECT_NEAR(cam.x, 2.0f, 0.05f);  // clamped to the lane's middle
  EXPECT_FLOAT_EQ(cam.y, 6.0f);
  ASSERT_TRUE(m.rayHit.has_value());
  EXPECT_NEAR(m.ballShadowObjTransform->position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(m.ballShadowObjTransform->position().z, 50.0f, 1e-3f);

  m.thisTransform->setPosition({0, 0.92f, 95});
  // With the end reached the camera rests at z = 75, where the usual 10-unit gap would have put it
  // at 85.
  m.ballReachedEnd = true;
  f.seconds(4);
  EXPECT_NEAR(m.cameraObjTransform->position().z, 75.0f, 0.05f);  // stops short of the pins
  EXPECT_NEAR(m.cameraObjTransform->position().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace pinrova::test
