/*
 * Builds small scenes of game objects, steps them with the real physics system and checks what
 * transforms, scripts and the physics world show afterwards. PhysicsScene holds the physics
 * system, the services that point to it and the scene; its steps() runs the scripts' fixed
 * updates, then the physics step, then pending destruction. Callbacks write to a journal shared by
 * the whole process, so tests clear it after setup and compare the lines left at the end. Two
 * tests load their scene from JSON and step the physics system directly. The determinism test
 * builds two worlds of its own and compares their final positions byte for byte.
 */
#include "platform/physics_scene/physics_system.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/log.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/scene/test_scripts.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using test::journal;
using test::Recorder;

// The journal without the per-step lines.
std::vector<std::string> events() {
  std::vector<std::string> out;
  for (const std::string& line : journal()) {
    // The text is matched anywhere in the line, so an object with this word in its name would lose
    // its other lines too.
    if (line.find("fixedUpdate") == std::string::npos) out.push_back(line);
  }
  return out;
}

// Seconds per step: 50 steps make one simulated second.
constexpr float kStep = 0.02f;

// Notes physics callbacks with the other object's name, and keeps the collisions it was told of.
class ContactRecorder : public Recorder {
 public:
  void onTriggerEnter(Collider& other) override { note("triggerEnter " + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { note("triggerExit " + other.gameObject().name()); }
  void onCollisionEnter(const Collision& collision) override {
    note("collisionEnter " + collision.gameObject->name());
    // The copy outlives the callback, but it holds pointers to the other object, its collider and
    // its body, so read it while those still exist.
    collisions.push_back(collision);
  }
  std::vector<Collision> collisions;
};

// A scene bound to a physics system, stepped the way the engine steps it.
class PhysicsScene {
 public:
  PhysicsScene() {
    services.physics = &physics;
    // A local static is initialised once per process, so the component types are registered once
    // however many scenes are built. The comma expression gives the call a value to initialise it
    // with.
    static const bool registered = (registerPhysicsComponents(), true);
    (void)registered;
  }
  ~PhysicsScene() {
    // Walks a copy of the root list, so the loop does not depend on what destroy() does to the
    // original.
    for (GameObject* root : std::vector<GameObject*>(scene.roots())) scene.destroy(*root);
    scene.processDestroyed();
  }

  void steps(int count) {
    for (int i = 0; i < count; ++i) {
      // The copy keeps the loop valid if a script adds or removes behaviours during its update,
      // and the null check skips empty entries.
      for (Behaviour* b : std::vector<Behaviour*>(scene.behaviours())) {
        if (b && b->isActiveAndEnabled()) b->onFixedUpdate();
      }
      // Scripts have run by now, so a transform or velocity they set is there for this step to
      // pick up. Destruction comes last, so no object is removed between the script updates and
      // the step.
      physics.step(kStep);
      scene.processDestroyed();
    }
  }

  // A wide static floor whose top is at y = 0.
  GameObject& addFloor(int layer = 0) {
    GameObject& floor = scene.createObject("Floor");
    floor.setLayer(layer);
    // The box is 1 high and centred on its object, so it reaches from y = -1 to y = 0.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {40, 1, 40};
    return floor;
  }

  // Adds a ball with default body and collider settings. The flag picks which component is added
  // first, because the resulting body must be the same either way.
  GameObject& addBall(glm::vec3 position, bool rigidBodyFirst = true, std::string name = "Ball") {
    GameObject& ball = scene.createObject(std::move(name));
    ball.transform().setPosition(position);
    if (rigidBodyFirst) {
      ball.addComponent<RigidBody>();
      ball.addComponent<SphereCollider>();
    } else {
      ball.addComponent<SphereCollider>();
      ball.addComponent<RigidBody>();
    }
    return ball;
  }

  // The order of these members matters: they are destroyed in reverse, so the scene goes first,
  // while the services and the physics system it refers to still exist.
  PhysicsSystem physics;
  Services services;
  Scene scene{"physics", &services};
};

// Each test gets a fresh scene and physics system from the PhysicsScene base, but the journal
// outlives tests and has to be emptied here.
class PhysicsSceneTest : public ::testing::Test, public PhysicsScene {
 protected:
  PhysicsSceneTest() {
    log::setEchoToStderr(false);
    journal().clear();
  }
  ~PhysicsSceneTest() override { log::setEchoToStderr(true); }
  // Tests that must run without warnings check that this is empty at the end.
  log::Capture logs;
};

// The parameter is passed to addBall() as rigidBodyFirst.
class FallingBall : public PhysicsSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FallingBall, FallsOntoTheFloorAndItsTransformFollows) {
  addFloor();
  GameObject& ball = addBall({0, 5, 0}, GetParam());
  steps(10);
  const float y = ball.transform().position().y;
  // Ten steps are 0.2 s, so the exact fall is 0.5 * 84 * 0.04 = 1.68. An integrator that updates
  // velocity before position falls 1.85 instead, which the tolerance of 0.2 still accepts.
  EXPECT_NEAR(y, 5.0f - 0.5f * 84.0f * 0.2f * 0.2f, 0.2f) << "free fall under 84 units/s²";
  EXPECT_LT(ball.getComponent<RigidBody>()->velocity().y, -15.0f);

