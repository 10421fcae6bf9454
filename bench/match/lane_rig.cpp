/*
 * Throws balls at ten pins in a physics-only copy of the scene and reports what fell. The
 * constructor strips the scene document, builds it against the rig's own physics system and
 * attaches recorders to the ball and the pin triggers. Those recorders set flags in the rig, and
 * roll steps the world and turns the flags into a result. Pin flags last from one standRack to the
 * next, so callers stand a rack, roll, and clear the fallen pins before a second ball.
 */
#include "lane_rig.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_loader.hpp"

namespace pinrova {

namespace {

constexpr float kStepSeconds = 0.02f;
constexpr double kSettleSeconds = 3.5;  // the match counts pins until the ball is reset
constexpr double kLongestShotSeconds = 10.0;
constexpr float kBallHeightLimit = 1.0f;
constexpr float kDeckStartZ = 80.0f;  // 6 units short of the head pin

// The bounds nothing may leave: inside the kickbacks, short of the pit cushion and the front
// wall, above the pit floor and under the masking unit.
constexpr float kWallX = 6.5f, kFrontZ = -12.0f, kBackZ = 100.0f, kFloorY = -2.5f, kCeilingY = 7.0f;

// Pins are numbered 1; 2 3; 4 5 6; 7 8 9 10 by rows (index 0-9).
constexpr std::array<int, 10> kRow{0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
// Row and column place a pin in the triangle: index 4, the fifth pin, is row 2, column 1.
constexpr std::array<int, 10> kCol{0, 0, 1, 0, 1, 2, 0, 1, 2, 3};

// Gives -1 for a place outside the triangle, such as row 4 or column -1, so isSplit can probe
// neighbours without range checks.
int pinAt(int row, int col) {
  for (int i = 0; i < 10; ++i) {
    if (kRow[static_cast<std::size_t>(i)] == row && kCol[static_cast<std::size_t>(i)] == col) return i;
  }
  return -1;
}

class PinTriggerRecorder : public Behaviour {
 public:
  explicit PinTriggerRecorder(LaneRig& rig) : rig_(rig) {}
  void onTriggerExit(Collider& other) override {
    GameObject& pin = other.gameObject();
    if (!pin.compareTag("pinTag")) return;
    // Skips the three letters of names like pin7, giving index 7. The index goes into fallen_
    // unchecked, so tagged pins must be named pin0 to pin9.
    rig_.pinLeftTrigger(std::atoi(pin.name().c_str() + 3));
  }

 private:
  LaneRig& rig_;
};

class BallRecorder : public Behaviour {
 public:
  explicit BallRecorder(LaneRig& rig) : rig_(rig) {}
  void onCollisionEnter(const Collision& collision) override { rig_.ballTouched(*collision.gameObject); }
  void onTriggerEnter(Collider& other) override { rig_.ballEntered(other.gameObject()); }

 private:
  LaneRig& rig_;
};

// Ends the process, so the constructor can use the pointers it has checked without further tests.
void fail(const std::string& why) {
  std::fprintf(stderr, "lane rig: %s\n", why.c_str());
  std::exit(1);
}

// Only the world: the interface, cameras, sounds and scripts are left out.
nlohmann::json worldOnly(const nlohmann::json& document) {
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& object : document.at("objects")) {
    const std::string name = object.at("name");
    if (name == "physics" || name == "approach" || name == "levelParent") objects.push_back(object);
    if (name == "ball") {
      nlohmann::json ball = object;
      ball.erase("children");
      objects.push_back(ball);
    }
  }
  // Only the physics stays: scripts and looks go, and the rig's recorders take the place of the
  // pin triggers' script.
  const auto isPhysics = [](const std::string& type) {
    return type == "PhysicsSettings" || type == "RigidBody" || type.ends_with("Collider");
  };
  // A std::function because the lambda calls itself for children. Objects left without components
  // stay in the tree, which keeps paths such as levelParent/pinTriggers/pinTrigger0 findable.
  std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& o) {
    if (o.contains("components")) {
      nlohmann::json kept = nlohmann::json::array();
      for (const auto& c : o["components"]) {
        if (isPhysics(c.at("type").get<std::string>())) kept.push_back(c);
      }
      o["components"] = kept;
    }
    if (o.contains("children")) {
      for (auto& child : o["children"]) strip(child);
    }
  };
  for (auto& o : objects) strip(o);
  return {{"objects", objects}};
}

}  // namespace

