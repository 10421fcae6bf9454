/*
 * Moves an object between two points by the share of its duration that has passed. The base class
 * does the timing and the movement once isAnimating is set; the derived classes add a static
 * pointer to the current instance, and one of them a delayed start.
 */
#include "shop/store/coin_fly.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

void CoinFly::StartAnimation() { isAnimating = true; }

void CoinFly::onUpdate() {
  if (!isAnimating) return;
  elapsedTime += static_cast<float>(services().time->deltaTime());
  // A duration of zero or less gives t = 1, so the object lands in one frame and nothing is
  // divided by zero.
  const float t = duration > 0.0f ? std::clamp(elapsedTime / duration, 0.0f, 1.0f) : 1.0f;
  moveTo(t);
  if (t >= 1.0f) {
    isAnimating = false;
    // Time is reset at the end of a flight and not in StartAnimation, so a start during a flight
    // does not send the object back.
    elapsedTime = 0.0f;
  }
}

void CoinFly::moveTo(float t) {
  if (!startPosition || !endPosition) return;
  auto* self = dynamic_cast<RectTransform*>(&transform());
  auto* from = dynamic_cast<const RectTransform*>(startPosition);
  auto* to = dynamic_cast<const RectTransform*>(endPosition);
  if (self && from && to) {
    // Rectangles are from the last layout; moving by the difference lands the centre on the point.
    const glm::vec2 target = glm::mix(from->canvasRect().center(), to->canvasRect().center(), t);
    // With the centre at x = 100 and the target at x = 130, the anchored position grows by 30,
    // whatever the anchors are.
    self->setAnchoredPosition(self->anchoredPosition() + (target - self->canvasRect().center()));
    return;
  }
  transform().setPosition(glm::mix(startPosition->position(), endPosition->position(), t));
}

void coins::onFirstFrame() {
  inst = this;
  startRoutine(startAfterDelay());
}

Routine coins::startAfterDelay() {
  co_await waitSeconds(3.0);
  isAnimating = true;
  log::info("True");
}

void coins::onDestroyed() {
  // Cleared only while it still points here, so destroying an old instance does not drop a newer
  // one that has taken its place.
  if (inst == this) inst = nullptr;
}
void coin::onDestroyed() {
  if (inst == this) inst = nullptr;
}
void coinanimation::onDestroyed() {
  if (inst == this) inst = nullptr;
}

namespace {
template <class T>
void registerFly(const char* name) {
  ClassRegistry::instance()
      .add<T>(name)
      .field("startPosition", &T::startPosition)
      .field("endPosition", &T::endPosition)
      .field("duration", &T::duration)
      .field("elapsedTime", &T::elapsedTime)
      .field("isAnimating", &T::isAnimating)
      .staticField("inst", &T::inst)
      .method("StartAnimation", &T::StartAnimation);
}
}  // namespace

void registerCoinFlies() {
  registerFly<coins>("coins");
  registerFly<coin>("coin");
  registerFly<coinanimation>("coinanimation");
}

}  // namespace pinrova
