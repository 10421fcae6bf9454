#include "shop/store/ball_trail.hpp"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/log.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

void BallTrail::onShown() {
  particles_ = gameObject().getComponent<ParticleSystem>();
  if (!particles_) log::error("BallTrail '{}': no particle system beside it", gameObject().path());
  lastPosition_ = transform().position();
  carry_ = 0.0f;
}

void BallTrail::onUpdate() {
  const glm::vec3 now = transform().position();
  const glm::vec3 before = lastPosition_;
  lastPosition_ = now;
  const float step = glm::length(now - before);
  if (!particles_ || step > maxStepUnits) return;
  carry_ += step * particlesPerUnit;
  const int due = static_cast<int>(carry_);
  if (due <= 0) return;
  carry_ -= static_cast<float>(due);
  // Particles are born where their object stands: walk it along this frame's path while emitting,
  // so a fast ball leaves a band and not a row of blobs, then put it back.
  Transform& self = transform();
  const glm::vec3 local = self.localPosition();
  for (int i = 1; i <= due; ++i) {
    self.setPosition(glm::mix(before, now, static_cast<float>(i) / static_cast<float>(due)));
    particles_->emit(1);
  }
  self.setLocalPosition(local);
  emittedCount += due;
}

void registerBallTrail() {
  ClassRegistry::instance()
      .add<BallTrail>("BallTrail")
      .field("particlesPerUnit", &BallTrail::particlesPerUnit)
      .field("maxStepUnits", &BallTrail::maxStepUnits)
      .field("emittedCount", &BallTrail::emittedCount);
}

}  // namespace pinrova
