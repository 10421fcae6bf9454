/*
 * Checks the scene graph: finding objects, the active state inherited from ancestors, the order of
 * script callbacks, deferred destruction and building objects from templates. Recorder scripts
 * write their callbacks into one shared journal, which most lifecycle tests compare as an exact
 * sequence. Destroying an object marks it at once, but its callbacks and removal wait for
 * processDestroyed, which tests call directly or through frameTail. Tests clear the journal after
 * setup when the first created and shown lines are not of interest.
 */
#include "platform/scene/scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/log.hpp"
#include "platform/scene/test_scripts.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using test::journal;
using test::Probe;
using test::Recorder;

// A scene with a scheduler, and the tail of a frame as the engine runs it.
class SceneTest : public ::testing::Test {
 protected:
  // The scene was built with the address of services, before the scheduler was filled in here;
  // that has to be done before a script schedules anything. The journal is shared by all tests, so
  // it starts empty.
  SceneTest() {
    test::registerTestScripts();
    log::setEchoToStderr(false);
    journal().clear();
    services.scheduler = &scheduler;
  }
  ~SceneTest() override { log::setEchoToStderr(true); }

  // Due calls, routines, end-of-frame waits, destruction; `seconds` of game time later than the last.
  void frameTail(double seconds = 0.02) {
    now += seconds;
    // The scheduler hands over an id, not a pointer, because the script may be gone by the time
    // its call is due. False means there was no live target; an object merely marked for
    // destruction counts as gone too.
    scheduler.runDueCalls(now, [&](InstanceId id, const std::string& method) {
      Component* c = scene.findComponent(id);
      if (!c || c->gameObject().isDestroyed()) return false;
      ClassRegistry::instance().callMethod(*c, method, std::monostate{});
      return true;
    });
    scheduler.resumeRoutines(now);
    scheduler.resumeEndOfFrame();
    // Last, so that objects marked by the calls and routines above still go in this frame.
    scene.processDestroyed();
  }

  // Adds a new Recorder on every call; it does not look up an existing one.
  Recorder& script(GameObject& object) { return object.addComponent<Recorder>(); }

  log::Capture logs;
  // The scheduler and services come before the scene so that they outlive it: members are
  // destroyed in reverse order.
  Scheduler scheduler;
  Services services;
  Scene scene{"test", &services};
  double now = 0.0;
};

// [SECTION] Finding objects

class FindTest : public SceneTest {
 protected:
  FindTest() {
    // A second root of the same name comes first and lacks the child, so the search must go on.
    scene.createObject("Canvas");
    canvas = &scene.createObject("Canvas");
    inGame = &scene.createObject("InGame", canvas);
    term = &scene.createObject("TermDisplay", inGame);
    inGame->setActive(false);
  }
  GameObject* canvas;
  GameObject* inGame;
  GameObject* term;
};

TEST_F(FindTest, ByPathFindsOnlyObjectsWhoseWholePathIsActive) {
  EXPECT_EQ(scene.find("Canvas/InGame/TermDisplay"), nullptr);
  EXPECT_EQ(scene.find("Canvas/InGame"), nullptr);
  EXPECT_EQ(scene.find("TermDisplay"), nullptr) << "an inactive ancestor hides a bare name too";
  EXPECT_EQ(scene.findIncludingInactive("Canvas/InGame/TermDisplay"), term);
  EXPECT_EQ(scene.findIncludingInactive("TermDisplay"), term);

  inGame->setActive(true);
  EXPECT_EQ(scene.find("Canvas/InGame/TermDisplay"), term);
  EXPECT_EQ(scene.find("/Canvas/InGame/TermDisplay"), term);
  // A bare name is searched for at any depth, whereas a path with slashes starts from a root.
  EXPECT_EQ(scene.find("TermDisplay"), term);
}

TEST_F(FindTest, ByPathMissesWrongAndDestroyedNames) {
  inGame->setActive(true);
  // Case counts and empty segments are not skipped, so 'Canvas//InGame' misses although
  // 'Canvas/InGame' exists.
  for (const char* path : {"", "/", "Canvas/Missing", "Canvas/InGame/TermDisplay/Deeper", "canvas/InGame",
                           "Canvas//InGame"}) {
    EXPECT_EQ(scene.findIncludingInactive(path), nullptr) << path;
  }
  scene.destroy(*inGame);
  EXPECT_EQ(scene.find("Canvas/InGame/TermDisplay"), nullptr) << "gone as soon as it is marked";
  EXPECT_EQ(scene.findIncludingInactive("TermDisplay"), nullptr);
}

