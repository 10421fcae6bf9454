#pragma once
// Lays a trail behind a moving object: the particle system on the same object emits by distance
// travelled (`particlesPerUnit`), so a rolling ball leaves an even band of particles whatever its
// speed, and a ball at rest leaves nothing. A jump longer than `maxStepUnits` in one frame (the
// ball put back on the approach) draws no line across the lane.

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class ParticleSystem;

class BallTrail : public Behaviour {
 public:
  float particlesPerUnit = 3.0f;
  float maxStepUnits = 6.0f;
  int emittedCount = 0;  // particles laid so far (for checks and tuning)

  void onShown() override;
  void onUpdate() override;

 private:
  ParticleSystem* particles_ = nullptr;
  glm::vec3 lastPosition_{0.0f};
  float carry_ = 0.0f;  // the part of a particle owed from earlier frames
};

void registerBallTrail();

}  // namespace pinrova
