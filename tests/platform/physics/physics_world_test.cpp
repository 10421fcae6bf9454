/*
 * Steps physics worlds at a fixed rate and checks what can be read back: poses, velocities,
 * contact and trigger events, ray hits, sleep, state hashes and log lines. Most tests use a
 * fixture that owns one world; they create bodies, run some steps, then look at the world and at
 * the event lists the fixture filled along the way. Parameterised suites mostly derive from the
 * same fixture, so each case starts with a fresh world and empty lists. The determinism test
 * instead steps three worlds side by side, and the refused-definition test makes a world of its
 * own. Numeric expectations come from closed-form motion, so they depend on the step length and on
 * the world's default gravity.
 */
#include "platform/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/core/log.hpp"
#include "platform/physics/test_pin.hpp"

namespace pinrova {
namespace {

// Fifty steps make a second. Step counts written into the tests, such as the trigger steps 18 and
// 31, hold only for this value.
constexpr float kStep = 0.02f;
// This is not passed to the world. It has to equal the gravity a new world starts with, because
// the expected landing speed is worked out from it.
constexpr float kGravity = 84.0f;

// Keeps expected error lines off the test output.
struct QuietLog {
  // The destructor switches the echo on instead of restoring an earlier setting, so one guard
  // should not live inside another.
  QuietLog() { log::setEchoToStderr(false); }
  ~QuietLog() { log::setEchoToStderr(true); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

// Owns and steps a world, and keeps every event with the step it came in.
class PhysicsWorldTest : public ::testing::Test {
 protected:
  template <class Event>
  struct Seen {
    // Counted from zero over all run calls of a test, so an event from the very first step carries
    // 0.
    int step;
    Event event;
  };

  // Events are copied straight after each step and before stepsRun goes up, so everything reported
  // by one step shares its number. Stepping the world directly in a test would leave those events
  // out of the lists.
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      world.step(kStep);
      for (const ContactEvent& e : world.contactBegins()) begins.push_back({stepsRun, e});
      for (const ContactEndEvent& e : world.contactEnds()) ends.push_back({stepsRun, e});
      for (const TriggerEvent& e : world.triggerEnters()) enters.push_back({stepsRun, e});
      for (const TriggerEvent& e : world.triggerExits()) exits.push_back({stepsRun, e});
      ++stepsRun;
    }
  }
  // Rounds to the nearest whole step instead of cutting off: 0.35 s is 17.5 steps and becomes 18,
  // which is 0.36 s.
  void runSeconds(float seconds) { run(static_cast<int>(std::lround(seconds / kStep))); }

  // A wide floor whose top is at y = 0.
  BodyId addFloor(float restitution = 0.0f, std::uint32_t layer = 0) {
    BodyDef def;
    def.shape = ShapeDef::box({20.0f, 0.5f, 20.0f});
    // Zero mass is what makes a body static; the same setting is used for walls and triggers
    // below.
    def.mass = 0.0f;
    def.position = {0.0f, -0.5f, 0.0f};
    def.restitution = restitution;
    def.layer = layer;
    return world.createBody(def);
  }

  // The position is the ball's centre, so a ball at rest on the floor has y equal to its radius.
  // Mass, friction and sleep settings stay at the BodyDef defaults.
  BodyId addBall(glm::vec3 position, float radius = 0.5f, float restitution = 0.0f) {
    BodyDef def;
    def.shape = ShapeDef::sphere(radius);
    def.position = position;
    def.restitution = restitution;
    return world.createBody(def);
  }

  template <class Event>
  static int countPair(const std::vector<Seen<Event>>& seen, BodyId a, BodyId b) {
    // Either order of the pair counts, so a test need not know which body the event names first.
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [&](const Seen<Event>& s) {
      return (s.event.bodyA == a && s.event.bodyB == b) || (s.event.bodyA == b && s.event.bodyB == a);
    }));
  }

  // Measures the angle between the body's own y axis and world up. Turning about the vertical does
  // not count, and an upside-down body gives 180.
  static float tiltDegrees(glm::quat rotation) {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // Rounding can leave up.y a hair above 1, for which acos returns NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
  }

  PhysicsWorld world;
  int stepsRun = 0;
  std::vector<Seen<ContactEvent>> begins;
  std::vector<Seen<ContactEndEvent>> ends;
  std::vector<Seen<TriggerEvent>> enters;
  std::vector<Seen<TriggerEvent>> exits;
};

// --- Contacts ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, FallingSphereLandsOnTheFloorAndRests) {
  const BodyId floor = addFloor();
  const BodyId ball = addBall({0.0f, 5.0f, 0.0f});
  runSeconds(3.0f);

  EXPECT_NEAR(world.getPosition(ball).y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(world.getLinearVelocity(ball)), 0.05f);
  // Stops the test here if the list might be empty, since the next line reads its first element.
  ASSERT_EQ(countPair(begins, floor, ball), 1);
  const ContactEvent& touch = begins.front().event;
  EXPECT_EQ(touch.bodyA, floor);  // the lower index comes first
  EXPECT_NEAR(touch.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(touch.normal.y, -1.0f, 1e-3f);  // from the ball towards the floor
  // The centre falls from 5 to 0.5, so 4.5 units, and sqrt(2 * 84 * 4.5) is about 27.5 units/s.
  // The margin of 1.5 allows for motion in discrete steps.
  EXPECT_NEAR(touch.relativeSpeed, std::sqrt(2.0f * kGravity * 4.5f), 1.5f);
  EXPECT_TRUE(ends.empty());
}

