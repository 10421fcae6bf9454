#pragma once
// A decoration that spins about its own axes and breathes in size: x and y scale swing between
// 0.8 and 1.2 and back every 2.4 s of real time, so it keeps pulsing while the game is paused.

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Transform;

// The ping-pong of `t` over `length`: rises from 0 to `length`, falls back to 0, every 2 × length.
float pingPong(float t, float length);
// The pulse's scale at `realSeconds` since start-up: 0.8 .. 1.2.
float pulseScale(double realSeconds);

class rotateObject : public Behaviour {
 public:
  Transform* thisTransform = nullptr;  // taken at the first frame
  glm::vec3 rotationDir{0.0f};         // spin direction and relative rate about own x, y and z

  void onFirstFrame() override;
  void onUpdate() override;
};

}  // namespace pinrova
