/*
 * Drives SceneManager through immediate, end-of-frame and asynchronous loads, using small scene
 * files written to a temporary directory. Each test calls endOfFrame itself, so it decides when a
 * pending swap or a slice of background work happens. The Recorder scripts in those scenes write
 * to the shared journal, whose exact order shows which objects were created, kept or destroyed.
 * Later tests move a root object to the persistent scene and check that it outlives a change of
 * the active one.
 */
#include "platform/scene/scene_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/scene/test_scripts.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using test::journal;
using test::Recorder;

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    test::registerTestScripts();
    log::setEchoToStderr(false);
    journal().clear();
    // The manager was constructed before this body ran and was given the address of services, so
    // the scheduler has to be filled in here, ahead of the first load.
    services.scheduler = &scheduler;
    // A scene name maps to a file in this directory: loadNow("first") reads first.json. Keeper has
    // a child so that tests can see a whole tree move or die together.
    dir.write("first.json", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "Recorder"}],
       "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]},
      {"name": "Menu", "components": [{"type": "Recorder"}]}]})");
    dir.write("second.json", R"({"objects": [{"name": "Game", "components": [{"type": "Recorder"}]}]})");
    dir.write("broken.json", R"({"objects": [{"name": "Game", "components": [{"type": "Nope"}]}]})");
    // Forty plain objects plus Game make 41, enough to spread a load over several frames with a
    // small budget.
    nlohmann::json big = {{"objects", nlohmann::json::array()}};
    for (int i = 0; i < 40; ++i) big["objects"].push_back({{"name", "o" + std::to_string(i)}});
    // The nested braces produce [{"type": "Recorder"}]: the outer pair is the array, the next the
    // object, the inner one its key and value. Game comes last and is the one object with a
    // script, so its journal lines mark the end of waking.
    big["objects"].push_back({{"name", "Game"}, {"components", {{{"type", "Recorder"}}}}});
    dir.write("big.json", big.dump());
  }
  ~SceneManagerTest() override { log::setEchoToStderr(true); }

  log::Capture logs;
  test::TempDir dir;
  Scheduler scheduler;
  Services services;
  // Declared last because it is initialized from dir and services; members are destroyed in
  // reverse order, so it also goes before the directory and services it was given.
  SceneManager scenes{dir.path(), &services};
};

TEST_F(SceneManagerTest, LoadNowActivatesAndAwakesTheScene) {
  std::vector<std::string> activated;
  // Records the journal's size at the moment of the call, so "first 0" proves that no Recorder
  // callback came earlier.
  scenes.setOnActivated([&](Scene& scene) { activated.push_back(scene.name() + " " + std::to_string(journal().size())); });
  ASSERT_TRUE(scenes.loadNow("first"));
  EXPECT_EQ(scenes.activeScene()->name(), "first");
  EXPECT_THAT(activated, ElementsAre("first 0")) << "told before any script runs";
  // Each object gets created and then shown before the next one starts, with a parent ahead of its
  // child and the roots in file order.
  EXPECT_THAT(journal(), ElementsAre("Keeper created", "Keeper shown", "Child created", "Child shown",
                                     "Menu created", "Menu shown"));
  EXPECT_NE(scenes.find("Keeper/Child"), nullptr);
}

TEST_F(SceneManagerTest, LoadSceneSwapsAtTheEndOfTheFrameAfterTheOldScenesCallbacks) {
  ASSERT_TRUE(scenes.loadNow("first"));
  journal().clear();
  scenes.loadScene("second");
  EXPECT_EQ(scenes.activeScene()->name(), "first") << "nothing changes before the end of the frame";
  EXPECT_THAT(journal(), IsEmpty());

  scenes.endOfFrame();
  EXPECT_EQ(scenes.activeScene()->name(), "second");
  // Teardown runs opposite to creation: the last root goes first and a child goes before its
  // parent. The old scene is finished completely before the new one gets its first callback.
  EXPECT_THAT(journal(), ElementsAre("Menu hidden", "Menu destroyed", "Child hidden", "Child destroyed",
                                     "Keeper hidden", "Keeper destroyed", "Game created", "Game shown"));
  EXPECT_EQ(scenes.find("Menu"), nullptr);
}

TEST_F(SceneManagerTest, BrokenOrMissingSceneIsAnErrorAndTheRunningSceneStays) {
  ASSERT_TRUE(scenes.loadNow("first"));
  // loadScene gives no result here; the failure shows up in lastError after the frame ends.
  // loadNow, further down, reports it by returning false.
  scenes.loadScene("broken");
  scenes.endOfFrame();
  EXPECT_EQ(scenes.activeScene()->name(), "first");
  EXPECT_THAT(scenes.lastError(), HasSubstr("broken.json: Game: Nope: unknown component or script type 'Nope'"));
  EXPECT_TRUE(logs.contains("broken.json: Game: Nope"));

  EXPECT_FALSE(scenes.loadNow("nowhere"));
  // lastError now describes the newer failure, so a caller should read it before starting another
  // load.
  EXPECT_THAT(scenes.lastError(), HasSubstr("nowhere.json: cannot read the scene file"));
}

