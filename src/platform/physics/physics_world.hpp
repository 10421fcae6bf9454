#pragma once
// [SECTION] index
//   Settings      — gravity, substep length, solver iterations
//   Bodies        — create and destroy by handle, pose, velocities, forces, explosion
//   Stepping      — one outer step, then read the step's events
//   Queries       — ray cast with a layer mask, the layer collision matrix, a state hash
//
// One Bullet world. Nothing here knows of scene objects: a body carries an opaque userId and the
// engine maps it back. Callers never see Bullet types.
//
// Stepping. step(dt) runs ceil(dt / maxSubstepSeconds) equal Bullet substeps (0.02 s with the
// default 1/150 s gives three of 1/150 s), so every outer step simulates exactly dt. While Bullet
// runs, contacts and overlaps are only recorded; after step() returns, the four event arrays hold
// what happened during that step, in substep order, each substep's events sorted by body index.
// They are replaced by the next step. None of the caller's code runs inside Bullet.
//
// Contacts. A pair of bodies (at least one dynamic, neither a trigger) begins touching when one of
// its contact points reaches zero or negative distance, and ends when Bullet has dropped its last
// contact point (it does once the surfaces move apart by its small breaking threshold). That slack
// keeps a resting or rolling body from flickering between touching and not.
//
// Triggers. A trigger's overlap set holds every dynamic or kinematic body whose shape shares a
// point with the trigger's (the exact shapes, margins included, not bounding boxes); static bodies
// are never reported. The set is compared after every substep: a new member is an enter, a lost one
// an exit. The test is a yes/no overlap query, far cheaper than the contact points a pair that
// pushes gets; it is skipped for a sleeping body that has not been moved, which keeps its answer.
// A trigger needs a volume: a triangle mesh cannot be one.
//
// Sleeping. A dynamic body falls asleep once it and every body touching it have been still for a
// while, and sleeps until something touches it or moves it; putToSleep sends it to sleep at once.
// Bodies that are merely close do not keep each other awake. A step in which every body sleeps and
// none has been moved is skipped: it would change nothing.
//
// Destroying or disabling a body produces no events: it is silently dropped from every contact and
// overlap set. Events already reported for the last step keep its old handle (isValid fails).
//
// Forces. addForce and addExplosionForce act during the next step only, as an impulse of
// force × dt at its start, the way a game engine's default force mode does. addImpulse and
// addTorqueImpulse change the velocity at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/body_def.hpp"
#include "platform/physics/physics_events.hpp"
#include "platform/physics/shape_def.hpp"

namespace pinrova {

struct WorldSettings {
  glm::vec3 gravity{0.0f, -84.0f, 0.0f};     // 9.81 m/s² at 1 unit = 0.117 m
  // Bullet's internal step is at most this long. Pin action measured at 1/150 s plays as it does
  // at 1/250 s (strike, split and leave rates alike) for 60 % of the cost.
  float maxSubstepSeconds = 1.0f / 150.0f;
  int solverIterations = 10;                 // pins rarely stack, so 20 bought nothing measurable
  // How long a body stays under its sleep thresholds before it falls asleep. Short, so the pins a
  // shot has scattered stop costing soon after they come to rest. Bullet keeps this for the whole
  // process: the world made last sets it for all.
  float sleepAfterSeconds = 0.3f;
};

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kLayerCount = 32;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  PhysicsWorld(PhysicsWorld&&) noexcept;
  PhysicsWorld& operator=(PhysicsWorld&&) noexcept;

  // --- Bodies ---------------------------------------------------------------------------------
  // Returns an invalid handle (and logs why) when the definition cannot make a body.
  BodyId createBody(const BodyDef& def);
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;
  std::size_t bodyCount() const;

  glm::vec3 getPosition(BodyId body) const;
  glm::quat getRotation(BodyId body) const;
  // Teleports: no velocity is derived from the jump, not even for a kinematic body.
  void setPose(BodyId body, glm::vec3 position, glm::quat rotation);

  // Velocities of kinematic and static bodies are derived from their motion; setting them is ignored.
  glm::vec3 getLinearVelocity(BodyId body) const;
  void setLinearVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 getAngularVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, glm::vec3 velocity);

  // Dynamic bodies only; others are left alone.
  void addForce(BodyId body, glm::vec3 force);
  void addImpulse(BodyId body, glm::vec3 impulse);
  void addTorqueImpulse(BodyId body, glm::vec3 angularImpulse);
  // A force of `force` along the line from the (lowered) centre to the body's centre of mass,
  // falling off linearly with the distance from `centre` to the centre of mass, zero at `radius`
  // and beyond (radius 0 means no falloff). `upwardsModifier` lowers the centre along -y by that
  // much for the direction only, so bodies are thrown upwards.
  void addExplosionForce(BodyId body, float force, glm::vec3 centre, float radius, float upwardsModifier);

  // Kinematic and dynamic swap in place; static bodies stay static.
  void setKinematic(BodyId body, bool kinematic);
  bool isKinematic(BodyId body) const;
  // A disabled body leaves the simulation (no contacts, no ray hits) but keeps its handle and state.
  void setEnabled(BodyId body, bool enabled);
  bool isEnabled(BodyId body) const;
  void wakeUp(BodyId body);
  // Stops the body and sends it to sleep now: for a body set down at rest (a pin stood on its
  // spot), which would otherwise be simulated standing still until it falls asleep by itself.
  // Ignored for bodies that may not sleep.
  void putToSleep(BodyId body);
  bool isSleeping(BodyId body) const;

  float getMass(BodyId body) const;
  // Principal moments about the centre of mass, from the shape's volume at uniform density.
  glm::vec3 getLocalInertia(BodyId body) const;
  std::uint64_t getUserId(BodyId body) const;
  std::uint32_t getLayer(BodyId body) const;
  void setLayer(BodyId body, std::uint32_t layer);

  void setGravity(glm::vec3 gravity);
  glm::vec3 getGravity() const;

  // --- Stepping -------------------------------------------------------------------------------
  void step(float fixedStepSeconds);

  // Events of the last step (see the notes at the top).
  const std::vector<ContactEvent>& contactBegins() const;
  const std::vector<ContactEndEvent>& contactEnds() const;
  const std::vector<TriggerEvent>& triggerEnters() const;
  const std::vector<TriggerEvent>& triggerExits() const;

  // --- Queries --------------------------------------------------------------------------------
  // Closest hit along `direction` (need not be unit) within maxDistance on a layer in layerMask.
  // Triggers and disabled bodies are never hit.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::uint32_t layerMask = kAllLayers) const;

  // Whether bodies on the two layers collide (all pairs do at first). Meant for set-up: bodies
  // already in the world on either layer are re-added to pick the change up.
  void setLayerCollision(std::uint32_t layerA, std::uint32_t layerB, bool collide);
  bool getLayerCollision(std::uint32_t layerA, std::uint32_t layerB) const;

  // A hash of every body's pose and velocities, bit for bit: equal runs give equal hashes.
  std::uint64_t stateHash() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace pinrova