TEST_F(FindTest, WithTagReturnsActiveObjectsInSceneOrder) {
  GameObject& pinA = scene.createObject("pinA");
  GameObject& pinB = scene.createObject("pinB", canvas);
  GameObject& hiddenPin = scene.createObject("hiddenPin", inGame);
  GameObject& doomedPin = scene.createObject("doomedPin");
  for (GameObject* o : {&pinA, &pinB, &hiddenPin, &doomedPin}) o->setTag("Pin");
  scene.destroy(doomedPin);
  // hiddenPin is active itself but sits under the inactive InGame, and doomedPin is marked though
  // not yet removed, so both are left out. pinA, created first, is expected first even though pinB
  // hangs under the older root Canvas.
  EXPECT_THAT(scene.findWithTag("Pin"), ElementsAre(&pinA, &pinB));
  EXPECT_TRUE(pinA.compareTag("Pin"));
  EXPECT_THAT(scene.findWithTag("Ball"), IsEmpty());
}

TEST_F(SceneTest, LayerOutside0To31IsRefusedWithALogLine) {
  GameObject& ball = scene.createObject("ball");
  ball.setLayer(8);
  ball.setLayer(32);
  ball.setLayer(-1);
  // Still 8: a bad value is neither applied nor clamped to 31 or 0.
  EXPECT_EQ(ball.layer(), 8);
  EXPECT_TRUE(logs.contains("'ball': layer 32 is outside 0-31"));
}

TEST_F(SceneTest, ActiveInHierarchyFollowsEveryAncestorThroughHidingCreationAndReparenting) {
  GameObject& screen = scene.createObject("Screen");
  GameObject& panel = scene.createObject("Panel", &screen);
  GameObject& button = scene.createObject("Button", &panel);
  GameObject& other = scene.createObject("Other");
  const auto active = [&] {
    return std::vector<bool>{screen.activeInHierarchy(), panel.activeInHierarchy(), button.activeInHierarchy(),
                             other.activeInHierarchy()};
  };
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
  screen.setActive(false);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false, true})) << "a hidden ancestor hides the subtree";
  EXPECT_FALSE(scene.createObject("Late", &button).activeInHierarchy()) << "created under a hidden parent";
  // With the panel's own flag off, showing the screen again brings back the screen alone; the
  // button stays hidden although its own flag was never changed.
  panel.setActive(false);
  screen.setActive(true);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, true})) << "its own flag still counts";
  panel.transform().setParent(&other.transform());
  panel.setActive(true);
  other.setActive(false);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false})) << "the new parent decides";
  // As a root the panel has no ancestor left to hide it, so it and the button are active while
  // Other, its former parent, stays off.
  panel.transform().setParent(nullptr);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false})) << "moved to the root";
}

// [SECTION] Lifecycle

TEST_F(SceneTest, ScriptIsCreatedOnceAndShownOrHiddenWithItsObject) {
  GameObject& parent = scene.createObject("parent");
  GameObject& object = scene.createObject("object", &parent);
  object.setActive(false);
  Recorder& r = script(object);
  EXPECT_THAT(journal(), IsEmpty()) << "nothing runs on an inactive object";

  // This gives created and shown. Hiding and showing the parent adds a hidden and a shown, and
  // disabling the script adds a hidden. Toggling the object while the script is disabled adds
  // nothing, and enabling it again gives the last shown.
  object.setActive(true);
  parent.setActive(false);
  parent.setActive(true);
  r.setEnabled(false);
  object.setActive(false);
  object.setActive(true);  // still disabled: stays hidden
  r.setEnabled(true);
  EXPECT_THAT(journal(), ElementsAre("object created", "object shown", "object hidden", "object shown",
                                     "object hidden", "object shown"));
}

TEST_F(SceneTest, DisabledScriptIsCreatedButNotShown) {
  GameObject& object = scene.createObject("object");
  object.setActive(false);
  Recorder& r = script(object);
  // Creation depends on the object being active, showing on the script being enabled as well.
  r.setEnabled(false);
  object.setActive(true);
  EXPECT_THAT(journal(), ElementsAre("object created"));
}

TEST_F(SceneTest, ScriptThatHidesItsObjectWhileBeingCreatedIsNotShown) {
  GameObject& object = scene.createObject("object");
  object.setActive(false);
  Recorder& r = script(object);
  // Set while the object is inactive, since adding a script to an active object runs its callbacks
  // at once. The hook turns the object off in the middle of the setActive(true) below, so the
  // active state has to be checked again between created and shown.
  r.whenCreated = [](Recorder& self) { self.gameObject().setActive(false); };
  object.setActive(true);
  EXPECT_THAT(journal(), ElementsAre("object created"));
  EXPECT_FALSE(object.activeSelf());

  // The script is not created a second time, so the hook does not run and the object stays active.
  object.setActive(true);
  EXPECT_THAT(journal(), ElementsAre("object created", "object shown"));
}