  steps(90);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "resting on the floor";
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-4f);
  EXPECT_EQ(physics.world().bodyCount(), 2u) << "one floor and one ball, whatever the component order";
  EXPECT_THAT(logs.lines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(ComponentOrder, FallingBall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "RigidBodyFirst" : "ColliderFirst";
                         });

TEST_F(PhysicsSceneTest, APinWhoseSectionsSitOffItsCentreOfMassStillBuildsAndStands) {
  // Two convex sections give a compound; placed off the centre of mass it must not nest.
  addFloor();
  GameObject& pin = scene.createObject("Pin");
  pin.transform().setPosition({0, 0, 0});
  RigidBody& body = pin.addComponent<RigidBody>();
  body.centerOfMass = {0, 1.2f, 0};
  TurnedCollider& shape = pin.addComponent<TurnedCollider>();
  // Each point is a radius and a height. Both sections contain the ring of radius 0.4 at height
  // 1.8, so the hulls meet without a gap. The lowest ring is at height 0, so the pin starts on the
  // floor and its transform should stay near y = 0, although the centre of mass is 1.2 higher.
  shape.sections = {{{0.3f, 0.0f}, {0.5f, 0.8f}, {0.4f, 1.8f}}, {{0.4f, 1.8f}, {0.25f, 2.5f}, {0.2f, 3.2f}}};
  shape.center = {0, 0, 0};
  steps(100);
  EXPECT_TRUE(physics.world().isValid(body.body()));
  EXPECT_NEAR(pin.transform().position().y, 0.0f, 0.05f) << "standing on its base";
  EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_F(PhysicsSceneTest, TriggerAndBallScriptsEachGetOneEnterAndOneExit) {
  physics.setGravity({0, 0, 0});
  GameObject& trigger = scene.createObject("Trigger");
  BoxCollider& box = trigger.addComponent<BoxCollider>();
  box.isTrigger = true;
  trigger.addComponent<ContactRecorder>();
  GameObject& ball = addBall({-3, 0, 0});
  ball.addComponent<ContactRecorder>();
  // Without gravity the ball keeps to the x axis. In 60 steps, or 1.2 s, it covers up to 12 units
  // from x = -3, enough to pass right through the box.
  ball.getComponent<RigidBody>()->setVelocity({10, 0, 0});
  journal().clear();

  steps(60);
  // ElementsAre also fixes the order: the trigger's script hears of each event before the ball's.
  EXPECT_THAT(events(), ElementsAre("Trigger triggerEnter Ball", "Ball triggerEnter Trigger",
                                     "Trigger triggerExit Ball", "Ball triggerExit Trigger"));
  EXPECT_GT(ball.transform().position().x, 5.0f);
}

TEST_F(PhysicsSceneTest, CollisionEnterReachesBothScriptsWithTheOtherObject) {
  GameObject& floor = addFloor();
  floor.addComponent<ContactRecorder>();
  GameObject& ball = addBall({0, 2, 0});
  ContactRecorder& ballScript = ball.addComponent<ContactRecorder>();
  journal().clear();

  steps(50);
  // Either script may be told first, so the order is left open here.
  EXPECT_THAT(events(), UnorderedElementsAre("Floor collisionEnter Ball", "Ball collisionEnter Floor"));
  // The ball has time to land and stay in contact, yet the enter callback must come just once.
  ASSERT_EQ(ballScript.collisions.size(), 1u);
  const Collision& hit = ballScript.collisions.front();
  EXPECT_EQ(hit.gameObject, &floor);
  EXPECT_EQ(hit.collider, floor.getComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidBody, nullptr) << "the floor is static";
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "pointing toward the ball";
  // The ball's underside falls 1.5 units, so it lands at about sqrt(2 * 84 * 1.5) = 15.9 units/s.
  EXPECT_GT(hit.relativeSpeed, 10.0f);
  const Collision& seenByFloor = floor.getComponent<ContactRecorder>()->collisions.front();
  EXPECT_EQ(seenByFloor.rigidBody, ball.getComponent<RigidBody>());
  // Each script gets the normal pointing toward its own object, so the floor sees the opposite
  // sign.
  EXPECT_NEAR(seenByFloor.normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsSceneTest, MovingATransformInAScriptTeleportsTheBody) {
  physics.setGravity({0, 0, 0});
  GameObject& ball = addBall({0, 0, 0});
  RigidBody& body = *ball.getComponent<RigidBody>();
  body.setVelocity({0, 0, 5});
  Recorder& mover = ball.addComponent<Recorder>();
  // The ball moves 0.1 a step, so z passes 1 after ten or eleven steps. The move sets z back to 0,
  // which makes the condition false again, and the step or two left bring z to 0.1 or 0.2.
  mover.whenFixedUpdate = [](Recorder& self) {
    if (self.transform().position().z > 1.0f) self.transform().setPosition({7, 3, 0});
  };
  steps(12);  // 0.24 s at 5 units/s: moved once, past z = 1
  const glm::vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 7.0f, 1e-4f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
  EXPECT_LT(p.z, 1.0f) << "moving on from where it was put";
  EXPECT_GT(p.z, 0.0f);
  EXPECT_NEAR(body.velocity().z, 5.0f, 1e-4f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsSceneTest, SleepPutsTheBodyWhereItsTransformIsAndLeavesItThere) {
  addFloor();
  GameObject& ball = addBall({0, 3, 0});
  RigidBody& body = *ball.getComponent<RigidBody>();
  steps(5);  // falling
  ball.transform().setPosition({2, 0.5f, 0});
  // No step has run since the transform was set, so sleep() itself has to bring the body there.
  // Otherwise it would fall asleep at the old place in mid-air.
  body.sleep();
  steps(25);
  EXPECT_TRUE(physics.world().isSleeping(body.body()));
  // Compared exactly: a sleeping body must not write even a rounding difference back to the
  // transform.
  EXPECT_EQ(ball.transform().position(), glm::vec3(2, 0.5f, 0));
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsSceneTest, LayerCollisionMasksFromTheSceneFileKeepATriggerToItsLayers) {
  physics.setGravity({0, 0, 0});
  // 1024 is 1 << 10, so the mask lets layer 12, the trigger's, meet layer 10, the pin's, but not
  // layer 9, the ball's.
  const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
    {"name": "physics", "components": [{"type": "PhysicsSettings", "gravity": [0, 0, 0],
                                        "layerCollisionMasks": [[12, 1024]]}]},
    {"name": "Trigger", "layer": 12, "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Pin", "layer": 10, "position": [-3, 0, 0],
     "components": [{"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.2}]},
    {"name": "Ball", "layer": 9, "position": [-3, 0, 0.3],
     "components": [{"type": "RigidBody"}, {"type": "SphereCollider", "radius": 0.2}]}
  ]})");
  SceneBuilder builder("masks", "masks.json", document, &services);
  // step() returns true while there is more to build. The loop also ends on failure, so failed()
  // is checked before the scene is taken.
  while (builder.step(100)) {
  }
  ASSERT_FALSE(builder.failed()) << builder.error();
  std::unique_ptr<Scene> built = builder.takeScene();
  built->awakeAll();
  built->find("Trigger")->addComponent<ContactRecorder>();
  for (const char* name : {"Pin", "Ball"}) built->find(name)->getComponent<RigidBody>()->setVelocity({10, 0, 0});
  journal().clear();
  // steps() would run the scripts of the fixture's own scene, not of this one, so the physics
  // system is stepped directly.
  for (int i = 0; i < 60; ++i) physics.step(kStep);
  EXPECT_THAT(events(), ElementsAre("Trigger triggerEnter Pin", "Trigger triggerExit Pin"));
  EXPECT_GT(built->find("Ball")->transform().position().x, 5.0f) << "the ball passed through unseen";
  for (GameObject* root : std::vector<GameObject*>(built->roots())) built->destroy(*root);
  built->processDestroyed();
}

// The pit floor's rolling friction comes from the scene file: balls rolling on the rough floor
// stop and sleep, those on the smooth one roll on.
TEST_F(PhysicsSceneTest, RollingFrictionFromTheSceneFileStopsABallRollingOnThatFloor) {
  // The two lanes differ only in place and rollingFriction. Angular drag is 0, so it cannot be
  // what stops the ball on the rough floor.
  const nlohmann::json document = nlohmann::json::parse(R"({"objects": [
    {"name": "Rough", "position": [-10, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [10, 1, 40], "rollingFriction": 1.0}]},
    {"name": "Smooth", "position": [10, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 40]}]},
    {"name": "OnRough", "position": [-10, 0.5, 0],
     "components": [{"type": "RigidBody", "angularDrag": 0}, {"type": "SphereCollider", "radius": 0.5}]},
    {"name": "OnSmooth", "position": [10, 0.5, 0],
     "components": [{"type": "RigidBody", "angularDrag": 0}, {"type": "SphereCollider", "radius": 0.5}]}
  ]})");
  SceneBuilder builder("rolling", "rolling.json", document, &services);
  while (builder.step(100)) {
  }
  ASSERT_FALSE(builder.failed()) << builder.error();
  std::unique_ptr<Scene> built = builder.takeScene();
  built->awakeAll();
  for (const char* name : {"OnRough", "OnSmooth"}) {
    RigidBody& ball = *built->find(name)->getComponent<RigidBody>();
    ball.setVelocity({0, 0, 2});
    // Matches rolling without slipping: 4 rad/s times the radius of 0.5 gives the 2 units/s set
    // above, so sliding friction has nothing to correct at the start.
    ball.setAngularVelocity({4, 0, 0});
  }
  for (int i = 0; i < 150; ++i) physics.step(kStep);
  EXPECT_TRUE(physics.world().isSleeping(built->find("OnRough")->getComponent<RigidBody>()->body()));
  EXPECT_GT(built->find("OnSmooth")->getComponent<RigidBody>()->velocity().z, 1.5f);
  for (GameObject* root : std::vector<GameObject*>(built->roots())) built->destroy(*root);
  built->processDestroyed();
}

