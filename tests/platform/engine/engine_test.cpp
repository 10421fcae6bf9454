/*
 * Runs a whole engine on small scene files in a temp folder and checks the order in which script
 * callbacks happen. Scripts write to one shared journal, frames() adds a marker before each tick,
 * and the tests compare the journal with the expected sequence. Lambdas hung on the scripts act in
 * the middle of a frame, for example to schedule a call or destroy an object. The remaining tests
 * cover pausing, changing scenes, broken scene files and button bindings.
 */
#include "platform/engine/engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/scene/test_scripts.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_components.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test::journal;
using test::Recorder;

// Adds trigger callbacks, and a method that schedules another call from inside a call.
class Chain : public Recorder {
 public:
  void onTriggerEnter(Collider& other) override { note("triggerEnter " + other.gameObject().name()); }
  void chain() {
    note("chain");
    // Zero delay makes this due at once, which shows whether the pass now running picks up calls
    // added to it.
    invoke("ping", 0.0);
  }
};

// A scene with a script on "Main" and a button whose click runs `binding`.
std::string buttonScene(const std::string& binding) {
  // The binding is pasted into the onClick array as it is, so it must be a complete JSON object.
  return R"({"objects": [{"name": "Main", "components": [{"type": "Chain"}]},
    {"name": "Canvas", "rect": {}, "children": [{"name": "Play", "rect": {},
      "components": [{"type": "Button", "onClick": [)" + binding + "]}]}]}]}";
}

// One engine on an empty scene; objects are made in code. Frames are marked in the journal.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    test::registerTestScripts();
    // The registry is shared by the whole process but the fixture is built for each test, so a
    // static initializer registers these types once.
    static const bool registered = [] {
      registerPhysicsComponents();
      registerUiComponents();
      ClassRegistry::instance().add<Chain>("Chain").inherits<Recorder>().method("chain", &Chain::chain);
      return true;
    }();
    (void)registered;
    log::setEchoToStderr(false);
    // The journal outlives a fixture, so lines from the previous test must go before the engine
    // starts.
    journal().clear();
    std::filesystem::create_directories(dir.path() / "scenes");
    dir.write("settings.json", "{}");
    dir.write("scenes/empty.json", R"({"objects": []})");
    dir.write("scenes/other.json", R"({"objects": [{"name": "Other", "components": [{"type": "Recorder"}]}]})");
    dir.write("scenes/broken.json", R"({"objects": [{"name": "Ball", "components": [{"type": "Ghost"}]}]})");
    dir.write("scenes/buttons.json", buttonScene(R"({"target": "Main", "method": "pingWith", "arg": 3})"));
    // Differs from the valid name pingWith only in its lower-case w, so the lookup has to be case
    // sensitive.
    dir.write("scenes/badButton.json", buttonScene(R"({"target": "Main", "script": "Chain", "method": "pingwith"})"));
    engine = std::make_unique<Engine>(EngineConfig{dir.path(), {}, 7}, EngineBackends{});
  }
  ~EngineTest() override {
    // Shut down before the echo is turned back on, so that lines logged on the way down stay off
    // stderr.
    engine.reset();
    log::setEchoToStderr(true);
  }

  // Needs an active scene, so call it only after start() has succeeded.
  Scene& scene() { return *engine->scenes().activeScene(); }
  Chain& script(const char* name) { return scene().createObject(name).addComponent<Chain>(); }

  // Ticks with "-- frame N" in the journal before each frame.
  void frames(int count, double realStepSeconds = 0.02) {
    for (int i = 0; i < count; ++i) {
      // The count still holds the finished frames here, so one more names the frame about to run.
      journal().push_back("-- frame " + std::to_string(engine->time().frameCount() + 1));
      engine->tick(realStepSeconds);
    }
  }

  // Members are built in this order and destroyed in reverse: the capture exists before the engine
  // does, and the engine goes before its folder.
  log::Capture logs;
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, FrameRunsFixedStepsUpdatesCallsRoutinesEndOfFrameThenDestruction) {
  ASSERT_TRUE(engine->start("empty"));
  Chain& a = script("A");
  Chain& b = script("B");
  // The routine starts at once inside firstFrame. Its zero wait ends in the same frame after the
  // updates, its frame wait ends after the updates of frame 2, and its last step runs at the end
  // of frame 2.
  a.whenFirstFrame = [](Recorder& self) {
    self.invoke("ping", 0.0);
    self.startRoutine(self.steps(0.0));
  };
  b.whenUpdate = [&](Recorder& self) {
    // Destruction is only requested here: B still finishes its update, and its hidden and
    // destroyed lines come last in the frame, after A's end-of-frame step.
    if (engine->time().frameCount() == 2) self.scene().destroy(self.gameObject());
  };

  frames(2, 0.04);  // two physics steps each
  // Uses the default 0.02 seconds, which is one physics step, and B must no longer appear.
  frames(1);
  EXPECT_THAT(journal(),
              ElementsAre("A created", "A shown", "B created", "B shown",  //
                          "-- frame 1", "A firstFrame", "A routine start", "B firstFrame",  //
                          "A fixedUpdate", "B fixedUpdate", "A fixedUpdate", "B fixedUpdate",  //
                          "A update", "B update", "A ping", "A routine after seconds",       //
                          "-- frame 2", "A fixedUpdate", "B fixedUpdate", "A fixedUpdate", "B fixedUpdate",
                          "A update", "B update", "A routine after frame", "A routine at end of frame",
                          "B hidden", "B destroyed",  //
                          "-- frame 3", "A fixedUpdate", "A update"));
}

