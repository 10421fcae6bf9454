#pragma once
// What a rigid body is made of, and the handle it is reached by afterwards.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/shape_def.hpp"

namespace pinrova {

// A body in a PhysicsWorld. The generation changes whenever its slot is reused, so a handle to a
// destroyed body stays detectably dead (PhysicsWorld::isValid). Generation 0 is never handed out.
struct BodyId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  friend bool operator==(BodyId, BodyId) = default;
};

// Every field has a usable default; units are game units, seconds and radians.
struct BodyDef {
  ShapeDef shape;                                 // a sphere of radius 0.5
  float mass = 1.0f;                              // 0 makes the body static (unless kinematic)
  bool kinematic = false;                         // placed by setPose only; dynamic bodies meet it, it never yields
  bool trigger = false;                           // reports overlaps, takes no part in contacts or ray casts
  glm::vec3 position{0.0f};                       // of the centre of mass, the body's origin
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 linearVelocity{0.0f};                 // units per second
  glm::vec3 angularVelocity{0.0f};                // radians per second, world axes
  float friction = 0.6f;                          // a pair's friction is the product of its two bodies'
  // Resists rolling and turning on the spot; a pair gets each side's times the other's friction.
  float rollingFriction = 0.0f;                   // keep 0 on a ball: Bullet's rolling friction bends paths
  float restitution = 0.0f;                       // a pair's bounce is the product of its two bodies'
  float linearDamping = 0.0f;                     // fraction of velocity lost per second
  float angularDamping = 0.05f;                   // fraction of spin lost per second
  bool continuousCollision = false;               // swept-sphere back-stop for small fast bodies
  float sleepLinearThreshold = 0.05f;             // units per second; low, so a wobbling pin keeps moving
  float sleepAngularThreshold = 0.1f;             // radians per second
  bool allowSleep = true;                         // false keeps the body awake for good
  std::uint32_t layer = 0;                        // 0-31, for ray masks and the layer collision matrix
  std::uint64_t userId = 0;                       // opaque to physics; the engine maps it to its scene object
};

}  // namespace pinrova
