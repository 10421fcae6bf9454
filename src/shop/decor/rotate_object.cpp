/*
 * Turns the object by game time and sets its x and y scale from real time.
 */
#include "shop/decor/rotate_object.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

namespace {
constexpr float kDegreesPerSecondPerUnit = 7.0f;  // rotationDir 1 turns 7 degrees per second
}  // namespace

float pingPong(float t, float length) {
  // For length 0.4 the period is 0.8: t = 1.0 leaves q = 0.2, and 0.4 - |0.2 - 0.4| gives 0.2.
  const float period = 2.0f * length;
  const float q = std::clamp(t - period * std::floor(t / period), 0.0f, period);
  return length - std::abs(q - length);
}

// Dividing by 3 stretches the 0.8 period to 2.4 s; at 1.2 s the scale peaks.
float pulseScale(double realSeconds) { return 0.8f + pingPong(static_cast<float>(realSeconds / 3.0), 0.4f); }

void rotateObject::onFirstFrame() { thisTransform = &transform(); }

void rotateObject::onUpdate() {
  const GameTime* time = services().time;
  if (!time || !thisTransform) return;
  thisTransform->rotate(rotationDir * kDegreesPerSecondPerUnit * static_cast<float>(time->deltaTime()));
  const float s = pulseScale(time->realTimeSinceStartup());
  thisTransform->setLocalScale({s, s, thisTransform->localScale().z});
}

}  // namespace pinrova
