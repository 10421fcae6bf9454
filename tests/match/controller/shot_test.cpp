// Shot resolution on the fixture lane: pins counted by their fall volumes, the ball's first pin
// contact, the end and gutter triggers, resetBall and the turn order.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "match/controller/controller_fixture.hpp"
#include "match/fall_trigger.hpp"
#include "match/term_script.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova::test {
namespace {

// A prefix covers numbered variants: "Sounds/crash" counts crash1, crash2 and crash3 together.
int countStartingWith(const std::vector<std::string>& clips, std::string_view prefix) {
  return static_cast<int>(std::count_if(clips.begin(), clips.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
}

// Takes the maximum over the rack, so one moving pin is enough to show a scatter and a low result
// means that all ten are still.
float fastestPin(ControllerFixture& f) {
  float fastest = 0.0f;
  for (RigidBody* pin : f.ms().pinsRigidbodyArray) fastest = std::max(fastest, glm::length(pin->velocity()));
  return fastest;
}

// A throw straight down the middle that the tests then steer by hand.
void throwStraight(ControllerFixture& f) {
  f.swipe({540, 100}, {540, 800}, 4);
  // A fatal assertion needs a function returning void and leaves this helper alone; the calling
  // test still goes on.
  ASSERT_TRUE(f.ms().shotStarted);
}

TEST(FallTrigger, APinLeavingItsVolumeIsCountedOncePerRack) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  Transform& pin = f.object("pin3").transform();
  const glm::vec3 spot = pin.position();

  // Moving the pin by hand is enough to leave the volume; the two frames let the physics step
  // notice the exit and report it.
  pin.setPosition({spot.x, spot.y, 120.0f});  // knocked away
  f.frames(2);
  EXPECT_EQ(m.totalFallenPins, 1);
  EXPECT_EQ(m.fallenArray[3], 1);
  EXPECT_FALSE(f.object("PinsDisplay/Front3").activeSelf());

  pin.setPosition(spot);  // back in its volume, out again: the same fall
  f.frames(2);
  pin.setPosition({spot.x, spot.y, 120.0f});
  f.frames(2);
  // The fallenArray entry set by the first exit makes the second one a repeat. It is cleared with
  // the rack, not by putting a single pin back.
  EXPECT_EQ(m.totalFallenPins, 1);
}

TEST(FallTrigger, IgnoresWhatIsNotANumberedPin) {
  ControllerFixture f;
  f.beginMatch(1);
  fallTrigger& volume = *f.object("pinFall0").getComponent<fallTrigger>();
  // The handler is called directly, so the tag and name checks are tested without depending on
  // contacts.
  volume.onTriggerExit(*f.object("ball").getComponent<Collider>());  // not tagged "pinTag"
  GameObject& pin = f.object("pin0");
  // The tag is still right, so this pin gets as far as the number check, where it is logged and
  // left uncounted.
  pin.setName("pinX");
  volume.onTriggerExit(*pin.getComponent<Collider>());
  EXPECT_EQ(f.ms().totalFallenPins, 0);
  EXPECT_TRUE(f.logs.contains("'pinX' has no number"));
}

TEST(FallTrigger, StandingTheRackDoesNotCountAPinThatLayInAnotherPinsVolume) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  // Pin 0 is knocked away and pin 1 ends up where pin 0 stood, inside pin 0's volume.
  f.object("pin0").transform().setPosition({0.0f, 1.625f, 120.0f});
  f.frames(2);
  // Pin 1 leaves its own volume here, which is the second fall; it now rests in the volume of pin
  // 0.
  f.object("pin1").transform().setPosition(m.pinPosArray[0]);
  f.frames(2);
  ASSERT_EQ(m.totalFallenPins, 2);
  // Standing the rack clears the fall marks and then pin 1 leaves a volume once more. Without the
  // short time after a reset in which exits are ignored, the new rack would begin with one pin
  // down.
  m.resetPins();  // pin 1 jumps out of pin 0's volume back to its own spot
  f.frames(3);
  EXPECT_EQ(m.totalFallenPins, 0);
}

struct CheersCase {
  const char* name;
  int curShot;
  bool cheersOn;
  int strikeCheers, spareCheers;
};

class TenthPinCheers : public ::testing::TestWithParam<CheersCase> {};

TEST_P(TenthPinCheers, PlayOnceForTheRightBall) {
  const CheersCase& c = GetParam();
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.curShot = c.curShot;
  // Set after the fixture is built, because the controller loads this static from the preferences
  // at startup.
  mainScript::soundCheersEnabled = c.cheersOn;
  for (int i = 0; i < 9; ++i) m.fallTriggerOnExit(i);
  // "Sounds/s" matches both strike and spare cheers but no crash sound, so it shows that nine pins
  // bring no cheer of either kind.
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/s"), 0);
  m.fallTriggerOnExit(9);
  // The repeated exit of the same pin must not play a second cheer.
  m.fallTriggerOnExit(9);
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/strikeCheer"), c.strikeCheers);
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/spareCheer"), c.spareCheers);
}

INSTANTIATE_TEST_SUITE_P(Shot, TenthPinCheers,
                         ::testing::Values(CheersCase{"first_ball", 0, true, 1, 0}, CheersCase{"second_ball", 1, true, 0, 1},
                                           CheersCase{"cheers_off", 0, false, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// One first contact: where the ball is across the lane, how many pins are already down and which
// ball of the frame it is, followed by whether the rack scatters and which sounds are expected.
struct ImpactCase {
  const char* name;
  float ballX;
  int pinsDown;
  int curShot;
  bool scatter;
  int crashSounds;
  int onePinSounds;
};

class FirstPinContact : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(FirstPinContact, PlaysTheImpactAndScattersOnlyAPocketHitAtAFullRack) {
  const ImpactCase& c = GetParam();
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.curShot = c.curShot;
  // Pins are taken from the back, 9 downwards, so the head pin touched below is still standing
  // even with seven down.
  for (int i = 0; i < c.pinsDown; ++i) m.fallTriggerOnExit(9 - i);
  // Just short of the head pin, where the ball's position is exactly the case's x.
  m.thisTransform->setPosition({c.ballX, 0.92f, kHeadPinZ - 2.2f});

  GameObject& pin = f.object("pin0");
  // The contact is made up by hand. The ball's front is at z = 83.72 and the pin's face at 84.55,
  // so they do not touch, and any pin speed measured comes from the controller's own push.
  const Collision touch{&pin, pin.getComponent<Collider>(), pin.getComponent<RigidBody>()};
  m.onCollisionEnter(touch);
  m.onCollisionEnter(touch);  // only the first contact of a shot counts
  EXPECT_TRUE(m.hitStarted);
  float fastest = 0.0f;  // friction stops a pushed pin within a few steps
  for (int frame = 0; frame < 5; ++frame) {
    f.frames(1);
    fastest = std::max(fastest, fastestPin(f));
  }
  if (c.scatter) {
    // The two limits are far apart, 0.3 against 0.05, so small settling movements of the rack
    // cannot be taken for a scatter.
    EXPECT_GT(fastest, 0.3f);
  } else {
    EXPECT_LT(fastest, 0.05f);
  }
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/crash"), c.crashSounds);
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/onePin"), c.onePinSounds);
}

// The pocket is the open range between 0.4 and 1.5 on either side: 0.41 and 1.49 scatter, 0.4 and
// 1.5 do not. All ten pins must be standing, though a second ball after a zero still qualifies. A
// first ball plays two crash sounds and a second ball one, until seven pins are down and the
// single-pin sound takes over.
INSTANTIATE_TEST_SUITE_P(
    Shot, FirstPinContact,
    ::testing::Values(ImpactCase{"pocket_edge_inside", 0.4f, 0, 0, false, 2, 0},
                      ImpactCase{"just_inside", 0.41f, 0, 0, true, 2, 0},
                      ImpactCase{"left_pocket", -1.0f, 0, 0, true, 2, 0},
                      ImpactCase{"just_inside_outer_edge", 1.49f, 0, 0, true, 2, 0},
                      ImpactCase{"pocket_edge_outside", 1.5f, 0, 0, false, 2, 0},
                      ImpactCase{"second_ball_after_a_zero", 1.0f, 0, 1, true, 1, 0},
                      ImpactCase{"a_pin_already_down", 1.0f, 1, 0, false, 2, 0},
                      ImpactCase{"six_down", 1.0f, 6, 1, false, 1, 0},
                      ImpactCase{"seven_down", 1.0f, 7, 1, false, 0, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Shot, ARealThrowIsResolvedThreeAndAHalfSecondsAfterTheEndTrigger) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  throwStraight(f);
  int frames = 0;
  while (!m.ballReachedEnd && frames++ < 600) f.frames(1);
  ASSERT_TRUE(m.ballReachedEnd);
  EXPECT_TRUE(m.hitStarted);
  EXPECT_FLOAT_EQ(m.curTurnAnimTarget, 1.0f);

  // 3.4 seconds is just before the delay of 3.5 runs out, and the 0.2 below carries the clock past
  // it.
  f.seconds(3.4);
  EXPECT_TRUE(m.shotStarted);
  // Copied now because resolving the ball may stand a new rack and clear both the count and the
  // array.
  const int fallen = m.totalFallenPins;
  const auto fallenArray = m.fallenArray;
  f.seconds(0.2);
  EXPECT_FALSE(m.shotStarted);
  EXPECT_FALSE(m.ballReachedEnd);
  EXPECT_FALSE(m.hitStarted);
  EXPECT_EQ(m.eachShotScoreArray[0][0], fallen);
  EXPECT_TRUE(f.logs.contains("count1", log::Level::Info));
  EXPECT_FALSE(m.ballRollingAudioSource->isPlaying());
  EXPECT_NEAR(glm::distance(m.thisTransform->position(), m.ballStartPos), 0.0f, 0.05f);
  // The test does not fix how many pins the physics knocks down, so it accepts either outcome. A
  // strike ends the frame and brings back shot 0; anything less leaves shot 1 with the fallen pins
  // hidden.
  if (fallen == 10) {
    EXPECT_EQ(m.curShot, 0);
    EXPECT_EQ(mainScript::totalStrikesVal, 1);
  } else {
    EXPECT_EQ(m.curShot, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.object("pin" + std::to_string(i)).activeSelf(), fallenArray[i] == 0) << i;
  }
}

TEST(Shot, TheGutterFlagLastsUntilTheNextThrow) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  throwStraight(f);
  // Puts the ball inside the right gutter volume, which spans x 5.5 to 7.5, instead of aiming a
  // throw there.
  m.thisTransform->setPosition({kGutterX, 0.0f, 40.0f});
  f.frames(2);
  EXPECT_TRUE(m.enteredGutterballTrigger);
  EXPECT_TRUE(f.object("ballShadow/ballShadowGutter").activeSelf());

  for (int i = 0; i < 3; ++i) m.fallTriggerOnExit(i);
  m.thisTransform->setPosition({0.0f, 0.92f, kEndTriggerZ});
  f.frames(2);
  ASSERT_TRUE(m.ballReachedEnd);
  f.seconds(0.75);
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/gutter1"), 1);
  // Together with the 0.75 above this makes 3.75 seconds since the end trigger, past the 3.5 after
  // which the ball is resolved.
  f.seconds(3.0);
  ASSERT_FALSE(m.shotStarted);
  EXPECT_EQ(termScript::termToShow, 4);
  EXPECT_TRUE(f.object("Canvas/InGame/TermDisplay").activeSelf());
  EXPECT_FALSE(f.object("ballShadow/ballShadowGutter").activeSelf());
  EXPECT_TRUE(m.enteredGutterballTrigger);  // still this ball's until the next throw
  EXPECT_EQ(m.curShot, 1);

  throwStraight(f);
  EXPECT_FALSE(m.enteredGutterballTrigger);
}

TEST(Shot, TwoPlayersTakeTurnsAndEachThrowsAllOfTheirTenthFrame) {
  ControllerFixture f;
  f.beginMatch(2);
  mainScript& m = f.ms();
  std::vector<std::tuple<int, int, int>> seen, expected;
  // Notes whose ball it is before bowling, since resolving the ball moves turn, frame and shot on.
  auto bowl = [&](int pins) {
    seen.emplace_back(m.currentTurn, m.curFrame, m.curShot);
    f.bowl(pins);
  };
  for (int frame = 0; frame < 9; ++frame) {
    // Player 0 strikes and is done after one ball; player 1 takes 3 and then 4, so a round is
    // three balls.
    expected.insert(expected.end(), {{0, frame, 0}, {1, frame, 0}, {1, frame, 1}});
    bowl(10);
    bowl(3);
    if (frame == 0) {  // the three pins that fell are off the lane for the second ball
      EXPECT_FALSE(f.object("pin0").activeSelf());
      EXPECT_FALSE(f.object("PinsDisplay/Front2").activeSelf());
      EXPECT_TRUE(f.object("pin3").activeSelf());
    }
    bowl(4);
    if (frame == 0) {
      EXPECT_TRUE(f.object("pin0").activeSelf());
      EXPECT_TRUE(f.object("PinsDisplay/Front0").activeSelf());
      EXPECT_EQ(f.object("pin0").transform().position(), m.pinPosArray[0]);
    }
  }
  // In the tenth frame each player finishes before the turn passes. The shot goes back to 0
  // whenever a fresh rack is stood: after each strike, and after the 7 and 3 of player 1, whose
  // bonus ball is therefore shot 0 again.
  expected.insert(expected.end(), {{0, 9, 0}, {0, 9, 0}, {0, 9, 0}, {1, 9, 0}, {1, 9, 1}, {1, 9, 0}});
  for (int pins : {10, 10, 10, 7, 3, 5}) bowl(pins);

  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(m.bGameComplete);
  EXPECT_EQ(m.runningTotalScoreArray[0][9], 300);
  // Nine open frames of 3 + 4 give 63, and the tenth adds 7 + 3 + 5 = 15, for 78.
  EXPECT_EQ(m.runningTotalScoreArray[1][9], 9 * 7 + 15);
  // Nine rounds of three balls and six in the tenth make 33, one count for each resolved ball.
  EXPECT_TRUE(f.logs.contains("count33", log::Level::Info));  // no ad manager yet: the counter just counts
  EXPECT_EQ(mainScript::totalStrikesVal, 0);  // only one-player matches count
}

TEST(Shot, OnePlayerStrikesAndSparesAreCountedAndStored) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  f.bowl(10);
  f.bowl(7);
  f.bowl(3);
  f.bowl(9);
  f.bowl(0);
  EXPECT_EQ(mainScript::totalStrikesVal, 1);
  EXPECT_EQ(mainScript::totalSparesVal, 1);
  EXPECT_EQ(f.engine().prefs().getInt("totalStrikesVal"), 1);
  EXPECT_EQ(f.engine().prefs().getInt("totalSparesVal"), 1);
  // The strike earns 10 + 7 + 3 = 20, the spare 10 + 9 = 19 for 39, and the open frame 9 for 48.
  EXPECT_EQ(m.runningTotalScoreArray[0][0], 20);
  EXPECT_EQ(m.runningTotalScoreArray[0][1], 39);
  EXPECT_EQ(m.runningTotalScoreArray[0][2], 48);
}

struct AllStrikesCase {
  const char* name;
  const char* setting;  // null: the shipped value
  const char* playerOne;
  bool allStrikes;
};

class AllStrikesName : public ::testing::TestWithParam<AllStrikesCase> {};

TEST_P(AllStrikesName, ComesFromTheSettingAndMatchesTheWholeName) {
  const AllStrikesCase& c = GetParam();
  ControllerFixture f;
  // A null setting leaves the shipped value alone, while an empty string is applied and turns the
  // feature off, so an empty player name must not match it. The doubled braces are fmt's escape
  // for a literal brace.
  if (c.setting) f.engine().settings().apply(fmt::format(R"({{"allStrikesName": "{}"}})", c.setting), "test");
  f.beginMatch(1);
  mainScript::playerNames[0] = c.playerOne;
  mainScript::soundCheersEnabled = true;
  f.bowl(2);
  EXPECT_EQ(f.ms().eachShotScoreString[0][0], c.allStrikes ? "X" : "2");
  // The cheer belongs to the tenth pin's fall, not to the score, so a ball scored as a strike this
  // way stays quiet.
  EXPECT_EQ(countStartingWith(f.playedClips(), "Sounds/strikeCheer"), 0);  // ten pins did not really fall
}

INSTANTIATE_TEST_SUITE_P(Shot, AllStrikesName,
                         ::testing::Values(AllStrikesCase{"shipped_name", nullptr, "Tulqo", true},
                                           AllStrikesCase{"case_matters", nullptr, "tulqo", false},
                                           AllStrikesCase{"whole_name_only", nullptr, "Tulqo ", false},
                                           AllStrikesCase{"renamed", "Zed", "Zed", true},
                                           AllStrikesCase{"old_name_after_renaming", "Zed", "Tulqo", false},
                                           AllStrikesCase{"empty_setting_is_off", "", "", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Shot, TheAllStrikesNameGivesEveryPlayerAPerfectGame) {
  ControllerFixture f;
  f.beginMatch(2);
  mainScript::playerNames[0] = "Tulqo";
  // A perfect game is 12 balls, so two players need 24, which is also the loop's limit. No pin is
  // reported down, and just one of the two names matches, yet both must reach 300.
  for (int ball = 0; ball < 24 && !f.ms().bGameComplete; ++ball) f.bowl(0);
  EXPECT_TRUE(f.ms().bGameComplete);
  EXPECT_EQ(f.ms().runningTotalScoreArray[0][9], 300);
  EXPECT_EQ(f.ms().runningTotalScoreArray[1][9], 300);
}

TEST(StuckBall, ABallThatStopsShortIsResolvedAfterTwoSecondsOfGameTime) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  // A swipe lasting over a second: the ball gets no forward speed.
  f.engine().input().pushPointerDown({540, 100});
  // 62 frames is about 1.03 seconds of holding before the pointer moves.
  f.frames(62);
  f.engine().input().pushPointerMove({540, 760});
  f.frames(1);
  ASSERT_TRUE(m.shotStarted);
  EXPECT_FLOAT_EQ(m.thisRigidbody->velocity().z, 0.0f);
  f.engine().input().pushPointerUp({540, 760});

  // 300 frames would be five seconds, well over the limit, so a count that ran on real time would
  // end the shot here.
  f.engine().time().setTimeScale(0.0);  // paused: no game time, no count
  f.frames(300);
  EXPECT_FALSE(m.ballReachedEnd);
  f.engine().time().setTimeScale(1.0);

  f.seconds(1.0);
  // The fall is added to the score while the stuck count keeps running.
  m.fallTriggerOnExit(4);  // a pin that falls meanwhile still counts
  int frames = 0;
  while (!m.ballReachedEnd && frames < 300) {
    f.frames(1);
    ++frames;
  }
  ASSERT_TRUE(m.ballReachedEnd);
  // One second has passed before the loop, so the frames counted there make up the rest. The
  // tolerance of 0.05 is three frames and also covers those run before the pause.
  EXPECT_NEAR(1.0 + frames / 60.0, 2.0, 0.05);
  EXPECT_TRUE(f.logs.contains("ball stopped short", log::Level::Info));

  // Ending a stuck shot goes through the same 3.5 second wait as crossing the end trigger.
  f.seconds(3.6);
  EXPECT_FALSE(m.shotStarted);
  EXPECT_EQ(m.eachShotScoreArray[0][0], 1);
  EXPECT_EQ(m.curShot, 1);
  EXPECT_FALSE(f.object("pin4").activeSelf());
}

TEST(StuckBall, ASlowRollerIsLeftToReachTheEnd) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  // Marked as a throw by hand so that the stuck check applies to this ball.
  m.shotStarted = true;
  m.thisRigidbody->setVelocity({0, 0, 5});
  // Longer than the two second limit, yet at 5 units a second the ball covers at most about 15,
  // far short of the end trigger at 100. If ballReachedEnd were set here, it would come from the
  // stuck check.
  f.seconds(3);
  EXPECT_FALSE(m.ballReachedEnd);
  EXPECT_GT(m.thisTransform->position().z, 5.0f);
}

}  // namespace
}  // namespace pinrova::test