TEST_F(PhysicsSceneTest, HiddenObjectLeavesTheWorldAndComesBackWhereItsTransformIs) {
  addFloor();
  GameObject& ball = addBall({0, 5, 0});
  steps(1);
  EXPECT_EQ(physics.world().bodyCount(), 2u);
  ball.setActive(false);
  // Checked without a step in between: hiding the object removes its body at once.
  EXPECT_EQ(physics.world().bodyCount(), 1u);
  ball.transform().setPosition({2, 3, 0});
  ball.setActive(true);
  steps(1);
  EXPECT_EQ(physics.world().bodyCount(), 2u);
  EXPECT_NEAR(ball.transform().position().x, 2.0f, 1e-4f);
  // One step of free fall from rest is only 84 * 0.02 * 0.02, about 0.03.
  EXPECT_NEAR(ball.transform().position().y, 3.0f, 0.1f);
}

TEST_F(PhysicsSceneTest, DestroyedBodiesLeaveTheWorldAndLaterStepsAreSafe) {
  addFloor();
  for (bool rigidBodyFirst : {true, false}) {
    GameObject& ball = addBall({0, 5, 0}, rigidBodyFirst);
    steps(1);
    EXPECT_EQ(physics.world().bodyCount(), 2u);
    scene.destroy(ball);
    // The first step ends by removing the ball, and the second runs the physics without it.
    steps(2);
    EXPECT_EQ(physics.world().bodyCount(), 1u);
  }
  // A disabled body is never hidden, so nothing may wait to build it once it is gone.
  GameObject& idle = scene.createObject("Idle");
  idle.addComponent<RigidBody>().setEnabled(false);
  idle.addComponent<SphereCollider>();
  scene.destroy(idle);
  scene.processDestroyed();
  steps(2);
  EXPECT_EQ(physics.world().bodyCount(), 1u);
}

