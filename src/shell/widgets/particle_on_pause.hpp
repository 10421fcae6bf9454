#pragma once
// Keeps the particle system on its object running on the real frame step, so the effect plays at
// normal speed on a paused screen. Each time the object is shown the effect starts over.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class ParticleSystem;

class particleOnPause : public Behaviour {
 public:
  void onCreated() override;
  void onShown() override;

 private:
  ParticleSystem* particles_ = nullptr;
};

void registerParticleOnPause();

}  // namespace pinrova
