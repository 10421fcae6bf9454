#include "shell/widgets/particle_on_pause.hpp"

#include "platform/core/log.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

void particleOnPause::onCreated() {
  particles_ = gameObject().getComponent<ParticleSystem>();
  if (!particles_) {
    log::error("particleOnPause on '{}': no ParticleSystem", gameObject().path());
    return;
  }
  // The system then advances itself by the unscaled step every frame; its children keep their
  // own clocks.
  particles_->useUnscaledTime = true;
}

void particleOnPause::onShown() {
  if (!particles_) return;
  particles_->clear();
  particles_->play();
  particles_->simulate(static_cast<float>(services().time->unscaledDeltaTime()));
}

void registerParticleOnPause() { ClassRegistry::instance().add<particleOnPause>("particleOnPause"); }

}  // namespace pinrova
