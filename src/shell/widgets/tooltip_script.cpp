/*
 * Eases animValue toward animTarget every frame and writes it to the x and y scale, and to the
 * group alpha if that is asked for. toggleTooltip and hideTooltip change only the target, so a
 * call halfway through turns the movement round from the current size without a jump.
 */
#include "shell/widgets/tooltip_script.hpp"

#include "platform/core/log.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

void tooltipScript::onFirstFrame() {
  // Folds the object before the first update, so it does not appear at its scene size.
  ExtensionMethods::SetScaleX(transform(), 0.0f);
  ExtensionMethods::SetScaleY(transform(), 0.0f);
  if (animAlpha) {
    // canvasGroup_ stays null without animAlpha, and that alone turns the fading off in onUpdate.
    canvasGroup_ = gameObject().getComponent<CanvasGroup>();
    if (!canvasGroup_) log::error("tooltipScript on '{}': animAlpha needs a CanvasGroup", gameObject().path());
  }
  // The step counts from here, not from the start of the run.
  dtTimeAtLastFrame_ = static_cast<float>(services().time->realTimeSinceStartup());
}

void tooltipScript::onUpdate() {
  dtTimeAtCurrentFrame_ = static_cast<float>(services().time->realTimeSinceStartup());
  deltaTimeCustom_ = dtTimeAtCurrentFrame_ - dtTimeAtLastFrame_;
  // Stored every frame, so each step covers only the time since the previous update.
  dtTimeAtLastFrame_ = dtTimeAtCurrentFrame_;
  // animVel carries the speed from one frame to the next and must not be reset between them.
  animValue = smoothDamp(animValue, animTarget, animVel, kSmoothSeconds, deltaTimeCustom_);
  if (canvasGroup_) canvasGroup_->setAlpha(animValue);
  ExtensionMethods::SetScaleX(transform(), animValue);
  ExtensionMethods::SetScaleY(transform(), animValue);
}

void tooltipScript::toggleTooltip() {
  if (animTarget == 0.0f) {
    animTarget = 1.0f;
  } else if (animTarget == 1.0f) {
    animTarget = 0.0f;
  }
}

void tooltipScript::hideTooltip() { animTarget = 0.0f; }

void registerTooltipScript() {
  ClassRegistry::instance()
      .add<tooltipScript>("tooltipScript")
      .field("animAlpha", &tooltipScript::animAlpha)
      .field("animValue", &tooltipScript::animValue)
      .field("animTarget", &tooltipScript::animTarget)
      .field("animVel", &tooltipScript::animVel)
      .method("toggleTooltip", &tooltipScript::toggleTooltip)
      .method("hideTooltip", &tooltipScript::hideTooltip);
}

}  // namespace pinrova