TEST_F(EngineTest, PhysicsCallbacksComeRightAfterTheirStepBeforeTheNextStepsUpdates) {
  ASSERT_TRUE(engine->start("empty"));
  // No positions are set, so both objects share the default place. Without gravity the ball stays
  // there, and the overlap begins in the first step and never ends.
  engine->physics().setGravity({0, 0, 0});
  GameObject& zone = scene().createObject("Zone");
  zone.addComponent<BoxCollider>().isTrigger = true;
  GameObject& ball = scene().createObject("Ball");
  ball.addComponent<RigidBody>();
  ball.addComponent<SphereCollider>();
  ball.addComponent<Chain>();
  // Drops the lines from creating the ball, so the expectation can begin at the frame marker.
  journal().clear();

  // Two steps in one frame: the trigger line must stand between the two fixed updates, not after
  // both.
  frames(1, 0.04);
  EXPECT_THAT(journal(), ElementsAre("-- frame 1", "Ball firstFrame", "Ball fixedUpdate", "Ball triggerEnter Zone",
                                     "Ball fixedUpdate", "Ball update"));
}

TEST_F(EngineTest, DelayZeroCallRunsAfterThePassThatScheduledItNeverInsideIt) {
  ASSERT_TRUE(engine->start("empty"));
  Chain& a = script("A");
  Chain& b = script("B");
  // One call is scheduled from a fixed update and one from an update, and both run in the same
  // pass after the updates, in the order they were scheduled. The check for frame 1 keeps frame 2
  // free of new calls.
  a.whenFixedUpdate = [](Recorder& self) {
    if (self.services().time->frameCount() == 1) self.invoke("chain", 0.0);
  };
  b.whenUpdate = [](Recorder& self) {
    if (self.services().time->frameCount() == 1) self.invoke("ping", 0.0);
  };
  journal().clear();

  frames(2);
  // A's chain is due in frame 1's pass; the ping it schedules waits for frame 2's pass.
  EXPECT_THAT(journal(), ElementsAre("-- frame 1", "A firstFrame", "B firstFrame", "A fixedUpdate", "B fixedUpdate",
                                     "A update", "B update", "A chain", "B ping",  //
                                     "-- frame 2", "A fixedUpdate", "B fixedUpdate", "A update", "B update",
                                     "A ping"));
}

TEST_F(EngineTest, TimeScaleZeroStopsPhysicsCallsAndWaitsButNotUpdates) {
  ASSERT_TRUE(engine->start("empty"));
  Chain& a = script("A");
  frames(1);
  // Longer than one frame of 0.02 seconds, so the call and the routine's wait are both still
  // pending when time stops.
  a.invoke("ping", 0.05);
  a.startRoutine(a.steps(0.05));
  engine->time().setTimeScale(0.0);
  const double pausedAt = engine->time().time();
  journal().clear();

  frames(10);
  // Compared exactly: with a scale of zero nothing may be added, not even a rounding error.
  EXPECT_EQ(engine->time().time(), pausedAt);
  // Eleven ticks of 0.02 seconds have run by now, 0.22 in all, so real time has passed 0.2 while
  // game time stood still.
  EXPECT_GT(engine->time().realTimeSinceStartup(), 0.2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A update"), 10);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A fixedUpdate"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A ping"), 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A routine after seconds"), 0);

  // Delay-0 calls and frame waits still run while paused.
  a.invoke("chain", 0.0);
  frames(2);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A chain"), 1);
  // This ping was scheduled by chain in the frame before. The one with the 0.05 delay is still
  // waiting, and the last check of this test counts it.
  EXPECT_EQ(journal().back(), "A ping");

  engine->time().setTimeScale(1.0);
  journal().clear();
  // Three frames add 0.06 seconds, enough for the waits of 0.05, whereas two would add only 0.04.
  frames(3);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A fixedUpdate"), 3);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A routine after seconds"), 1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A ping"), 1);
}