TEST_F(PhysicsWorldTest, ContactBeginsOncePerTouchAndEndsWhenTheBodiesPart) {
  const BodyId floor = addFloor();
  const BodyId ball = addBall({0.0f, 0.6f, 0.0f});
  runSeconds(1.0f);
  ASSERT_EQ(countPair(begins, floor, ball), 1);

  // Rolling along keeps one touch going: no flicker of ends and new begins.
  world.setLinearVelocity(ball, {6.0f, 0.0f, 0.0f});
  // At 6 units/s the ball covers at most 12 units in this time and stays on the floor, which
  // reaches 20 from its middle.
  runSeconds(2.0f);
  EXPECT_EQ(countPair(begins, floor, ball), 1);
  EXPECT_EQ(countPair(ends, floor, ball), 0);

  // Lifting the ball clear must end the touch in the very next step. It then has 2.5 units to
  // fall, about 0.24 s, so the following second is enough for a second begin.
  world.setPose(ball, {0.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  run(1);
  EXPECT_EQ(countPair(ends, floor, ball), 1);
  runSeconds(1.0f);
  EXPECT_EQ(countPair(begins, floor, ball), 2);
  EXPECT_EQ(countPair(ends, floor, ball), 1);
}

struct BounceCase {
  std::string name;
  float ballRestitution;
  float floorRestitution;
  // Rebound speed scales with the product of the two restitutions and height with the square of
  // speed: 0.9 * 1.0 gives 0.9 * 0.9 = 0.81. One body with zero restitution therefore removes the
  // whole bounce.
  float expectedHeightRatio;  // rebound height over drop height
};

class Bounce : public PhysicsWorldTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, ReboundHeightFollowsTheProductOfRestitutions) {
  const BounceCase& c = GetParam();
  addFloor(c.floorRestitution);
  const float dropHeight = 4.0f;
  const BodyId ball = addBall({0.0f, 0.5f + dropHeight, 0.0f}, 0.5f, c.ballRestitution);
  // Falling from 4 units takes about 0.31 s; watch the first rebound only.
  runSeconds(0.35f);
  // One begin shows that the ball has landed and has not come down a second time, so the loop
  // below really watches the first rebound.
  ASSERT_EQ(begins.size(), 1u);
  float highest = 0.0f;
  // Thirty steps are 0.6 s. The bounciest case leaves the floor at about 23 units/s and peaks
  // after 0.28 s, and later bounces are lower, so the maximum belongs to the first rebound.
  for (int i = 0; i < 30; ++i) {
    run(1);
    // Subtracting the radius gives the gap under the ball, the same measure as dropHeight.
    highest = std::max(highest, world.getPosition(ball).y - 0.5f);
  }
  EXPECT_NEAR(highest / dropHeight, c.expectedHeightRatio, 0.08f);
}

INSTANTIATE_TEST_SUITE_P(Restitution, Bounce,
                         ::testing::Values(BounceCase{"NoBounce", 0.0f, 0.0f, 0.0f},
                                           BounceCase{"OneBouncyBodyAlone", 0.9f, 0.0f, 0.0f},
                                           BounceCase{"BothBouncy", 0.9f, 1.0f, 0.81f}),
                         [](const auto& testCase) { return testCase.param.name; });

struct FastBallCase {
  std::string name;
  bool continuousCollision;
  bool stopsAtTheWall;
};

class FastBall : public PhysicsWorldTest, public ::testing::WithParamInterface<FastBallCase> {};

TEST_P(FastBall, ContinuousCollisionStopsItAtAThinWall) {
  // Without gravity the ball keeps to a straight line along z, which the distances below rely on.
  world.setGravity(glm::vec3(0.0f));
  BodyDef wallDef;
  wallDef.shape = ShapeDef::box({5.0f, 5.0f, 0.02f});
  wallDef.mass = 0.0f;
  const BodyId wall = world.createBody(wallDef);
  BodyDef ballDef;
  ballDef.shape = ShapeDef::sphere(0.05f);
  // Substeps of 1/250 s move it 0.28 units: from here none of them lands on the wall.
  ballDef.position = {0.0f, 0.0f, -2.14f};
  // The wall is 0.02 deep on each side and the ball's radius 0.05, so they touch only while the
  // centre is within 0.07 of z = 0. Seven substeps bring the centre to -0.18 and the eighth to
  // 0.10, stepping over that range.
  ballDef.linearVelocity = {0.0f, 0.0f, 70.0f};
  ballDef.continuousCollision = GetParam().continuousCollision;
  const BodyId ball = world.createBody(ballDef);
  runSeconds(0.2f);

  if (GetParam().stopsAtTheWall) {
    EXPECT_LT(world.getPosition(ball).z, 0.0f);
    EXPECT_EQ(countPair(begins, wall, ball), 1);
  } else {
    // Without it the ball steps clean over the wall: this is what the back-stop is for.
    EXPECT_GT(world.getPosition(ball).z, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Ccd, FastBall,
                         ::testing::Values(FastBallCase{"On", true, true}, FastBallCase{"Off", false, false}),
                         [](const auto& testCase) { return testCase.param.name; });

// --- Triggers ---------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, BodyPassingThroughATriggerEntersAndExitsOnceEach) {
  world.setGravity(glm::vec3(0.0f));
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::box({1.0f, 1.0f, 1.0f});
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  const BodyId trigger = world.createBody(triggerDef);
  BodyDef wallDef;  // static geometry inside the trigger is never reported
  wallDef.shape = ShapeDef::box({0.2f, 3.0f, 0.2f});
  wallDef.mass = 0.0f;
  // The wall's near face is at x = 0.6 while the ball's side reaches only x = 0.3, so the ball
  // passes without touching it.
  wallDef.position = {0.8f, 0.0f, 0.0f};
  world.createBody(wallDef);
  BodyDef ballDef;
  ballDef.shape = ShapeDef::sphere(0.3f);
  ballDef.position = {0.0f, 0.0f, -5.0f};
  ballDef.linearVelocity = {0.0f, 0.0f, 10.0f};
  const BodyId ball = world.createBody(ballDef);
  runSeconds(1.5f);

  // A count of exactly one also shows that the wall standing in the trigger was not reported.
  ASSERT_EQ(enters.size(), 1u);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(enters[0].event.trigger, trigger);
  EXPECT_EQ(enters[0].event.other, ball);
  EXPECT_EQ(exits[0].event.other, ball);
  // It enters when its front reaches z = -1 (after 0.37 s) and leaves when its back passes z = +1.
  EXPECT_NEAR(enters[0].step, 18, 1);
  EXPECT_NEAR(exits[0].step, 31, 1);
  EXPECT_NEAR(world.getLinearVelocity(ball).z, 10.0f, 1e-4f);  // a trigger does not push
  EXPECT_TRUE(begins.empty());
}

TEST_F(PhysicsWorldTest, TriggerOverlapFollowsTheShapeNotItsBoundingBox) {
  world.setGravity(glm::vec3(0.0f));
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::sphere(1.0f);
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  world.createBody(triggerDef);
  // Passes the sphere's corner region: inside its box, 1.34 from its centre, never touching it.
  BodyDef ballDef;
  ballDef.shape = ShapeDef::sphere(0.3f);
  // The radii add up to 1.3, so the ball misses the sphere by only about 0.04 while the two
  // bounding boxes overlap.
  ballDef.position = {0.95f, 0.95f, -4.0f};
  ballDef.linearVelocity = {0.0f, 0.0f, 10.0f};
  world.createBody(ballDef);
  // Long enough to carry the ball from z = -4 to z = 4, right past the trigger.
  runSeconds(0.8f);
  EXPECT_TRUE(enters.empty());
  EXPECT_TRUE(exits.empty());
}

TEST_F(PhysicsWorldTest, KinematicBodiesAreReportedByTriggers) {
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::box({1.0f, 1.0f, 1.0f});
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  const BodyId trigger = world.createBody(triggerDef);
  BodyDef moverDef;
  moverDef.shape = ShapeDef::box({0.2f, 0.2f, 0.2f});
  moverDef.kinematic = true;
  moverDef.position = {0.0f, 0.0f, -3.0f};
  const BodyId mover = world.createBody(moverDef);
  // Steps taken while the mover is still outside make sure the enter event comes from the move
  // that follows.
  run(5);
  world.setPose(mover, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  run(5);
  // Exact equality is meant: a kinematic body stays precisely where it was put.
  EXPECT_EQ(world.getPosition(mover), glm::vec3(0.0f));  // gravity leaves it alone
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].event.trigger, trigger);
  EXPECT_EQ(enters[0].event.other, mover);
}

TEST_F(PhysicsWorldTest, SleepingStaysInsideAndDestroyedOrDisabledLeavesWithoutAnExit) {
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::box({2.0f, 2.0f, 2.0f});
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  world.createBody(triggerDef);
  addFloor();
  const BodyId doomed = addBall({-1.0f, 0.5f, 0.0f});
  const BodyId hidden = addBall({1.0f, 0.5f, 0.0f});
  runSeconds(3.0f);
  // The floor also reaches into the trigger box but is static, so only the two balls count.
  ASSERT_EQ(enters.size(), 2u);
  // Falling asleep inside is not leaving.
  ASSERT_TRUE(world.isSleeping(hidden));
  EXPECT_TRUE(exits.empty());

  world.destroyBody(doomed);
  world.setEnabled(hidden, false);
  run(5);
  // Neither destroying nor disabling a body inside a trigger reports an exit, so code that tracks
  // who is inside must handle both cases itself.
  EXPECT_TRUE(exits.empty());
  const std::optional<RayHit> hit = world.raycast({1.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f);
  // The ray runs down through the disabled ball's place and must still find the floor below it.
  ASSERT_TRUE(hit);
  EXPECT_NE(hit->body, hidden);

  // Shown again in place, it enters afresh.
  world.setEnabled(hidden, true);
  run(5);
  // The third enter shows that disabling made the trigger forget the ball; had it been remembered
  // as inside, nothing new would be reported.
  ASSERT_EQ(enters.size(), 3u);
  EXPECT_EQ(enters.back().event.other, hidden);
}

TEST_F(PhysicsWorldTest, SleepingBodyMovedInOrOutOfATriggerIsSeenToEnterOrLeave) {
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::box({1.0f, 1.0f, 1.0f});
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  world.createBody(triggerDef);
  addFloor();
  const BodyId ball = addBall({5.0f, 0.5f, 0.0f});
  world.putToSleep(ball);
  run(5);
  ASSERT_TRUE(world.isSleeping(ball));
  EXPECT_TRUE(enters.empty());

  // Moved and sent back to sleep at once: it is never simulated, but the move still counts.
  world.setPose(ball, {0.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
  // A teleport wakes a sleeper, as the disturbance cases further down check, so the ball has to be
  // put to sleep again after each setPose.
  world.putToSleep(ball);
  run(5);
  EXPECT_TRUE(world.isSleeping(ball));
  ASSERT_EQ(enters.size(), 1u);
  world.setPose(ball, {5.0f, 0.5f, 0.0f}, glm::quat(1, 0, 0, 0));
  world.putToSleep(ball);
  run(5);
  EXPECT_EQ(exits.size(), 1u);
}

TEST_F(PhysicsWorldTest, PutToSleepLeavesBodiesThatMayNotSleepAwake) {
  addFloor();
  BodyDef def;
  def.position = {0.0f, 0.5f, 0.0f};
  def.allowSleep = false;
  const BodyId ball = world.createBody(def);
  // The request is ignored because allowSleep is false; the steps after it show that the ball does
  // not drop off later either.
  world.putToSleep(ball);
  run(3);
  EXPECT_FALSE(world.isSleeping(ball));
}

// --- Ray casts --------------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, RaycastHitsOnlyTheMaskedLayersAndNeverTriggers) {
  const BodyId floor = addFloor(0.0f, 3);
  BodyDef crateDef;
  crateDef.shape = ShapeDef::box({1.0f, 1.0f, 1.0f});
  crateDef.mass = 0.0f;
  crateDef.position = {0.0f, 1.0f, 0.0f};
  crateDef.layer = 5;
  const BodyId crate = world.createBody(crateDef);
  BodyDef triggerDef = crateDef;
  triggerDef.position = {0.0f, 6.0f, 0.0f};
  // The trigger spans y = 5 to 7, right in the ray's path and ahead of the crate. It shares the
  // crate's layer, so only its being a trigger keeps it from being hit.
  triggerDef.trigger = true;
  world.createBody(triggerDef);

  const glm::vec3 origin{0.0f, 10.0f, 0.0f};
  const glm::vec3 down{0.0f, -2.0f, 0.0f};  // need not be unit length
  const std::optional<RayHit> any = world.raycast(origin, down, 100.0f);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->body, crate);
  // Distance is in world units and not in multiples of the direction: from y = 10 to the crate's
  // top at 2 is 8, not 4.
  EXPECT_NEAR(any->distance, 8.0f, 1e-3f);
  EXPECT_NEAR(any->point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(any->normal.y, 1.0f, 1e-4f);

  // The mask has one bit per layer, so 1u << 3 selects the floor's layer and lets the ray pass
  // through the crate on layer 5.
  const std::optional<RayHit> ground = world.raycast(origin, down, 100.0f, 1u << 3);
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->body, floor);
  EXPECT_NEAR(ground->distance, 10.0f, 1e-3f);

  EXPECT_FALSE(world.raycast(origin, down, 100.0f, 1u << 7));
  // The ray ends at y = 5, inside the trigger but short of the crate's top at 2, so it must report
  // nothing.
  EXPECT_FALSE(world.raycast(origin, down, 5.0f));  // too short to reach anything
}

TEST_F(PhysicsWorldTest, LayerCollisionMatrixLetsBodiesPassEachOther) {
  addFloor(0.0f, 1);
  BodyDef ghostDef;
  ghostDef.shape = ShapeDef::sphere(0.5f);
  ghostDef.position = {0.0f, 2.0f, 0.0f};
  ghostDef.layer = 2;
  const BodyId ghost = world.createBody(ghostDef);
  // The pair is switched off after both bodies exist, so the setting must reach bodies already in
  // the world. The next line asks with the layers swapped, since the matrix is symmetric.
  world.setLayerCollision(1, 2, false);
  EXPECT_FALSE(world.getLayerCollision(2, 1));
  runSeconds(1.0f);
  // One second of free fall is about 42 units, so a ghost that passes the floor ends far below
  // this limit.
  EXPECT_LT(world.getPosition(ghost).y, -5.0f);
  EXPECT_TRUE(begins.empty());
}

// --- Forces -----------------------------------------------------------------------------------

struct ExplosionCase {
  std::string name;
  glm::vec3 bodyPosition;
  float upwardsModifier;
  glm::vec3 expectedVelocity;  // after one step, mass 2, force 100, radius 10
};

class Explosion : public PhysicsWorldTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, PushesForOneStepWithLinearFalloff) {
  world.setGravity(glm::vec3(0.0f));
  const ExplosionCase& c = GetParam();
  BodyDef def;
  def.shape = ShapeDef::sphere(0.5f);
  def.mass = 2.0f;
  def.position = c.bodyPosition;
  const BodyId body = world.createBody(def);
  world.addExplosionForce(body, 100.0f, glm::vec3(0.0f), 10.0f, c.upwardsModifier);
  run(1);
  const glm::vec3 afterOne = world.getLinearVelocity(body);
  EXPECT_NEAR(glm::length(afterOne - c.expectedVelocity), 0.0f, 1e-4f)
      << afterOne.x << ", " << afterOne.y << ", " << afterOne.z;
  // A second step must add no speed, which shows the force was dropped after the first.
  run(1);
  EXPECT_NEAR(glm::length(world.getLinearVelocity(body) - afterOne), 0.0f, 1e-5f);
}

// Full strength is 100 × 0.02 s / 2 = 1 unit/s.
const float kHalfDiagonal = std::sqrt(0.5f);
// Falloff uses the distance to the body's centre: at 5 of 10 units it is 1 - 5 / 10 = 0.5.
// Measured to the ball's surface, 4.5 away, it would be 0.55. At the very centre there is no
// direction to push in, so the full strength goes upwards.
INSTANTIATE_TEST_SUITE_P(
    Falloff, Explosion,
    ::testing::Values(ExplosionCase{"AtTheCentreLiftsStraightUp", glm::vec3(0.0f), 0.0f, {0.0f, 1.0f, 0.0f}},
                      ExplosionCase{"AtHalfTheRadiusHalfStrength", {5.0f, 0.0f, 0.0f}, 0.0f, {0.5f, 0.0f, 0.0f}},
                      ExplosionCase{"BeyondTheRadiusNothing", {0.0f, 0.0f, 10.5f}, 0.0f, glm::vec3(0.0f)},
                      // The lowered centre tilts the push up 45° but the falloff still uses the true distance.
                      ExplosionCase{"UpwardsModifierTiltsOnlyTheDirection", {5.0f, 0.0f, 0.0f}, 5.0f,
                                    {0.5f * kHalfDiagonal, 0.5f * kHalfDiagonal, 0.0f}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(PhysicsWorldTest, ForcesActForOneStepAndImpulsesAtOnce) {
  world.setGravity(glm::vec3(0.0f));
  const BodyId body = addBall(glm::vec3(0.0f));  // mass 1
  world.addForce(body, {50.0f, 0.0f, 0.0f});
  EXPECT_EQ(world.getLinearVelocity(body), glm::vec3(0.0f));
  // The first step gives 50 * 0.02 / 1 = 1 unit/s. The second is there to show that the force does
  // not act again.
  run(2);
  EXPECT_NEAR(world.getLinearVelocity(body).x, 1.0f, 1e-5f);
  world.addImpulse(body, {0.0f, 0.0f, 3.0f});
  // Read without a step in between: an impulse of 3 on mass 1 changes the velocity at once.
  EXPECT_NEAR(world.getLinearVelocity(body).z, 3.0f, 1e-5f);
}

TEST_F(PhysicsWorldTest, KinematicBodyHoldsStillUntilMadeDynamic) {
  addFloor();
  BodyDef def;
  def.shape = ShapeDef::sphere(0.5f);
  def.mass = 3.0f;
  def.kinematic = true;
  def.position = {0.0f, 4.0f, 0.0f};
  const BodyId body = world.createBody(def);
  runSeconds(0.5f);
  EXPECT_EQ(world.getPosition(body).y, 4.0f);
  world.setKinematic(body, false);
  // The mass given at creation is kept through the kinematic phase and comes back when the body
  // turns dynamic.
  EXPECT_EQ(world.getMass(body), 3.0f);
  // The remaining fall of 3.5 units takes about 0.29 s, which leaves time to settle.
  runSeconds(1.0f);
  EXPECT_NEAR(world.getPosition(body).y, 0.5f, 0.02f);
}

struct SleepCase {
  std::string name;
  float linearThreshold;
  float angularThreshold;
  bool allowSleep;
  bool keepsMoving;
};

class SlowSlide : public PhysicsWorldTest, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SlowSlide, SlowBodyKeepsMovingUnlessItsThresholdsAreHigh) {
  const SleepCase& c = GetParam();
  addFloor();
  BodyDef def;
  def.shape = ShapeDef::sphere(0.5f);
  def.position = {0.0f, 0.5f, 0.0f};
  def.linearVelocity = {0.3f, 0.0f, 0.0f};
  def.friction = 0.0f;  // slides for ever, slower than Bullet's own sleeping threshold
  def.sleepLinearThreshold = c.linearThreshold;
  def.sleepAngularThreshold = c.angularThreshold;
  def.allowSleep = c.allowSleep;
  const BodyId body = world.createBody(def);
  runSeconds(5.0f);
  EXPECT_EQ(world.isSleeping(body), !c.keepsMoving);
  // Falling asleep sets the velocity to zero, so a frozen slider reads 0 while a moving one keeps
  // its full 0.3.
  EXPECT_NEAR(world.getLinearVelocity(body).x, c.keepsMoving ? 0.3f : 0.0f, 1e-3f);
}

// The speed of 0.3 lies under the threshold of 0.8, so only allowSleep keeps the last case moving.
// The first case reads its thresholds from BodyDef and so fails if those defaults are raised
// enough to freeze a slow slide.
INSTANTIATE_TEST_SUITE_P(
    Sleeping, SlowSlide,
    ::testing::Values(SleepCase{"DefaultThresholds", BodyDef{}.sleepLinearThreshold, BodyDef{}.sleepAngularThreshold,
                                true, true},
                      SleepCase{"BulletDefaultsFreezeIt", 0.8f, 1.0f, true, false},
                      SleepCase{"SleepDisallowed", 0.8f, 1.0f, false, true}),
    [](const auto& testCase) { return testCase.param.name; });

// Only touching bodies share an island: a body at rest next to one that never sleeps (its bounding
// box overlapping, its shape apart) falls asleep, and is woken when the other runs into it.
TEST_F(PhysicsWorldTest, BodyBesideAnAwakeOneSleepsUntilItIsHit) {
  addFloor();
  const BodyId resting = addBall({0.0f, 0.5f, 0.0f});
  BodyDef awakeDef;
  awakeDef.shape = ShapeDef::sphere(0.5f);
  awakeDef.position = {0.8f, 0.5f, 0.8f};  // boxes overlap, spheres 0.13 apart
  awakeDef.allowSleep = false;
  const BodyId awake = world.createBody(awakeDef);
  runSeconds(1.5f);
  ASSERT_TRUE(world.isSleeping(resting));
  ASSERT_FALSE(world.isSleeping(awake));

  // The speed towards the sleeper is about 4.2 units/s, so the gap of 0.13 closes within a few
  // hundredths of a second.
  world.setLinearVelocity(awake, {-3.0f, 0.0f, -3.0f});
  runSeconds(0.3f);
  EXPECT_FALSE(world.isSleeping(resting));
  EXPECT_LT(world.getPosition(resting).x, -0.1f);
  EXPECT_EQ(countPair(begins, resting, awake), 1);
}

// A sleeping world is not stepped, so each way of disturbing a sleeper must wake it by itself.
struct Disturbance {
  std::string name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*apply)(PhysicsWorld&, BodyId);
};

class DisturbedSleeper : public PhysicsWorldTest, public ::testing::WithParamInterface<Disturbance> {};

TEST_P(DisturbedSleeper, MovesInTheNextStep) {
  addFloor();
  const BodyId ball = addBall({0.0f, 0.5f, 0.0f});
  world.putToSleep(ball);
  // The hash is taken after the ball is put to sleep. Staying equal over five steps shows that a
  // sleeping world's state does not change at all.
  const std::uint64_t asleep = world.stateHash();
  run(5);
  ASSERT_EQ(world.stateHash(), asleep);

  GetParam().apply(world, ball);
  run(1);
  // On a ball of mass 1 the force, 200 * 0.02, and the impulse both amount to 4 units/s, like the
  // velocity case. That is up to 0.08 units in a step, well over the limit; the teleport moves it
  // by 2.5.
  EXPECT_GT(glm::length(world.getPosition(ball) - glm::vec3(0.0f, 0.5f, 0.0f)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Sleeping, DisturbedSleeper,
    ::testing::Values(
        Disturbance{"Force", [](PhysicsWorld& w, BodyId b) { w.addForce(b, {200.0f, 0.0f, 0.0f}); }},
        Disturbance{"Impulse", [](PhysicsWorld& w, BodyId b) { w.addImpulse(b, {4.0f, 0.0f, 0.0f}); }},
        Disturbance{"Velocity", [](PhysicsWorld& w, BodyId b) { w.setLinearVelocity(b, {4.0f, 0.0f, 0.0f}); }},
        Disturbance{"Teleport", [](PhysicsWorld& w, BodyId b) { w.setPose(b, {0.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0)); }}),
    [](const auto& testCase) { return testCase.param.name; });

// Rolling friction of the floor stops a ball rolling or spinning on the spot on it, so it sleeps;
// without it the ball rolls on.
struct RollCase {
  std::string name;
  float floorRollingFriction;
  glm::vec3 velocity;
  // For the rolling cases the spin matches the speed: 2 units/s over a radius of 0.5 is 4 rad/s,
  // negative about z for motion along +x. The ball thus starts without slipping.
  glm::vec3 spin;
  bool stops;
};

class RollingFriction : public PhysicsWorldTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollingFriction, FloorStopsARollingOrSpinningBall) {
  const RollCase& c = GetParam();
  BodyDef floor;
  floor.shape = ShapeDef::box({20.0f, 0.5f, 20.0f});
  floor.mass = 0.0f;
  floor.position = {0.0f, -0.5f, 0.0f};
  floor.rollingFriction = c.floorRollingFriction;
  world.createBody(floor);
  BodyDef ballDef;
  ballDef.shape = ShapeDef::sphere(0.5f);
  ballDef.position = {0.0f, 0.5f, 0.0f};
  ballDef.linearVelocity = c.velocity;
  ballDef.angularVelocity = c.spin;
  // With damping off, a ball that stops can only have been stopped by the floor.
  ballDef.angularDamping = 0.0f;
  const BodyId ball = world.createBody(ballDef);
  runSeconds(3.0f);
  EXPECT_EQ(world.isSleeping(ball), c.stops);
  if (!c.stops) {
    EXPECT_GT(glm::length(world.getAngularVelocity(ball)), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Floors, RollingFriction,
    ::testing::Values(RollCase{"SmoothFloorLetsItRoll", 0.0f, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, false},
                      RollCase{"RollingStops", 1.0f, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, true},
                      RollCase{"SmoothFloorLetsItSpin", 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, false},
                      RollCase{"SpinningStops", 1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, true}),
    [](const auto& testCase) { return testCase.param.name; });

// --- The pin ----------------------------------------------------------------------------------

class PinTest : public PhysicsWorldTest {
 protected:
  BodyId addPin(glm::quat rotation) {
    BodyDef def;
    def.shape = test::pinShape();
    def.mass = 1.5f;
    def.rotation = rotation;
    // Lift it so its lowest base corner sits on the floor.
    const glm::vec3 baseRim = rotation * glm::vec3(0.0f, -test::kPinCentreOfMassHeight, 1.015f / test::kInchesPerUnit);
    // The body's origin is its centre of mass, so an upright pin starts at kPinCentreOfMassHeight
    // + 0.002, just clear of the floor.
    def.position = {0.0f, -baseRim.y + 0.002f, 0.0f};
    return world.createBody(def);
  }
};

TEST_F(PinTest, UprightPinStandsStillForTenSeconds) {
  addFloor();
  const BodyId pin = addPin(glm::quat(1, 0, 0, 0));
  const glm::vec3 start = world.getPosition(pin);
  float worstTilt = 0.0f;
  for (int i = 0; i < 500; ++i) {
    run(1);
    // Taking the worst tilt over all 500 steps catches a pin that rocks and comes back upright,
    // which a single check at the end would miss.
    worstTilt = std::max(worstTilt, tiltDegrees(world.getRotation(pin)));
  }
  EXPECT_LT(worstTilt, 0.5f);
  // Settling alone uses up most of this: the pin starts 0.002 above the floor and rests on its
  // 0.01 margin, a move of about 0.008.
  EXPECT_LT(glm::length(world.getPosition(pin) - start), 0.01f);
}

TEST_F(PinTest, WobblingPinSettlesUprightInsteadOfSleepingTilted) {
  addFloor();
  // A rocking pin is nearly still at the top of each swing. If it fell asleep there it would keep
  // its lean, which the tilt check below would show.
  const BodyId pin = addPin(glm::angleAxis(glm::radians(5.0f), glm::vec3(1, 0, 0)));
  runSeconds(10.0f);
  EXPECT_LT(tiltDegrees(world.getRotation(pin)), 0.5f);
}

// A pin on a hull-against-box contact: standing or lying, it comes to rest where its shape says.
struct RestCase {
  const char* name;
  float startTiltDegrees;
  float restTiltDegrees;
  float restHeight;  // of the centre of mass
};

// Derives from PinTest to get addPin as well as the world and its event lists.
class PinAtRest : public PinTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PinAtRest, SettlesOnTheFloorAtItsShapesHeight) {
  addFloor();
  const BodyId pin = addPin(glm::angleAxis(glm::radians(GetParam().startTiltDegrees), glm::vec3(0, 0, 1)));
  runSeconds(3.0f);
  EXPECT_NEAR(world.getPosition(pin).y, GetParam().restHeight, 0.01f);
  EXPECT_LT(glm::length(world.getLinearVelocity(pin)), 0.05f);
  EXPECT_NEAR(tiltDegrees(world.getRotation(pin)), GetParam().restTiltDegrees, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, PinAtRest,
    // Standing, it is held up by its 0.01 margin.
    ::testing::Values(RestCase{"Standing", 0.0f, 0.0f, test::kPinCentreOfMassHeight + 0.01f},
                      // Laid down, it rolls onto the belly and the head, the head lower by 7 degrees,
                      // on a flat of its twelve-sided belly (0.966 of its radius).
                      RestCase{"Lying", 90.0f, 97.3f, 0.48f}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(PinTest, PinInertiaComesFromItsShapeNotItsBoundingBox) {
  // No floor and no steps are needed, as the inertia is read straight after creation.
  const BodyId pin = addPin(glm::quat(1, 0, 0, 0));
  const glm::vec3 inertia = world.getLocalInertia(pin);
  // Bullet's own answer: the box around the pin, about the box's centre.
  const float mass = 1.5f;
  const float width = 2.0f * test::kPinBellyRadius;
  const float boxAboutY = mass / 12.0f * (width * width + width * width);
  // With width twice the belly radius r, the box gives 2/3 * m * r * r, and a solid cylinder of
  // that radius 1/2 * m * r * r, or 0.75 of it. A pin narrows away from its belly, so it must come
  // in below even that.
  EXPECT_LT(inertia.y, 0.7f * boxAboutY);
  EXPECT_NEAR(inertia.x, inertia.z, 0.02f * inertia.x);  // turned about y, so x and z agree
  EXPECT_GT(inertia.x, 3.0f * inertia.y);                 // tall and thin
}

// A pin stood and sent to sleep, as a fresh rack is: it costs nothing and stays inside the box
// around its head until a ball knocks it over, and then it leaves it.
TEST_F(PinTest, SleepingPinStaysInItsTriggerUntilTheBallKnocksItOut) {
  addFloor();
  BodyDef triggerDef;
  triggerDef.shape = ShapeDef::box({1.0f, 0.65f, 1.0f});
  triggerDef.mass = 0.0f;
  triggerDef.trigger = true;
  triggerDef.position = {0.0f, 2.95f, 0.0f};
  const BodyId trigger = world.createBody(triggerDef);
  const BodyId pin = addPin(glm::quat(1, 0, 0, 0));
  // Put to sleep before the first step, so the enter event expected below has to come from a body
  // that was never simulated.
  world.putToSleep(pin);
  runSeconds(2.0f);
  EXPECT_TRUE(world.isSleeping(pin));
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].event.trigger, trigger);
  EXPECT_TRUE(exits.empty());

  BodyDef ballDef;
  ballDef.shape = ShapeDef::sphere(0.92f);
  ballDef.mass = 1.55f;
  ballDef.allowSleep = false;
  // The centre is 0.93 up with a radius of 0.92, so the ball's top is at 1.85 and passes under the
  // trigger, which starts at 2.3. The single exit is then the pin's. The sideways offset of 0.3
  // makes the hit slightly off centre.
  ballDef.position = {0.3f, 0.93f, -6.0f};
  ballDef.linearVelocity = {0.0f, 0.0f, 20.0f};
  world.createBody(ballDef);
  runSeconds(2.0f);
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0].event.other, pin);
  EXPECT_GT(tiltDegrees(world.getRotation(pin)), 45.0f);
}

// --- Determinism ------------------------------------------------------------------------------

struct Rack {
  BodyId ball;
  std::vector<BodyId> pins;
};

// Bodies must be created in the same order and with the same values in each world, or the states
// could not be compared bit for bit.
Rack buildRack(PhysicsWorld& world) {
  BodyDef lane;
  lane.shape = ShapeDef::box({4.5f, 0.5f, 50.0f});
  lane.mass = 0.0f;
  lane.position = {0.0f, -0.5f, 45.0f};
  lane.friction = 0.2f;
  world.createBody(lane);
  Rack rack;
  // Row r holds r + 1 pins centred on x = 0, ten in all. The last row stands at x = -3.9, -1.3,
  // 1.3 and 3.9, inside the lane's half width of 4.5.
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; i <= row; ++i) {
      BodyDef pin;
      pin.shape = test::pinShape();
      pin.mass = 1.5f;
      pin.restitution = 0.7f;
      pin.position = {(static_cast<float>(i) - 0.5f * static_cast<float>(row)) * 2.6f,
                      test::kPinCentreOfMassHeight + 0.001f, 80.0f + 2.25f * static_cast<float>(row)};
      rack.pins.push_back(world.createBody(pin));
    }
  }
  BodyDef ball;
  ball.shape = ShapeDef::sphere(0.92f);
  ball.mass = 7.0f;
  ball.restitution = 0.7f;
  ball.continuousCollision = true;
  ball.allowSleep = false;
  ball.position = {0.0f, 0.93f, 0.0f};
  rack.ball = world.createBody(ball);
  return rack;
}

// Draws exactly two numbers per call, position first, so equally seeded generators stay in step as
// long as each world gets the same number of throws. The nudge is added outside the draws and does
// not disturb them.
void throwBall(PhysicsWorld& world, const Rack& rack, std::mt19937& random, float nudge) {
  std::uniform_real_distribution<float> across(-1.5f, 1.5f);
  std::uniform_real_distribution<float> speed(40.0f, 70.0f);
  const float x = across(random);
  world.setPose(rack.ball, {x, 0.93f, 0.0f}, glm::quat(1, 0, 0, 0));
  // The small sideways part sends the ball back towards the middle: from x = 1.5 it drifts at
  // -0.03 units/s.
  world.setLinearVelocity(rack.ball, {-0.02f * x + nudge, 0.0f, speed(random)});
  // Clears the spin left over from the previous throw.
  world.setAngularVelocity(rack.ball, glm::vec3(0.0f));
}

TEST(PhysicsDeterminism, SameThrowsGiveBitIdenticalStatesAfter500Steps) {
  PhysicsWorld first;
  PhysicsWorld second;
  PhysicsWorld nudged;
  PhysicsWorld* worlds[] = {&first, &second, &nudged};
  std::vector<Rack> racks;
  std::vector<std::mt19937> randoms;
  for (PhysicsWorld* world : worlds) {
    racks.push_back(buildRack(*world));
    // The same seed for each world makes the throws identical apart from the nudge.
    randoms.emplace_back(20240611u);
  }
  for (int step = 0; step < 500; ++step) {
    // Stepped in turn, so any state shared between worlds would show.
    for (std::size_t w = 0; w < 3; ++w) {
      // Throws come at steps 0, 170 and 340, 3.4 s apart, while even the slowest ball needs about
      // 2 s to the pins. Pins are not set up again in between. Only the third world's first throw
      // is nudged, by 0.001 units/s.
      if (step % 170 == 0) throwBall(*worlds[w], racks[w], randoms[w], w == 2 && step == 0 ? 1e-3f : 0.0f);
      worlds[w]->step(kStep);
    }
  }
  EXPECT_EQ(first.stateHash(), second.stateHash());
  // Guards the check above: a hash that missed small differences would also make the first two
  // worlds look equal.
  EXPECT_NE(first.stateHash(), nudged.stateHash());
  // The throws did reach the pins.
  const auto fallen = std::count_if(racks[0].pins.begin(), racks[0].pins.end(), [&](BodyId pin) {
    // An upright pin gives 1 here; below 0.7 it leans by more than about 45 degrees.
    return (first.getRotation(pin) * glm::vec3(0, 1, 0)).y < 0.7f;
  });
  EXPECT_GT(fallen, 3);
}

// --- Handles and bad input ----------------------------------------------------------------------

TEST_F(PhysicsWorldTest, DestroyedHandleStaysDeadAfterItsSlotIsReused) {
  QuietLog quiet;
  const BodyId first = addBall(glm::vec3(0.0f));
  world.destroyBody(first);
  const BodyId second = addBall(glm::vec3(0.0f));
  // The new body takes over the freed index, so a handle needs more than its index to tell the two
  // apart.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(world.isValid(first));
  EXPECT_TRUE(world.isValid(second));
  EXPECT_FALSE(world.isValid(BodyId{}));

  // Capturing starts only now, so the line looked for comes from the call on the dead handle.
  log::Capture capture;
  world.setLinearVelocity(first, {1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(capture.contains("does not exist"));
  // The write through the old handle must not reach the body now using its slot.
  EXPECT_EQ(world.getLinearVelocity(second), glm::vec3(0.0f));
  EXPECT_EQ(world.bodyCount(), 1u);
}

struct BadBodyCase {
  std::string name;
  BodyDef def;
  // A part of the expected log line, enough to tell which check refused the body.
  std::string logged;
};

BodyDef withShape(ShapeDef shape) {
  BodyDef def;
  def.shape = std::move(shape);
  return def;
}

std::vector<BadBodyCase> badBodyCases() {
  BodyDef negativeMass;
  negativeMass.mass = -1.0f;
  BodyDef badLayer;
  // Layers are bits in a 32-bit mask, so 31 is the highest.
  badLayer.layer = 32;
  BodyDef nanPosition;
  nanPosition.position.x = std::nanf("");
  BodyDef meshTrigger = withShape(ShapeDef::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
  // A mesh with mass would draw its own message about being static, so zero mass leaves the
  // trigger setting as the only thing to refuse.
  meshTrigger.mass = 0.0f;
  meshTrigger.trigger = true;
  // Each entry is meant to break one rule only. The flat hull has four points and so gets past the
  // point count, and the mesh index 3 is the first one beyond vertices 0 to 2.
  return {
      {"TooFewHullPoints", withShape(ShapeDef::convexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})), "at least 4 points"},
      {"FlatHull", withShape(ShapeDef::convexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})), "flat"},
      {"ZeroRadius", withShape(ShapeDef::sphere(0.0f)), "size"},
      {"MeshInsideCompound",
       withShape(ShapeDef::compound({{ShapeDef::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2})}})),
       "compound child 0"},
      {"MeshIndexOutOfRange", withShape(ShapeDef::triangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3})),
       "past its 3 vertices"},
      {"NegativeMass", negativeMass, "negative"},
      {"LayerOutOfRange", badLayer, "layer 32"},
      {"PositionNotANumber", nanPosition, "finite"},
      {"TriangleMeshTrigger", meshTrigger, "needs a volume"},
  };
}