// Flood fill from the lowest standing pin: a split is a leave it cannot cover. Indices 6 and 9
// alone give count 2 and seen 1, so true; 1, 2 and 4 are linked through 4, so false.
bool isSplit(const std::array<bool, 10>& standing) {
  if (standing[0]) return false;
  int count = 0, first = -1;
  for (int i = 0; i < 10; ++i) {
    if (standing[static_cast<std::size_t>(i)]) {
      ++count;
      if (first < 0) first = i;
    }
  }
  if (count < 2) return false;
  // Standing pins hang together when they touch diagonally (one row to the next); two pins of one
  // row with the pin in front of them gone are apart.
  std::array<bool, 10> reached{};
  std::array<int, 10> stack{};
  int top = 0, seen = 0;
  stack[static_cast<std::size_t>(top++)] = first;
  reached[static_cast<std::size_t>(first)] = true;
  while (top > 0) {
    const int p = stack[static_cast<std::size_t>(--top)];
    ++seen;
    const int r = kRow[static_cast<std::size_t>(p)], c = kCol[static_cast<std::size_t>(p)];
    // Two neighbours in the row behind, two in the row in front: for index 4 these are 7, 8, 2 and
    // 1.
    for (int n : {pinAt(r + 1, c), pinAt(r + 1, c + 1), pinAt(r - 1, c), pinAt(r - 1, c - 1)}) {
      if (n >= 0 && standing[static_cast<std::size_t>(n)] && !reached[static_cast<std::size_t>(n)]) {
        // Marked when pushed, not when popped, so a pin enters the stack once and ten slots are
        // enough.
        reached[static_cast<std::size_t>(n)] = true;
        stack[static_cast<std::size_t>(top++)] = n;
      }
    }
  }
  return seen < count;
}

LaneRig::LaneRig(const std::filesystem::path& sceneFile) {
  // The static initialiser registers the components once per process, however many rigs are built.
  static const bool registered = [] {
    registerEngineComponents();
    return true;
  }();
  (void)registered;
  nlohmann::json document;
  SceneLoadError error;
  if (!readSceneDocument(sceneFile, document, error)) fail(error.message);
  services_.physics = &physics_;
  SceneBuilder builder("1", sceneFile.string(), worldOnly(document), &services_);
  while (builder.step(1000)) {
  }
  if (builder.failed()) fail(builder.error());
  scene_ = builder.takeScene();
  scene_->awakeAll();

  GameObject* ball = scene_->find("ball");
  if (!ball || !(ball_ = ball->getComponent<RigidBody>())) fail("no ball with a rigid body");
  ballStart_ = ball->transform().position();
  ball->addComponent<BallRecorder>(*this);
  for (int i = 0; i < 10; ++i) {
    GameObject* pin = scene_->find("pin" + std::to_string(i));
    GameObject* trigger = scene_->find("levelParent/pinTriggers/pinTrigger" + std::to_string(i));
    if (!pin || !trigger || !(pins_[static_cast<std::size_t>(i)] = pin->getComponent<RigidBody>())) {
      fail("pin " + std::to_string(i) + " or its trigger is missing");
    }
    spots_[static_cast<std::size_t>(i)] = pin->transform().position();
    trigger->addComponent<PinTriggerRecorder>(*this);
  }
}

LaneRig::~LaneRig() = default;

void LaneRig::ballTouched(GameObject& other) {
  if (!other.compareTag("pinTag") || hitStarted_) return;
  hitStarted_ = true;
  const glm::vec3 at = ball_->transform().position();
  xAtFirstHit_ = at.x;
  bool anyDown = false;
  for (bool d : fallen_) anyDown = anyDown || d;
  // Scatter needs a rack with no pin marked down and an off-centre hit with |x| strictly between
  // 0.4 and 1.5: -0.9 scatters, 0.2 and 1.6 do not.
  if (!scatterOn_ || anyDown || !(std::abs(at.x) > 0.4f && std::abs(at.x) < 1.5f)) return;
  // The controller's pocket scatter: an explosion from the ball with a fresh force for each pin.
  std::uniform_real_distribution<float> force(87.0f, 250.0f);
  // The forces come from the generator the caller also uses for its throws, so a scatter shifts
  // the numbers later throws get.
  for (RigidBody* pin : pins_) {
    if (pin->gameObject().activeInHierarchy()) pin->addExplosionForce(force(*random_), at, 11.0f, 3.0f);
  }
  scattered_ = true;
}

// Reaching the end lifts the height clamp in step and starts roll's settling time.
void LaneRig::ballEntered(GameObject& trigger) {
  if (trigger.name() == "endTrigger") reachedEnd_ = true;
}