TEST_F(SceneManagerTest, AsyncProgressHoldsAt09UntilActivationIsAllowed) {
  ASSERT_TRUE(scenes.loadNow("first"));
  scenes.setBackgroundBudget(8);
  std::shared_ptr<AsyncSceneLoad> load = scenes.loadSceneAsync("big");
  ASSERT_NE(load, nullptr);
  // Set before the first endOfFrame, because the flag is consulted there; left at true, the scene
  // could activate as soon as it was built.
  load->allowSceneActivation = false;
  // One asynchronous load may be pending at a time. A second request returns null, so callers have
  // to check the pointer before using it.
  EXPECT_EQ(scenes.loadSceneAsync("second"), nullptr);
  EXPECT_TRUE(logs.contains("scene 'big' is still loading; the load of 'second' is refused"));

  std::vector<float> progress;
  for (int frame = 0; frame < 20; ++frame) {
    scenes.endOfFrame();
    progress.push_back(load->progress);
  }
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.front(), 0.0f);
  // Counting each of the 41 objects twice gives the 82. Four frames at 8 cover 32 of them and the
  // whole takes 11, so the loop's 20 frames leave several in which progress must stay at 0.9.
  EXPECT_LT(progress[3], 0.9f) << "82 objects' worth of work at 8 a frame takes several frames";
  EXPECT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(scenes.activeScene()->name(), "first");
  // Counts one particular line instead of expecting an empty journal, since loading "first" has
  // already written to it.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "Game created"), 0) << "built, but no script has run";

  load->allowSceneActivation = true;
  scenes.endOfFrame();
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(load->progress, 1.0f);
  EXPECT_EQ(scenes.activeScene()->name(), "big");
  EXPECT_EQ(journal().back(), "Game shown");
  EXPECT_NE(scenes.loadSceneAsync("second"), nullptr) << "a finished load frees the way for the next";
}

TEST_F(SceneManagerTest, AsyncLoadOfABrokenSceneStopsWithAnErrorAndNeverActivates) {
  ASSERT_TRUE(scenes.loadNow("first"));
  std::shared_ptr<AsyncSceneLoad> load = scenes.loadSceneAsync("broken");
  // Several frames pass to show that the failed load is not picked up again. isDone stays false
  // after a failure, so code waiting on it alone would wait forever; lastError tells the
  // difference.
  for (int frame = 0; frame < 3; ++frame) scenes.endOfFrame();
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(scenes.activeScene()->name(), "first");
  EXPECT_THAT(scenes.lastError(), HasSubstr("broken.json: Game: Nope"));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectsSurviveSceneChanges) {
  ASSERT_TRUE(scenes.loadNow("first"));
  GameObject* keeper = scenes.find("Keeper");
  // A child is refused with a log line and stays where it is. Only then is its root moved, which
  // takes the child along.
  scenes.dontDestroyOnLoad(*scenes.find("Keeper/Child"));
  EXPECT_TRUE(logs.contains("'Keeper/Child' is not a root object"));
  scenes.dontDestroyOnLoad(*keeper);
  // The move happens at once, and the same GameObject pointer remains valid afterwards.
  EXPECT_EQ(&keeper->scene(), &scenes.persistentScene());
  journal().clear();

  scenes.loadScene("second");
  scenes.endOfFrame();
  // Keeper and Child are absent from the list: surviving means no hidden or destroyed callback,
  // and no second created one.
  EXPECT_THAT(journal(), ElementsAre("Menu hidden", "Menu destroyed", "Game created", "Game shown"));
  EXPECT_EQ(scenes.find("Keeper/Child"), scenes.persistentScene().find("Keeper/Child"));
  EXPECT_NE(scenes.find("Keeper/Child"), nullptr);
  const InstanceId keeperScript = keeper->getComponent<Recorder>()->instanceId();
  // Lookup by instance id also has to reach the persistent scene, just as find does for paths.
  EXPECT_EQ(scenes.findComponent(keeperScript), keeper->getComponent<Recorder>());
  EXPECT_EQ(scenes.persistentScene().behaviours().size(), 2u);
}

TEST_F(SceneManagerTest, ScriptCanKeepItsObjectWhileTheSceneIsBeingCreated) {
  // The way a service script keeps itself for the whole run: from its own creation callback.
  scenes.setOnActivated([&](Scene& scene) {
    // The activation callback is the moment to install this hook, since the objects exist but no
    // script has been created. The hook then moves Keeper's tree out of the scene while that scene
    // is still being woken.
    scene.findIncludingInactive("Keeper")->getComponent<Recorder>()->whenCreated = [&](Recorder& self) {
      scenes.dontDestroyOnLoad(self.gameObject());
    };
  });
  ASSERT_TRUE(scenes.loadNow("first"));
  // Same lines as an undisturbed load: Child is neither skipped nor created twice after moving,
  // and Menu still gets its turn.
  EXPECT_THAT(journal(), ElementsAre("Keeper created", "Keeper shown", "Child created", "Child shown",
                                     "Menu created", "Menu shown"));
  EXPECT_NE(scenes.persistentScene().find("Keeper/Child"), nullptr);
}

TEST_F(SceneManagerTest, ObjectIsDestroyedByItsOwnSceneWhicheverSceneIsAsked) {
  ASSERT_TRUE(scenes.loadNow("first"));
  GameObject* keeper = scenes.find("Keeper");
  scenes.dontDestroyOnLoad(*keeper);
  journal().clear();
  // A surviving script destroys an object of the running scene through its own scene.
  keeper->scene().destroy(*scenes.find("Menu"));
  scenes.endOfFrame();
  EXPECT_THAT(journal(), ElementsAre("Menu hidden", "Menu destroyed"));
  // With Keeper moved away and Menu destroyed, the running scene is empty, so neither the object
  // nor its script is left in the scene that owned it.
  EXPECT_THAT(scenes.activeScene()->roots(), IsEmpty());
  EXPECT_THAT(scenes.activeScene()->behaviours(), IsEmpty());
}

}  // namespace
}  // namespace pinrova
