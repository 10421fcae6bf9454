/*
 * Sets the group's alpha from the game clock alone on each update, so it keeps no blink state and
 * objects using it pulse in step.
 */
#include "shell/widgets/blinking_text.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"

namespace pinrova {

// A triangle wave with a period of 0.5 s: time 0 gives 0.5, 0.25 gives 1 and 0.5 gives 0.5 again.
float blinkingText::alphaAt(double gameSeconds) {
  const double twice = 2.0 * gameSeconds;
  return static_cast<float>(1.0 - std::fabs(twice - std::floor(twice) - 0.5));
}

void blinkingText::onCreated() {
  canvasGroup_ = gameObject().getComponent<CanvasGroup>();
  if (!canvasGroup_) log::error("blinkingText on '{}': needs a CanvasGroup; it does not blink", gameObject().path());
}

void blinkingText::onUpdate() {
  if (canvasGroup_) canvasGroup_->setAlpha(alphaAt(services().time->time()));
}

void registerBlinkingText() { ClassRegistry::instance().add<blinkingText>("blinkingText"); }

}  // namespace pinrova
