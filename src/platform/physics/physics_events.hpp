#pragma once
// What one physics step reports, and what a ray cast returns. Plain values, read after the step.

#include <glm/vec3.hpp>

#include "platform/physics/body_def.hpp"

namespace pinrova {

// Two bodies started touching. bodyA has the lower index of the two.
struct ContactEvent {
  BodyId bodyA;
  BodyId bodyB;
  glm::vec3 point{0.0f};    // the deepest contact point, world space
  glm::vec3 normal{0.0f};   // unit, pointing from bodyB towards bodyA
  float relativeSpeed = 0;  // speed of A relative to B at the point, just before the touch (units per second)
};

// Two bodies stopped touching. bodyA has the lower index of the two.
struct ContactEndEvent {
  BodyId bodyA;
  BodyId bodyB;
};

// A body entered or left a trigger's volume.
struct TriggerEvent {
  BodyId trigger;
  BodyId other;
};

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit surface normal at the point
  float distance = 0;      // from the ray's origin
  BodyId body;
};

}  // namespace pinrova