TEST_F(PhysicsSceneTest, RaycastHonoursTheLayerMaskAndReturnsTheObject) {
  auto addBox = [&](const char* name, float x, int layer, bool isTrigger) -> GameObject& {
    GameObject& box = scene.createObject(name);
    box.setLayer(layer);
    box.transform().setPosition({x, 0, 0});
    box.addComponent<BoxCollider>().isTrigger = isTrigger;
    return box;
  };
  // This trigger stands in front of both boxes and shares layer 9 with Far, so the layer 9 case
  // also shows that rays pass through triggers.
  addBox("Sensor", 2, 9, true);
  GameObject& near = addBox("Near", 5, 8, false);
  GameObject& far = addBox("Far", 10, 9, false);

  struct Case {
    std::uint32_t mask;
    GameObject* expected;
    float distance;
  };
  // Boxes are 1 wide, so the ray meets their near faces at 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5. Layer
  // 3 holds nothing.
  for (const Case& c : {Case{0xffffffffu, &near, 4.5f}, Case{1u << 9, &far, 9.5f}, Case{1u << 3, nullptr, 0}}) {
    SCOPED_TRACE(c.mask);
    const std::optional<PhysicsHit> hit = physics.raycast({0, 0, 0}, {1, 0, 0}, 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject, c.expected);
    EXPECT_EQ(hit->collider, c.expected->getComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(hit->point.x, c.distance, 0.02f);
  }
  // A ray of length 3 passes the sensor but ends before Near's face at 4.5.
  EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 3.0f).has_value()) << "triggers are never hit";
}

