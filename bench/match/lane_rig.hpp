#pragma once
// The game scene's world (approach, lane, gutters, deck, pit, walls, triggers, pins and ball) built
// from assets/scenes/1.json into a physics system of its own, with nothing else running: the
// controller's part in a shot (the height clamp before each step, the pocket scatter on the first
// pin contact, counting pins that leave a pin trigger) is done here, the way the match does it.
// Used by the pin-action benchmark to throw thousands of balls quickly.

#include <array>
#include <filesystem>
#include <memory>
#include <random>

#include <glm/vec3.hpp>

#include "platform/physics_scene/physics_system.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/services.hpp"

namespace pinrova {

class GameObject;
class RigidBody;

struct ShotResult {
  std::array<bool, 10> down{};  // left a pin trigger during the shot (or the 3.5 s after it)
  int pinsDown = 0;
  bool strike = false;
  bool split = false;        // head pin down and the standing pins fall apart into groups
  int outOfBounds = 0;       // pins outside the walls, above the masking unit or under the floor
  bool reachedEnd = false;   // the ball entered the end trigger
  bool scattered = false;    // the pocket scatter was applied
  bool hit = false;          // the ball touched a pin
  float xAtFirstHit = 0.0f;  // the ball's x at its first pin contact
  float speedOnDeck = 0.0f;  // the ball's speed as it rolled onto the pin deck
};

// True for a leave (standing pins, index 0-9) that counts as a split.
bool isSplit(const std::array<bool, 10>& standing);

class LaneRig {
 public:
  explicit LaneRig(const std::filesystem::path& sceneFile);
  ~LaneRig();

  // Ten pins upright and still at their spots, asleep as the match stands them, the ball back at
  // its start.
  void standRack();
  // Wakes the standing pins, so they settle on their own (as the scene's first rack does).
  void wakePins();
  // Rolls the ball from `start` with `velocity` at the standing pins (a second ball rolls at what
  // the first left: fallen pins are taken off first, as the match does). Runs until 3.5 s after
  // the ball reaches the end trigger, or 10 s at most.
  ShotResult roll(glm::vec3 start, glm::vec3 velocity, bool pocketScatter, std::mt19937_64& random);
  // Takes the pins that fell off the lane, the way the match does before a second ball.
  void clearFallenPins();
  // Simulates `seconds` with the ball at rest at its start: how many pins left their triggers.
  int idle(double seconds);

  glm::vec3 pinSpot(int index) const { return spots_[static_cast<std::size_t>(index)]; }
  glm::vec3 ballStart() const { return ballStart_; }
  const std::array<bool, 10>& fallen() const { return fallen_; }


  // Called by the rig's trigger and contact recorders.
  void pinLeftTrigger(int index) { fallen_[static_cast<std::size_t>(index)] = true; }
  void ballTouched(GameObject& other);
  void ballEntered(GameObject& trigger);

 private:
  void step();
  int countOutOfBounds() const;

  PhysicsSystem physics_;
  Services services_;
  std::unique_ptr<Scene> scene_;
  RigidBody* ball_ = nullptr;
  std::array<RigidBody*, 10> pins_{};
  std::array<glm::vec3, 10> spots_{};
  glm::vec3 ballStart_{0.0f};
  std::array<bool, 10> fallen_{};
  bool hitStarted_ = false;
  bool reachedEnd_ = false;
  bool scatterOn_ = false;
  bool scattered_ = false;
  float xAtFirstHit_ = 0.0f;
  float speedOnDeck_ = -1.0f;
  std::mt19937_64* random_ = nullptr;
};

}  // namespace pinrova
