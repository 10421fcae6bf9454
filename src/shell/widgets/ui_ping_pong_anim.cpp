/*
 * Computes a triangle wave from the real-time clock and adds it to the x position recorded at
 * creation. Since offsetAt depends only on the time and its settings, no phase is stored and
 * elements with equal settings stay in step.
 */
#include "shell/widgets/ui_ping_pong_anim.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

float uiPingPongAnim::offsetAt(double realSeconds, float speed, float distance) {
  // Also keeps a zero span out of the division below.
  if (!(distance > 0.0f)) return 0.0f;
  const double a = realSeconds * speed;
  const double span = 2.0 * distance;
  // Wraps the travelled distance into one round trip; the clamp catches rounding at its ends. With
  // speed 30 and distance 10 at 0.4 s, a is 12 of a span of 20, p is 8 and the offset is 3.
  const auto r = static_cast<float>(std::clamp(a - span * std::floor(a / span), 0.0, span));
  const float p = distance - std::fabs(r - distance);  // 0 .. distance and back
  return p - distance / 2.0f;
}

void uiPingPongAnim::onCreated() {
  rectTransform_ = gameObject().rectTransform();
  if (!rectTransform_) {
    log::error("uiPingPongAnim on '{}': not an interface element", gameObject().path());
    return;
  }
  startPosX_ = rectTransform_->anchoredPosition().x;
}

void uiPingPongAnim::onUpdate() {
  if (!rectTransform_) return;
  const float w = offsetAt(services().time->realTimeSinceStartup(), speedVal, distanceVal);
  // A flipped element mirrors an unflipped one.
  ExtensionMethods::SetAnchoredPositionX(*rectTransform_, isFlipped ? startPosX_ + w : startPosX_ - w);
}

void registerUiPingPongAnim() {
  ClassRegistry::instance()
      .add<uiPingPongAnim>("uiPingPongAnim")
      .field("isFlipped", &uiPingPongAnim::isFlipped)
      .field("speedVal", &uiPingPongAnim::speedVal)
      .field("distanceVal", &uiPingPongAnim::distanceVal);
}

}  // namespace pinrova
