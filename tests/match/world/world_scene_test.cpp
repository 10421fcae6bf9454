// The game scene's world, run in the real engine: the objects other code finds by path, the lane
// and rack as a bowler would measure them, and pin action under real physics.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/run.hpp"
#include "match/main_script.hpp"
#include "match/fall_trigger.hpp"
#include "match/term_script.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace pinrova {
namespace {

// The fixed step passed to each tick, so the simulated time depends on the number of ticks and not
// on how fast the test machine runs.
constexpr double kFrame = 1.0 / 60.0;

// Inside the kickbacks, short of the cushion and the front wall, above the pit floor, under the
// masking unit.
bool insideWalls(glm::vec3 p) {
  return std::abs(p.x) < 6.5f && p.z > -12.0f && p.z < 100.0f && p.y > -2.5f && p.y < 7.0f;
}

// Measures the angle between the pin's own up axis and the world's. The y part of the rotated axis
// is the cosine of that angle: 1 gives 0 degrees, and 0, a pin lying flat, gives 90. Turning about
// its own axis does not count as tilt. The clamp is needed because rounding can push y slightly
// past 1, where acos returns NaN.
float tiltDegrees(const Transform& t) {
  const glm::vec3 up = t.rotation() * glm::vec3(0, 1, 0);
  return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

// Notes which pins left a pin trigger, by the number in the pin's name, as the match counts them.
class PinExitRecorder : public Behaviour {
 public:
  // Holds a reference to the caller's set, so several recorders can fill the same one. The set
  // must outlive them.
  explicit PinExitRecorder(std::set<int>& exits) : exits_(exits) {}
  void onTriggerExit(Collider& other) override {
    // The tag is tested first because std::stoi throws on a name without a number after its third
    // character. For "pin7" the rest is "7". The number comes from the pin and not from the
    // trigger, and a pin that leaves twice still counts once.
    if (other.gameObject().compareTag("pinTag")) exits_.insert(std::stoi(other.gameObject().name().substr(3)));
  }

 private:
  std::set<int>& exits_;
};

// Notes the trigger volumes the ball entered and the pins it touched.
class BallRecorder : public Behaviour {
 public:
  // Kept by name, so the left and right gutter triggers, both called gutterballTrigger, give the
  // same entry.
  void onTriggerEnter(Collider& other) override { triggers.insert(other.gameObject().name()); }
  void onCollisionEnter(const Collision& c) override {
    // Counts the starts of contacts, so one pin hit twice adds two. The tests depend on it for the
    // zero case.
    if (c.gameObject->compareTag("pinTag")) ++pinContacts;
  }
  std::set<std::string> triggers;
  int pinContacts = 0;
};

// Runs the real engine on the shipped scene with an empty data folder for each test. SetUp loads
// the scene without ticking it; tests that need moving pins call openLane first, then roll the
// ball or push a pin, and let time pass with run. The results are read from exits_, ballRecorder_
// and the transforms.
class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs for each test, but a function-local static is initialised once per process. The
    // comma expression uses that to make both registrations happen a single time.
    static const bool registered = (registerEngineComponents(), registerGameScripts(), true);
    (void)registered;
    // The test's name is part of the path, so tests running side by side do not share stored
    // preferences.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("pinrova_world_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left if it ended before TearDown.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
    engine_ = std::make_unique<Engine>(EngineConfig{std::filesystem::path(PINROVA_SOURCE_DIR) / "assets", dataDir_, 7},
                                       EngineBackends{});
    // No house adverts: a full-screen one stops game time, and with it the physics these tests watch.
    engine_->settings().apply(R"({"advertCatalogueURL": ""})", "world tests");
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with an
    // engine that did not start.
    ASSERT_TRUE(engine_->start("1")) << engine_->lastError();
    scene_ = engine_->scenes().activeScene();
    ASSERT_NE(scene_, nullptr);
  }
  void TearDown() override {
    // The engine goes before the folder it works in. It also has to go before exits_, since the
    // recorders in its scene refer to that set; as members, exits_ would be destroyed first
    // because it is declared after engine_.
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Includes inactive objects, so the lookup works whether or not levelParent has been shown yet.
  // An EXPECT is used because googletest's ASSERT macros need a function that returns void.
  GameObject& object(const std::string& path) {
    GameObject* o = scene_->findIncludingInactive(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  RigidBody& pin(int i) { return *object("levelParent/pin" + std::to_string(i)).getComponent<RigidBody>(); }
  RigidBody& ball() { return *object("ball").getComponent<RigidBody>(); }

  // Past the controller's first frame, with the lane shown the way a match start shows it, and
  // recorders on the pin triggers and the ball.
  void openLane() {
    // The tick comes before setActive so that the controller's first-frame work is over and cannot
    // undo the showing of the lane.
    engine_->tick(kFrame);
    object("levelParent").setActive(true);
    for (int i = 0; i < 10; ++i) {
      // All ten recorders write to the same set, so exits_ covers the whole rack whichever trigger
      // a pin leaves.
      object("levelParent/pinTriggers/pinTrigger" + std::to_string(i)).addComponent<PinExitRecorder>(exits_);
    }
    ballRecorder_ = &object("ball").addComponent<BallRecorder>();
    // Taken before the shown lane has been simulated, so these are the undisturbed places. The
    // index is the pin number, and later checks measure movement from here and put pins back here.
    for (int i = 0; i < 10; ++i) spots_.push_back(pin(i).transform().position());
  }
  // No match is running, so the shot the controller schedules at the end trigger is dropped.
  void run(double seconds) {
    // Advances whole frames: run(kFrame) makes exactly one tick, and run(10.0) about 600.
    for (double t = 0; t < seconds; t += kFrame) {
      engine_->tick(kFrame);
      // Done after each tick, so a delayed call does not stay scheduled into the next frame.
      controller().cancelInvoke();
    }
  }
  mainScript& controller() { return *object("ball").getComponent<mainScript>(); }
  // Puts the ball's centre at its resting height of 0.92 above the lane top, which is at y 0, and
  // at the start of the lane. The velocity replaces what was left from an earlier throw, so a test
  // can call this repeatedly.
  void roll(float x, glm::vec3 velocity) {
    ball().transform().setPosition({x, 0.92f, 0.0f});
    ball().setVelocity(velocity);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  // Belongs to the engine, so it is valid until TearDown resets engine_.
  Scene* scene_ = nullptr;
  std::set<int> exits_;
  // Null until openLane adds the recorder.
  BallRecorder* ballRecorder_ = nullptr;
  std::vector<glm::vec3> spots_;
};

// Uses find rather than the inactive-tolerant lookup, so an object that exists but is hidden fails
// too. There is no tick before the checks, so this is the scene as loaded, before the controller's
// first frame changes what is shown.
TEST_F(GameSceneTest, EveryObjectOtherCodeLooksUpExistsAndIsActiveAtStart) {
  std::vector<std::string> paths = {
      "ball", "camera", "ball/ballMesh/TextureBallSkin", "ballShadow", "ballShadow/ballShadowGutter", "levelParent",
      "music", "ballRollingSoundObj", "cameraUI/menuParticle", "Canvas/BannerAdPlace", "Canvas/BG",
      "Canvas/InGame/ScorecardParent", "Canvas/InGame/ScorecardParent/Scorecard", "Canvas/InGame/ScorecardParent/Arrow",
      "Canvas/InGame/BottomBlinkingText", "Canvas/InGame/TermDisplay", "Canvas/InGame/TermDisplay/Particle",
      "Canvas/InGame/CurTurnDisplay", "Canvas/InGame/CurTurnDisplay/Name",
      "Canvas/BallSelect/ArrowsParent/LeftArrow", "Canvas/BallSelect/ArrowsParent/RightArrow",
      "Canvas/BallSelect/OkBtn/Text", "Canvas/BallSelect/SetTitle", "Canvas/BallSelect/RandomToggle",
      "Canvas/BallSelect/RandomToggle/Background", "Canvas/BallSelect/HelpHand",
      "ballSelectionParent", "ballSelectionParent/ballsLocked", "ballSelectionParent/ballSelection",
      "ballSelectionParent/ballSelected",
      "Canvas/GameOver/Panels/Draw", "Canvas/GameOver/Panels/SinglePlayer", "Canvas/GameOver/Panels/VsCPU",
      "Canvas/GameOver/Panels/PassNPlay", "Canvas/GameOver/Panels/SinglePlayer/ScoreText",
      "Canvas/GameOver/Panels/SinglePlayer/PerfectScore", "Canvas/GameOver/Panels/VsCPU/NamePlayer1Text",
      "Canvas/GameOver/Panels/VsCPU/ScorePlayer1Text", "Canvas/GameOver/Panels/VsCPU/ScorePlayer2Text",
      "Canvas/GameOver/Panels/VsCPU/WinnerNameText", "Canvas/GameOver/Panels/PassNPlay/AllScoresText",
      "Canvas/GameOver/Panels/PassNPlay/NameText", "Canvas/GameOver/ButtonsPlace/Buttons",
      "Canvas/GameOver/ButtonsPlace/LoadingRound", "Canvas/GameOver/ParticlesParent", "Canvas/HighScores/Texts",
      "Canvas/HighScores/GameCenterBtn", "Canvas/Settings/SpinToggle1", "Canvas/Settings/SpinToggle2",
      "Canvas/Settings/SpinToggle1/Background", "Canvas/Settings/SpinToggle2/Background",
      "Canvas/Settings/SpinTooltip1", "Canvas/Settings/SpinTooltip2", "Canvas/Settings/MusicSlider",
      "Canvas/RateGameMsg", "Canvas/RateGameMsg/BG", "Canvas/RateGameMsg/BG/Box", "Canvas/RateGameMsg/BG/Box/Message",
      "Canvas/MessageBox/BG/Buttons/Btn1", "Canvas/MessageBox/BG/Buttons/Btn1/Text",
      "Canvas/MessageBox/BG/Buttons/Btn2", "Canvas/MessageBox/BG/Buttons/Btn2/Text",
      "Canvas/MessageBox/BG/Buttons/OkBtn", "Canvas/MoreGames", "Canvas/MoreGames/Loading",
      "Canvas/MoreGames/Loading/Round", "Canvas/MoreGames/Loading/ErrorText", "Canvas/MoreGames/BGBlack",
      "Canvas/MoreGames/BGBlack/ImagePlace/Image", "Canvas/MoreGames/GoToMoreGamesStore"};
  for (const char* screen : {"MainMenu", "ModeSelect", "EnterName", "About", "BallSelect", "Stats", "InGame", "Pause",
                             "GameOver", "MessageBox", "Help", "Settings", "HighScores"}) {
    paths.push_back(std::string("Canvas/") + screen);
  }
  for (int i = 0; i < 10; ++i) {
    // The other tests reach the pins through levelParent; here the bare name must find them as
    // well.
    paths.push_back("pin" + std::to_string(i));
    paths.push_back("PinsDisplay/Front" + std::to_string(i));
    paths.push_back("Canvas/InGame/ScorecardParent/Scorecard/Total" + std::to_string(i));
  }
  // A scorecard has 21 ball boxes: two for each of nine frames and three for the tenth.
  for (int i = 0; i < 21; ++i) paths.push_back("Canvas/InGame/ScorecardParent/Scorecard/Score" + std::to_string(i));
  for (int i = 0; i < 4; ++i) {
    paths.push_back("Canvas/InGame/ScorecardParent/NamesGroup/NameBtn" + std::to_string(i));
    paths.push_back("Canvas/InGame/ScorecardParent/NamesGroup/NameBtn" + std::to_string(i) + "/Text");
    // The name fields count from 1 while the name buttons count from 0, so player i uses
    // NamePlayer i + 1.
    paths.push_back("Canvas/EnterName/Image/NamePlayer" + std::to_string(i + 1));
  }
  for (int place = 0; place < 8; ++place) {
    paths.push_back("ballSelectionParent/ballSelection/ball" + std::to_string(place) + "/group0");
  }
  // A non-fatal check, so one run lists all the missing paths.
  for (const std::string& path : paths) EXPECT_NE(scene_->find(path), nullptr) << path;
  // The carousel's second set waits hidden.
  EXPECT_NE(scene_->findIncludingInactive("ballSelectionParent/ballSelection/ball3/group1"), nullptr);
}

TEST_F(GameSceneTest, ObjectsCarryThePartsTheCodeUses) {
  GameObject& ballObject = object("ball");
  EXPECT_NE(ballObject.getComponent<RigidBody>(), nullptr);
  EXPECT_NE(ballObject.getComponent<AudioSource>(), nullptr);
  EXPECT_NE(object("camera").getComponent<Camera>(), nullptr);
  EXPECT_NE(object("music").getComponent<AudioSource>(), nullptr);
  EXPECT_NE(object("ballRollingSoundObj").getComponent<AudioSource>(), nullptr);
  EXPECT_NE(object("Canvas/Settings/MusicSlider").getComponent<Slider>(), nullptr);
  EXPECT_NE(object("Canvas/Settings/SpinToggle1").getComponent<Toggle>(), nullptr);
  EXPECT_NE(object("Canvas/Settings/SpinToggle2").getComponent<Toggle>(), nullptr);
  EXPECT_NE(object("Canvas/InGame/TermDisplay").getComponent<termScript>(), nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(object("Canvas/EnterName/Image/NamePlayer" + std::to_string(i + 1)).getComponent<InputField>(), nullptr);
    EXPECT_NE(object("Canvas/InGame/ScorecardParent/NamesGroup/NameBtn" + std::to_string(i) + "/Text").getComponent<Text>(),
              nullptr);
  }
  for (int i = 0; i < 21; ++i) {
    EXPECT_NE(object("Canvas/InGame/ScorecardParent/Scorecard/Score" + std::to_string(i)).getComponent<Text>(), nullptr);
  }
  for (int i = 0; i < 10; ++i) {
    EXPECT_NE(object("Canvas/InGame/ScorecardParent/Scorecard/Total" + std::to_string(i)).getComponent<Text>(), nullptr);
    GameObject& p = object("levelParent/pin" + std::to_string(i));
    EXPECT_TRUE(p.compareTag("pinTag"));
    EXPECT_NE(p.getComponent<RigidBody>(), nullptr);
    GameObject& trigger = object("levelParent/pinTriggers/pinTrigger" + std::to_string(i));
    EXPECT_NE(trigger.getComponent<fallTrigger>(), nullptr);
    // Fatal, because the next line dereferences the collider. It has to be a trigger: a solid box
    // around a pin would push the pin away and send no trigger exits.
    ASSERT_NE(trigger.getComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(trigger.getComponent<BoxCollider>()->isTrigger);
  }
  for (const char* path : {"levelParent/endTrigger", "levelParent/gutterLeft/gutterballTrigger",
                           "levelParent/gutterRight/gutterballTrigger"}) {
    ASSERT_NE(object(path).getComponent<BoxCollider>(), nullptr) << path;
    EXPECT_TRUE(object(path).getComponent<BoxCollider>()->isTrigger) << path;
  }

  // The references the scene fills in on the controller.
  auto* controller = ballObject.getComponent<mainScript>();
  ASSERT_NE(controller, nullptr);
  EXPECT_GE(controller->playerName.size(), 20u);
  EXPECT_FALSE(controller->players.empty());
  EXPECT_FALSE(controller->strikeSounds.empty());
  EXPECT_FALSE(controller->strikeCheersSounds.empty());
  EXPECT_FALSE(controller->spareCheersSounds.empty());
  EXPECT_FALSE(controller->gutterballSounds.empty());
  // The references have different types, so they are cast to const void* to fit in one list. The
  // sounds are held by smart pointers and need get() first.
  for (const void* ref : {static_cast<const void*>(controller->scoretxt), static_cast<const void*>(controller->playerscore),
                          static_cast<const void*>(controller->onePinFallSound.get()),
                          static_cast<const void*>(controller->buttonClickSound.get()),
                          static_cast<const void*>(controller->gameCompleteSound.get()),
                          static_cast<const void*>(controller->gameCompleteMusic.get()),
                          static_cast<const void*>(controller->Containpanel), static_cast<const void*>(controller->player),
                          static_cast<const void*>(controller->displayText), static_cast<const void*>(controller->img),
                          static_cast<const void*>(controller->playertext), static_cast<const void*>(controller->oppscore),
                          static_cast<const void*>(controller->scoreplay), static_cast<const void*>(controller->opp),
                          static_cast<const void*>(controller->oppimg), static_cast<const void*>(controller->playerai),
                          static_cast<const void*>(controller->cpu), static_cast<const void*>(controller->winp),
                          static_cast<const void*>(controller->wino), static_cast<const void*>(controller->reward),
                          static_cast<const void*>(controller->rewardtext)}) {
    EXPECT_NE(ref, nullptr);
  }
}

TEST_F(GameSceneTest, LaneAndRackHaveRegulationProportions) {
  EXPECT_NEAR(glm::distance(object("ball").transform().position(), glm::vec3(0, 0.92f, 0)), 0.0f, 0.01f);
  const Transform& cam = object("camera").transform();
  EXPECT_GE(cam.position().y, 6.0f);
  EXPECT_LE(cam.position().y, 8.0f);
  EXPECT_LT(cam.position().z, 0.0f);
  // forward is a unit vector, so a z above 0.9 means the camera looks down the lane to within
  // about 26 degrees.
  EXPECT_GT(cam.forward().z, 0.9f);

  std::vector<glm::vec3> spots;
  for (int i = 0; i < 10; ++i) spots.push_back(object("levelParent/pin" + std::to_string(i)).transform().position());
  EXPECT_GE(spots[0].z, 85.0f);
  EXPECT_LE(spots[0].z, 90.0f);
  EXPECT_NEAR(spots[0].x, 0.0f, 1e-4f);
  // Each pin's nearest neighbour is 12 in (2.6 units) away, and the corner pins stand just inside the lane.
  for (int i = 0; i < 10; ++i) {
    float nearest = 1e9f;
    for (int j = 0; j < 10; ++j) {
      // Neighbours in a row are 2.6 apart. Between rows the offset is 1.3 sideways and 2.25 along
      // the lane, and the root of 1.69 + 5.06 is 2.598, so both distances pass the 0.01 tolerance.
      // Skipping j == i matters, as the distance of a pin to itself is 0.
      if (j != i) nearest = std::min(nearest, glm::distance(spots[static_cast<std::size_t>(i)], spots[static_cast<std::size_t>(j)]));
    }
    EXPECT_NEAR(nearest, 2.6f, 0.01f) << "pin " << i;
    EXPECT_NEAR(spots[static_cast<std::size_t>(i)].y, 0.0f, 1e-4f);
  }
  // The back row holds four pins, so three gaps of 2.6 make 7.8, from -3.9 to 3.9. It stands three
  // row steps of 2.25, or 6.75, behind the head pin.
  EXPECT_NEAR(spots[6].x, -3.9f, 0.01f);
  EXPECT_NEAR(spots[9].x, 3.9f, 0.01f);
  EXPECT_NEAR(spots[6].z - spots[0].z, 3 * 2.25f, 0.02f);

  // The shadow ray from the ball finds the lane top under it.
  auto* controller = object("ball").getComponent<mainScript>();
  ASSERT_NE(controller, nullptr);
  object("levelParent").setActive(true);
  for (float z : {0.0f, 40.0f, 84.0f}) {
    // The ray starts at the height of the ball's centre, and at z 0 inside the ball itself, so the
    // mask must keep the ball from being hit before the lane. The last z, 84, lies just short of
    // the head pin, which is at 85 or more.
    auto hit = engine_->physics().raycast({0.0f, 0.92f, z}, {0, -1, 0}, 100.0f, controller->layerMaskGround);
    ASSERT_TRUE(hit.has_value()) << z;
    EXPECT_NEAR(hit->point.y, 0.0f, 0.02f) << z;
  }
}

// Guards against a rack that creeps, leans or trembles by itself: such drift would in time carry a
// pin out of its trigger and count it as fallen with no ball thrown.
TEST_F(GameSceneTest, AFreshRackStandsStillForTenSeconds) {
  openLane();
  run(10.0);
  EXPECT_TRUE(exits_.empty());
  for (int i = 0; i < 10; ++i) {
    EXPECT_LT(tiltDegrees(pin(i).transform()), 1.0f) << "pin " << i;
    EXPECT_LT(glm::distance(pin(i).transform().position(), spots_[static_cast<std::size_t>(i)]), 0.02f) << "pin " << i;
  }
}

struct Nudge {
  float spinRadiansPerSecond;  // about the lane's x axis, through the pin's centre of gravity
  bool falls;
  // Without this bound a nudge that did nothing at all would pass as a wobble.
  float leastLargestTiltDegrees;  // how far a pin that stands must still have rocked
};

TEST_F(GameSceneTest, APinLeavesItsTriggerWhenItFallsAndNotWhenItOnlyWobbles) {
  openLane();
  // The border between standing and falling lies between 3 and 4 rad/s. The wobbles come first
  // because a falling pin can take neighbours with it and just pin 4 is stood up again, while a
  // wobble must leave the whole set of exits empty.
  for (const Nudge& nudge : {Nudge{1.0f, false, 0.2f}, Nudge{3.0f, false, 3.0f}, Nudge{-3.0f, false, 3.0f}, Nudge{4.0f, true, 0.0f},
                             Nudge{-6.0f, true, 0.0f}}) {
    exits_.clear();
    RigidBody& p = pin(4);
    p.transform().setRotation(glm::quat(1, 0, 0, 0));
    p.transform().setPosition(spots_[4]);
    // A short settling time on the spot, so that the push starts from a pin at rest on the lane.
    run(0.1);
    p.setAngularVelocity({nudge.spinRadiansPerSecond, 0.0f, 0.0f});
    float largestTilt = 0.0f;
    for (double t = 0; t < 3.0; t += kFrame) {
      // One frame at a time, because the largest tilt happens during the swing and a pin that
      // comes back would show almost none at the end.
      run(kFrame);
      largestTilt = std::max(largestTilt, tiltDegrees(p.transform()));
    }
    // The 3 rad/s wobble rocks the pin a third of the way to where it tips over (10 degrees), and it comes back.
    EXPECT_GE(largestTilt, nudge.leastLargestTiltDegrees) << "spin " << nudge.spinRadiansPerSecond;
    // Compares two truths, so it fails both when a fallen pin is not reported and when a standing
    // one is.
    EXPECT_EQ(exits_.count(4) == 1, nudge.falls) << "spin " << nudge.spinRadiansPerSecond;
    EXPECT_EQ(tiltDegrees(p.transform()) > 60.0f, nudge.falls) << "spin " << nudge.spinRadiansPerSecond;
    // A wobble counts no pin at all (a falling pin may take a neighbour with it).
    if (!nudge.falls) {
      EXPECT_TRUE(exits_.empty()) << "spin " << nudge.spinRadiansPerSecond;
    }
  }
}

TEST_F(GameSceneTest, APocketBallKnocksPinsDownAndTheirTriggersReportIt) {
  openLane();
  // Slightly right of the head pin, which stands at x 0. At 40 units per second the ball needs a
  // little over two seconds to reach the rack, which leaves about as long for the pins to fall and
  // leave their triggers.
  roll(0.9f, {0.0f, 0.0f, 40.0f});
  run(4.5);
  // A lower bound rather than an exact count, so small changes in the physics do not break the
  // test.
  EXPECT_GE(exits_.size(), 6u);
  EXPECT_TRUE(exits_.count(0)) << "the head pin";
  EXPECT_TRUE(ballRecorder_->triggers.count("endTrigger"));
  EXPECT_FALSE(ballRecorder_->triggers.count("gutterballTrigger"));
  // A counted pin is off its spot or off its feet; an uncounted one still stands on its spot.
  for (int i = 0; i < 10; ++i) {
    const Transform& t = pin(i).transform();
    // Allows for pins that were brushed: up to 10 degrees of tilt and 1 unit of shift still count
    // as standing. The comparison below works in both directions, so neither a missed pin nor a
    // wrongly counted one passes.
    const bool standing = tiltDegrees(t) < 10.0f && glm::distance(t.position(), spots_[static_cast<std::size_t>(i)]) < 1.0f;
    EXPECT_EQ(exits_.count(i) == 0, standing) << "pin " << i;
  }
}

struct HardThrow {
  float x;
  glm::vec3 velocity;
};

TEST_F(GameSceneTest, NothingLeavesTheLaneWhateverTheThrow) {
  openLane();
  // Three fast balls, one straight at the head pin, one beside it and one near the corner pin at
  // 3.9, and a slow one. At 20 units per second the slow ball needs over four seconds to reach the
  // pins, which is why each throw gets six.
  const std::vector<HardThrow> throws = {
      {0.0f, {0, 0, 70}}, {1.0f, {0, 0, 70}}, {3.5f, {0, 0, 70}}, {0.5f, {0, 0, 20}}};
  for (const HardThrow& t : throws) {
    for (int i = 0; i < 10; ++i) {
      RigidBody& p = pin(i);
      // Speed and spin are cleared before the pin is put back, or it would carry its motion from
      // the last throw onto its spot and fall again.
      p.setVelocity(glm::vec3(0.0f));
      p.setAngularVelocity(glm::vec3(0.0f));
      p.transform().setRotation(glm::quat(1, 0, 0, 0));
      p.transform().setPosition(spots_[static_cast<std::size_t>(i)]);
    }
    // Lets the rack come to rest before the ball is set rolling.
    run(0.5);
    roll(t.x, t.velocity);
    run(6.0);
    for (int i = 0; i < 10; ++i) {
      // The pin's position is at its foot, so the centre of mass tells better where the body of a
      // tumbled pin has ended up.
      EXPECT_TRUE(insideWalls(pin(i).worldCenterOfMass())) << "pin " << i << " after a throw from x " << t.x;
    }
    EXPECT_TRUE(insideWalls(ball().transform().position())) << "the ball thrown from x " << t.x;
  }
}

TEST_F(GameSceneTest, AGutterBallRunsInTheGutterToTheEndAndTouchesNoPin) {
  openLane();
  // Starts outside the corner pin at x 3.9 and drifts further out, so the ball drops into the
  // gutter well before it reaches the rack.
  roll(4.4f, {0.4f, 0.0f, 40.0f});
  run(4.0);
  EXPECT_TRUE(ballRecorder_->triggers.count("gutterballTrigger"));
  EXPECT_TRUE(ballRecorder_->triggers.count("endTrigger"));
  // Both checks are needed: a ball could touch a pin without moving it out of its trigger.
  EXPECT_EQ(ballRecorder_->pinContacts, 0);
  EXPECT_TRUE(exits_.empty());
}

}  // namespace
}  // namespace pinrova