// [SECTION] Destruction

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameThenHidesAndDestroysDeepestFirst) {
  GameObject& parent = scene.createObject("parent");
  GameObject& child = scene.createObject("child", &parent);
  GameObject& sibling = scene.createObject("sibling");
  script(parent);
  script(child);
  // This puts a second Recorder on the child, which is why its hidden and destroyed lines appear
  // twice below, one script finished before the next.
  const InstanceId childScript = script(child).instanceId();
  journal().clear();

  scene.destroy(parent);
  EXPECT_TRUE(parent.isDestroyed());
  EXPECT_TRUE(child.isDestroyed());
  EXPECT_THAT(journal(), IsEmpty()) << "no callback before the end of the frame";
  EXPECT_EQ(scene.findIncludingInactive("parent"), nullptr);

  scene.processDestroyed();
  EXPECT_THAT(journal(), ElementsAre("child hidden", "child destroyed", "child hidden", "child destroyed",
                                     "parent hidden", "parent destroyed"));
  EXPECT_THAT(scene.roots(), ElementsAre(&sibling));
  EXPECT_EQ(scene.findComponent(childScript), nullptr);
  EXPECT_THAT(scene.behaviours(), IsEmpty());
}

TEST_F(SceneTest, DestroyingAChildAndThenItsParentDestroysEachOnce) {
  GameObject& parent = scene.createObject("parent");
  GameObject& child = scene.createObject("child", &parent);
  script(parent);
  script(child);
  journal().clear();
  scene.destroy(child);
  // The child is now marked both by itself and as part of its parent, and the parent is marked
  // twice; each script must still get a single pair of callbacks.
  scene.destroy(parent);
  scene.destroy(parent);
  scene.processDestroyed();
  EXPECT_THAT(journal(), ElementsAre("child hidden", "child destroyed", "parent hidden", "parent destroyed"));
  EXPECT_THAT(scene.roots(), IsEmpty());
}

TEST_F(SceneTest, ObjectDestroyedFromADestroyedCallbackGoesInTheSamePass) {
  GameObject& owner = scene.createObject("owner");
  GameObject& trail = scene.createObject("trail");
  GameObject& bystander = scene.createObject("bystander");
  script(trail);
  script(owner).whenDestroyed = [&](Recorder& self) { self.scene().destroy(trail); };
  journal().clear();

  scene.destroy(owner);
  // The trail is marked while this call is running, so the pass has to take in objects added after
  // it began.
  scene.processDestroyed();
  EXPECT_THAT(journal(), ElementsAre("owner hidden", "owner destroyed", "trail hidden", "trail destroyed"));
  EXPECT_THAT(scene.roots(), ElementsAre(&bystander));
}

TEST_F(SceneTest, InactiveObjectIsDestroyedWithoutBeingHiddenAgain) {
  GameObject& shown = scene.createObject("shown");
  GameObject& never = scene.createObject("never");
  never.setActive(false);
  script(shown);
  script(never);
  // This already gives the hidden callback, so destruction must not send another.
  shown.setActive(false);
  journal().clear();
  scene.destroy(shown);
  scene.destroy(never);
  scene.processDestroyed();
  EXPECT_THAT(journal(), ElementsAre("shown destroyed")) << "a never-created script gets no callback";
}

TEST_F(SceneTest, DestroyedScriptsDeferredCallsAndRoutinesNeverRun) {
  Recorder& withRoutine = script(scene.createObject("withRoutine"));
  Recorder& withCalls = script(scene.createObject("withCalls"));
  withRoutine.startRoutine(withRoutine.steps(0.0));
  withCalls.invokeRepeating("ping", 0.0, 0.01);
  frameTail();  // the routine now waits a frame; the repeating call has run
  journal().clear();

  // Destroyed in the frame's updates, before its calls and routines are due.
  scene.destroy(withRoutine.gameObject());
  scene.destroy(withCalls.gameObject());
  // Scheduled on a script whose object is already marked; this call has to be dropped as well.
  withCalls.invoke("ping", 0.0);
  frameTail();
  frameTail();
  // The order between the two objects is not part of this check. The absence of any ping or
  // routine line is.
  EXPECT_THAT(journal(), UnorderedElementsAre("withRoutine hidden", "withRoutine destroyed", "withCalls hidden",
                                              "withCalls destroyed"));
  EXPECT_EQ(scheduler.pendingCallCount(), 0u);
  EXPECT_EQ(scheduler.runningRoutineCount(), 0u);
}