TEST_F(EngineTest, ScriptMadeDuringAPhysicsStepGetsItsFirstFrameBeforeItsFirstStep) {
  ASSERT_TRUE(engine->start("empty"));
  Chain& a = script("A");
  a.whenFixedUpdate = [](Recorder& self) {
    // Fixed updates run in each step, so without this check the second step would make another
    // object.
    if (self.scene().find("Late")) return;
    self.scene().createObject("Late").addComponent<Recorder>();
  };
  journal().clear();

  // Two steps: Late is made in the first, gets its first frame between them, and takes part in the
  // second.
  frames(1, 0.04);
  EXPECT_THAT(journal(), ElementsAre("-- frame 1", "A firstFrame", "A fixedUpdate", "Late created", "Late shown",
                                     "Late firstFrame", "A fixedUpdate", "Late fixedUpdate", "A update",
                                     "Late update"));
}

TEST_F(EngineTest, DestroyedScriptsCallsAndRoutinesNeverRun) {
  ASSERT_TRUE(engine->start("empty"));
  Chain& killer = script("Killer");
  Chain& victim = script("Victim");
  frames(1);
  // With no initial delay the call and the routine are both due in the next pass, so only the
  // destruction in frame 2 can stop them.
  victim.invokeRepeating("ping", 0.0, 0.01);
  victim.startRoutine(victim.steps(0.0));
  killer.whenUpdate = [&](Recorder& self) {
    // Killer was made first and updates first. In frame 3 the lookup finds nothing and the lambda
    // does nothing.
    if (GameObject* target = self.scene().find("Victim")) self.scene().destroy(*target);
  };
  journal().clear();

  frames(2);
  // Its own update is skipped too, as it is destroyed by then.
  EXPECT_THAT(journal(), ElementsAre("-- frame 2", "Killer fixedUpdate", "Victim fixedUpdate", "Killer update",
                                     "Victim hidden", "Victim destroyed",  //
                                     "-- frame 3", "Killer fixedUpdate", "Killer update"));
  // Skipping the calls is not enough: a repeating call left in the scheduler would stay pending
  // for good.
  EXPECT_EQ(engine->scheduler().pendingCallCount(), 0u);
  EXPECT_EQ(engine->scheduler().runningRoutineCount(), 0u);
}

TEST_F(EngineTest, SceneChangeRestartsSceneTime) {
  ASSERT_TRUE(engine->start("empty"));
  frames(10);
  // Ten frames of 0.02 seconds. The sum of the steps may carry a rounding error, hence the
  // tolerance.
  EXPECT_NEAR(engine->time().timeSinceSceneLoad(), 0.2, 1e-9);
  engine->scenes().loadScene("other");
  frames(1);
  EXPECT_EQ(scene().name(), "other");
  // The frame that brings in the new scene adds nothing to its time, so the value is exactly zero.
  EXPECT_EQ(engine->time().timeSinceSceneLoad(), 0.0);
  frames(1);
  EXPECT_EQ(journal().back(), "Other update");
  EXPECT_FALSE(engine->shouldStop());
}

TEST_F(EngineTest, BrokenSceneFileStopsTheEngineCleanlyWithAMessage) {
  EXPECT_FALSE(engine->start("broken"));
  EXPECT_TRUE(engine->shouldStop());
  // The message narrows down from file to object to component, so the author of a scene can find
  // the spot.
  EXPECT_THAT(engine->lastError(), HasSubstr("broken.json: Ball: Ghost: unknown component or script type 'Ghost'"));
  EXPECT_TRUE(logs.contains("broken.json: Ball: Ghost"));

  // The new engine is built before the old one is released, so for a moment two exist on the same
  // folder.
  engine = std::make_unique<Engine>(EngineConfig{dir.path(), {}, 7}, EngineBackends{});
  ASSERT_TRUE(engine->start("empty"));
  EXPECT_FALSE(engine->shouldStop());
  // The same file again, now requested from a running scene: the error surfaces during the tick,
  // and the old scene stays active.
  engine->scenes().loadScene("broken");
  frames(1);
  EXPECT_TRUE(engine->shouldStop());
  EXPECT_EQ(scene().name(), "empty");
}

TEST_F(EngineTest, ButtonInASceneFileRunsItsBoundMethodWithItsArgument) {
  ASSERT_TRUE(engine->start("buttons"));
  Button* play = scene().find("Canvas/Play")->getComponent<Button>();
  ASSERT_NE(play, nullptr);
  // The bound method runs inside click() itself, as the journal is read without a tick in between.
  play->click();
  EXPECT_EQ(journal().back(), "Main ping 3");
}

TEST_F(EngineTest, ButtonBoundToAnUnknownMethodStopsTheEngineNamingFileObjectAndField) {
  // The method name is checked when the scene loads, not at the first click. The [0] in the
  // message is the binding's index in the onClick list.
  EXPECT_FALSE(engine->start("badButton"));
  EXPECT_TRUE(engine->shouldStop());
  EXPECT_THAT(engine->lastError(),
              HasSubstr("badButton.json: Canvas/Play: Button.onClick: [0]: 'Chain' has no method 'pingwith'"));
}

}  // namespace
}  // namespace pinrova
