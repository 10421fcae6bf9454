#pragma once
// Billboard particles, simulated on the CPU. They advance with game time each frame (so a pause
// freezes them) unless `useUnscaledTime`; simulate() steps them by hand, which is how effects keep
// moving on a paused screen. Their own random numbers never touch the game's.
//
// Emission: `burstCount` at the start of each loop of `duration` seconds, plus `emissionRate` per
// second while playing. Particles start within `shapeRadius` of the object and fly inside a cone
// of `coneAngle` degrees about the object's +y (180 = every direction).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

struct Particle {
  glm::vec3 position{0.0f};  // world space, or the object's space without `worldSpace`
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;  // radians
  float spin = 0.0f;      // radians per second
};

class ParticleSystem : public Behaviour {
 public:
  ~ParticleSystem() override;

  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;  // seconds of one loop
  int maxParticles = 200;
  float emissionRate = 10.0f;  // particles per second while playing
  int burstCount = 0;          // particles at the start of each loop
  glm::vec2 startLifetime{1.5f, 2.5f};  // seconds, min and max
  glm::vec2 startSpeed{2.0f, 4.0f};     // units per second, min and max
  glm::vec2 startSize{0.2f, 0.4f};      // units, min and max
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a particle's life
  float endSizeScale = 1.0f;                   // size at the end of life over size at birth
  glm::vec3 gravity{0.0f};                     // units per second squared
  float drag = 0.0f;                           // fraction of speed lost per second
  float shapeRadius = 0.1f;
  float coneAngle = 25.0f;
  float maxSpin = 0.0f;  // radians per second, either way
  std::string texture = "Builtin/softDisc";
  bool additive = false;
  bool useUnscaledTime = false;
  bool worldSpace = true;
  std::uint32_t seed = 0;  // 0: derived from the instance id

  void play();
  // Stops emitting; live particles finish their lives.
  void stop();
  void clear();
  void emit(int count);
  // Advances by `seconds` (emission included while playing).
  void simulate(float seconds);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }

  void onCreated() override;
  void onShown() override;
  void onHidden() override;
  void onUpdate() override;

 private:
  float random01();
  float randomRange(glm::vec2 range) { return range.x + (range.y - range.x) * random01(); }
  void spawn();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float loopTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool burstDone_ = false;
  std::uint32_t rng_ = 0;
};

}  // namespace pinrova
