/*
 * Steps a vector of billboard particles by a time delta. onUpdate picks the scaled or unscaled
 * frame delta and passes it to simulate, which moves and culls the live particles first and only
 * then emits through emit and spawn, so a newborn is first aged on the next step. play and stop
 * only change whether simulate goes on to the emission part. The random draws share rng_, so a
 * change in the order of draws within spawn changes what a given seed produces.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/render_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

// The registry holds raw pointers, so the entry must go before the object does; after onHidden
// this second removal finds nothing.
ParticleSystem::~ParticleSystem() { RenderRegistry::instance().remove(this); }

void ParticleSystem::onCreated() {
  if (playOnAwake) play();
}

void ParticleSystem::onShown() { RenderRegistry::instance().add(this); }
void ParticleSystem::onHidden() { RenderRegistry::instance().remove(this); }

void ParticleSystem::onUpdate() {
  const GameTime* time = services().time;
  if (!time) return;
  simulate(static_cast<float>(useUnscaledTime ? time->unscaledDeltaTime() : time->deltaTime()));
}

void ParticleSystem::play() {
  // Calling play() on a running system keeps its loop position; after stop() it begins a new loop
  // with a new burst.
  if (!playing_) {
    loopTime_ = 0.0f;
    burstDone_ = false;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  // Reserving the cap up front keeps push_back in spawn() from reallocating mid-game.
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  for (int i = 0; i < count; ++i) spawn();
}

float ParticleSystem::random01() {
  // Seeded at the first draw, so a seed set after the component was made still counts.
  if (rng_ == 0) rng_ = seed != 0 ? seed : static_cast<std::uint32_t>(instanceId() * 2654435761u) | 1u;
  // xorshift32: small, fast and independent of the game's generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  // A direction inside the cone about +y, uniform in solid angle.
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  const float cosTheta = 1.0f - random01() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random01() * glm::two_pi<float>();
  const glm::vec3 dir(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  // The cube root spreads births evenly by volume instead of crowding the centre: a draw of 0.125
  // gives half the radius.
  const float r = shapeRadius * std::cbrt(random01());
  glm::vec3 offset = dir * r;
  glm::vec3 velocity = dir * randomRange(startSpeed);
  // World-space particles are transformed once, at birth, so later movement of the object leaves
  // them behind.
  if (worldSpace && attached()) {
    const Transform& t = transform();
    p.position = t.transformPoint(offset);
    p.velocity = t.transformDirection(velocity);
  } else {
    p.position = offset;
    p.velocity = velocity;
  }
  p.lifetime = std::max(0.01f, randomRange(startLifetime));
  p.size = randomRange(startSize);
  p.rotation = random01() * glm::two_pi<float>();
  p.spin = (random01() * 2.0f - 1.0f) * maxSpin;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float seconds) {
  // Written as a negation so that NaN is rejected along with zero and negative steps.
  if (!(seconds > 0.0f)) return;
  // Age and move, dropping the dead by swapping with the last (order does not matter to a billboard).
  const float dragFactor = drag > 0.0f ? std::exp(-drag * seconds) : 1.0f;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      // The particle moved into slot i has not been stepped yet, so i stays where it is.
      continue;
    }
    p.velocity = (p.velocity + gravity * seconds) * dragFactor;
    p.position += p.velocity * seconds;
    p.rotation += p.spin * seconds;
    ++i;
  }
  if (!playing_) return;

  if (!burstDone_) {
    burstDone_ = true;
    emit(burstCount);
  }
  // The fraction carries over: 10 per second at 1/60 s adds about 0.167, so roughly every sixth
  // step emits one.
  emitCarry_ += emissionRate * seconds;
  const int due = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(due);
  emit(due);

  loopTime_ += seconds;
  if (loopTime_ >= duration) {
    if (looping) {
      // The overshoot is kept, so 5.02 s in a 5 s loop continues at 0.02; the floor avoids fmod by
      // zero, which gives NaN.
      loopTime_ = std::fmod(loopTime_, std::max(duration, 0.001f));
      emit(burstCount);  // the next loop's burst
    } else {
      playing_ = false;
    }
  }
}

}  // namespace pinrova