void LaneRig::standRack() {
  for (std::size_t i = 0; i < 10; ++i) {
    RigidBody* pin = pins_[i];
    // Switched on first, since clearFallenPins may have deactivated it.
    pin->gameObject().setActive(true);
    pin->setVelocity(glm::vec3(0.0f));
    pin->setAngularVelocity(glm::vec3(0.0f));
    pin->transform().setRotation(glm::quat(1, 0, 0, 0));
    pin->transform().setPosition(spots_[i]);
    pin->sleep();  // as the match stands them: asleep until the ball or another pin comes near
  }
  fallen_ = {};
}

void LaneRig::wakePins() {
  for (RigidBody* pin : pins_) pin->wakeUp();
}

// The fallen_ marks stay set, so the next roll still counts these pins: 7 down, then 2 more,
// reports 9, and the caller subtracts the first 7.
void LaneRig::clearFallenPins() {
  for (std::size_t i = 0; i < 10; ++i) {
    if (fallen_[i]) pins_[i]->gameObject().setActive(false);
  }
}

void LaneRig::step() {
  // The controller holds the ball on the lane until it reaches the end.
  if (!reachedEnd_) {
    // Only the height is changed; the velocity is kept, so the clamp may act again on the next
    // step.
    glm::vec3 p = ball_->transform().position();
    if (p.y > kBallHeightLimit) {
      p.y = kBallHeightLimit;
      ball_->transform().setPosition(p);
    }
  }
  physics_.step(kStepSeconds);
  // The speed the ball brings to the rack.
  if (speedOnDeck_ < 0.0f && ball_->transform().position().z >= kDeckStartZ) speedOnDeck_ = glm::length(ball_->velocity());
}

int LaneRig::countOutOfBounds() const {
  int out = 0;
  for (RigidBody* pin : pins_) {
    if (!pin->gameObject().activeInHierarchy()) continue;
    const glm::vec3 p = pin->worldCenterOfMass();
    // A NaN coordinate makes these comparisons false, so the finite check on the sum is what
    // catches it.
    if (std::abs(p.x) > kWallX || p.z < kFrontZ || p.z > kBackZ || p.y < kFloorY || p.y > kCeilingY ||
        !std::isfinite(p.x + p.y + p.z)) {
      ++out;
    }
  }
  return out;
}

ShotResult LaneRig::roll(glm::vec3 start, glm::vec3 velocity, bool pocketScatter, std::mt19937_64& random) {
  hitStarted_ = false;
  reachedEnd_ = false;
  scattered_ = false;
  xAtFirstHit_ = 0.0f;
  // Negative means not measured yet: step fills it once, when z first reaches 80, and it stays -1
  // if the ball never gets there.
  speedOnDeck_ = -1.0f;
  scatterOn_ = pocketScatter;
  random_ = &random;
  ball_->transform().setPosition(start);
  ball_->transform().setRotation(glm::quat(1, 0, 0, 0));
  ball_->setVelocity(velocity);
  ball_->setAngularVelocity(glm::vec3(0.0f));

  double t = 0.0, endAt = -1.0;
  // endAt stays negative until the end trigger is entered. An end at 2.0 s stops the loop near 5.5
  // s; an end at 8.0 s stops it at the 10 s cap, not at 11.5 s.
  while (t < kLongestShotSeconds && (endAt < 0.0 || t < endAt + kSettleSeconds)) {
    step();
    t += kStepSeconds;
    if (reachedEnd_ && endAt < 0.0) endAt = t;
  }
  ShotResult result;
  result.down = fallen_;
  std::array<bool, 10> standing{};
  for (std::size_t i = 0; i < 10; ++i) {
    standing[i] = pins_[i]->gameObject().activeInHierarchy() && !fallen_[i];
    result.pinsDown += fallen_[i] ? 1 : 0;
  }
  result.strike = result.pinsDown == 10;
  result.split = isSplit(standing);
  result.outOfBounds = countOutOfBounds();
  result.reachedEnd = reachedEnd_;
  result.scattered = scattered_;
  result.hit = hitStarted_;
  result.xAtFirstHit = xAtFirstHit_;
  result.speedOnDeck = speedOnDeck_;
  // The ball waits at its start for the next throw.
  ball_->transform().setPosition(ballStart_);
  ball_->setVelocity(glm::vec3(0.0f));
  ball_->setAngularVelocity(glm::vec3(0.0f));
  return result;
}

// Clears no marks first, so the count covers everything since the last standRack. Ten seconds are
// about 500 steps.
int LaneRig::idle(double seconds) {
  for (double t = 0.0; t < seconds; t += kStepSeconds) step();
  int n = 0;
  for (bool d : fallen_) n += d ? 1 : 0;
  return n;
}

}  // namespace pinrova