class BadBody : public ::testing::TestWithParam<BadBodyCase> {};

TEST_P(BadBody, IsRefusedWithOneLogLine) {
  QuietLog quiet;
  PhysicsWorld world;
  log::Capture capture;
  const BodyId body = world.createBody(GetParam().def);
  EXPECT_FALSE(world.isValid(body));
  EXPECT_EQ(world.bodyCount(), 0u);
  // Exactly one line, so a refusal neither passes in silence nor is reported twice. It also makes
  // the lines()[0] below valid.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains(GetParam().logged)) << capture.lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Definitions, BadBody, ::testing::ValuesIn(badBodyCases()),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(PhysicsWorldTest, SmallBoxRestsOnTheFaceOfALargeHull) {
  // A slab as a hull, so it is the box's corners that meet the hull's face.
  const BodyId slab = world.createBody([] {
    BodyDef def = withShape(ShapeDef::convexHull(
        {{-3, -1, -3}, {3, -1, -3}, {-3, -1, 3}, {3, -1, 3}, {-3, 0, -3}, {3, 0, -3}, {-3, 0, 3}, {3, 0, 3}}));
    def.mass = 0.0f;
    return def;
  }());
  ASSERT_TRUE(world.isValid(slab));
  BodyDef crate = withShape(ShapeDef::box({0.3f, 0.3f, 0.3f}));
  // The crate starts 0.7 above the slab's top face at y = 0 and lands off centre, away from the
  // hull's edges.
  crate.position = {0.5f, 1.0f, 0.0f};
  const BodyId box = world.createBody(crate);
  runSeconds(2.0f);
  EXPECT_NEAR(world.getPosition(box).y, 0.3f + 0.01f, 0.02f) << "on the face, by the hull's margin";
  EXPECT_LT(tiltDegrees(world.getRotation(box)), 1.0f);
  // A single begin shows that the contact holds while the corners settle, without parting and
  // touching again.
  EXPECT_EQ(countPair(begins, slab, box), 1);
}

TEST_F(PhysicsWorldTest, MovingTriangleMeshIsMadeStatic) {
  QuietLog quiet;
  log::Capture capture;
  // The index order 0, 2, 1 turns the face upwards: (5, 0, 10) x (10, 0, 0) = (0, 100, 0).
  BodyDef def = withShape(ShapeDef::triangleMesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 2, 1}));
  def.mass = 4.0f;
  const BodyId mesh = world.createBody(def);
  // Unlike the definitions refused above, this one is accepted, with a log line and the mass
  // disregarded.
  ASSERT_TRUE(world.isValid(mesh));
  EXPECT_TRUE(capture.contains("only be static"));
  const BodyId ball = addBall({0.0f, 2.0f, 0.0f});
  runSeconds(1.0f);
  // Had the mass of 4 been kept, the mesh would have fallen during this second.
  EXPECT_EQ(world.getPosition(mesh), glm::vec3(0.0f));
  EXPECT_NEAR(world.getPosition(ball).y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace pinrova