TEST_F(SceneTest, CallsScheduledWhileBeingDestroyedAreDropped) {
  GameObject& doomed = scene.createObject("doomed");
  // The hook runs inside processDestroyed, at the end of the first frameTail, so the second one is
  // where the call and the routine would come due. A routine runs up to its first wait as soon as
  // it is started, which is why its start line is still in the journal.
  script(doomed).whenDestroyed = [](Recorder& self) {
    self.invoke("ping", 0.0);
    self.startRoutine(self.steps(0.0));
  };
  scene.destroy(doomed);
  frameTail();
  frameTail();
  EXPECT_THAT(journal(), ElementsAre("doomed created", "doomed shown", "doomed hidden", "doomed destroyed",
                                     "doomed routine start"));
  EXPECT_EQ(scheduler.pendingCallCount(), 0u);
  EXPECT_EQ(scheduler.runningRoutineCount(), 0u);
}

// [SECTION] Templates

class TemplateTest : public SceneTest {
 protected:
  TemplateTest() {
    canvas = &scene.createObject("Canvas");
    wallet = &scene.createObject("Wallet", canvas);
    wallet->setActive(false);  // references reach inactive objects too
    // Coin refers both to an object of the scene, by its full path, and to its own child, by a
    // path that starts at the template's root. Broken names a path that does not exist, so
    // building it has to fail.
    scene.setTemplates({{"Coin", nlohmann::json::parse(R"({
      "name": "Coin", "position": [1, 2, 0],
      "components": [{"type": "Probe", "count": 3, "target": "Canvas/Wallet", "recorder": "Coin/Sparkle"}],
      "children": [{"name": "Sparkle", "components": [{"type": "Recorder"}]}]})")},
                        {"Broken", nlohmann::json::parse(R"({"name": "Broken",
      "components": [{"type": "Probe", "target": "Canvas/Nowhere"}]})")}});
  }
  GameObject* canvas;
  GameObject* wallet;
};

TEST_F(TemplateTest, InstantiateBuildsACopyUnderTheParentWithReferencesIntoTheScene) {
  canvas->transform().setLocalPosition({10, 0, 0});
  GameObject* first = scene.instantiate("Coin", canvas);
  GameObject* second = scene.instantiate("Coin", canvas);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->path(), "Canvas/Coin");
  EXPECT_EQ(&first->scene(), &scene);
  EXPECT_EQ(first->transform().position(), glm::vec3(11, 2, 0)) << "the template's pose is local to the parent";

  const Probe* probe = first->getComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->target, wallet);
  ASSERT_NE(probe->recorder, nullptr);
  EXPECT_EQ(&probe->recorder->gameObject(), &first->transform().child(0)->gameObject())
      << "a reference to the template's own child points into this copy";
  // Both copies have the path Canvas/Coin, so looking the child up by path in the whole scene
  // could give the first copy's Sparkle to the second.
  EXPECT_EQ(second->getComponent<Probe>()->recorder->gameObject().parent(), second);
  EXPECT_THAT(journal(), ElementsAre("Sparkle created", "Sparkle shown", "Sparkle created", "Sparkle shown"));
  EXPECT_EQ(scene.findComponent(probe->recorder->instanceId()), probe->recorder);
}

TEST_F(TemplateTest, UnknownOrBrokenTemplateGivesNullAndALogLineAndLeavesNothing) {
  const std::size_t roots = scene.roots().size();
  EXPECT_EQ(scene.instantiate("Nope", canvas), nullptr);
  EXPECT_TRUE(logs.contains("no object template named 'Nope'"));
  EXPECT_EQ(scene.instantiate("Broken", canvas), nullptr);
  EXPECT_TRUE(logs.contains("no object at path 'Canvas/Nowhere'"));
  EXPECT_EQ(scene.roots().size(), roots);
  // Wallet is the one child left. The half-built copy is gone without a call to processDestroyed,
  // and the root count above shows that it was not left at the top level either.
  EXPECT_EQ(canvas->transform().childCount(), 1u);
}

TEST_F(TemplateTest, InstantiatedUnderAnInactiveParentWaitsToBeCreated) {
  GameObject* coin = scene.instantiate("Coin", wallet);
  ASSERT_NE(coin, nullptr);
  EXPECT_THAT(journal(), IsEmpty());
  // The copy's own objects are active, so showing the wallet is enough to run the callbacks that
  // were held back.
  wallet->setActive(true);
  EXPECT_THAT(journal(), ElementsAre("Sparkle created", "Sparkle shown"));
}

}  // namespace
}  // namespace pinrova