// Three balls thrown at a stack of boxes, built in a fixed order.
std::vector<glm::vec3> runRack(int stepCount) {
  // A new world for each call, so nothing carries over from one run to the next.
  PhysicsScene world;
  world.addFloor();
  for (int i = 0; i < 4; ++i) {
    GameObject& box = world.scene.createObject("Box" + std::to_string(i));
    // Each box sits 0.1 further along z than the one below, so the stack is not symmetrical when
    // it is hit.
    box.transform().setPosition({5.0f, 0.5f + 1.0f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
    box.addComponent<RigidBody>().mass = 0.5f;
    box.addComponent<BoxCollider>();
  }
  std::vector<GameObject*> balls;
  for (int i = 0; i < 3; ++i) {
    GameObject& ball = world.addBall({-5.0f, 0.5f + static_cast<float>(i), 0.3f * static_cast<float>(i)});
    ball.getComponent<RigidBody>()->setVelocity({20.0f + static_cast<float>(i), 0, 0});
    balls.push_back(&ball);
  }
  world.steps(stepCount);
  std::vector<glm::vec3> out;
  for (const GameObject* ball : balls) out.push_back(ball->transform().position());
  // The lowest box goes last, where the test reads it with back().
  out.push_back(world.scene.find("Box0")->transform().position());
  return out;
}

TEST(PhysicsSceneDeterminism, TwoScenesBuiltAlikeEndBitForBitAlike) {
  log::setEchoToStderr(false);
  const std::vector<glm::vec3> first = runRack(150);
  const std::vector<glm::vec3> second = runRack(150);
  log::setEchoToStderr(true);
  ASSERT_EQ(first.size(), second.size());
  // Compares bytes, not values within a tolerance, so a difference in the last bit of any
  // coordinate fails.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
  EXPECT_GT(first.back().x, 5.5f) << "the rack was hit, so the runs did something worth comparing";
}

}  // namespace
}  // namespace pinrova
