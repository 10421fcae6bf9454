/*
 * Decides each frame whether the first-ball hint is wanted, eases the group alpha toward that
 * answer, and moves the arrow while the hint is visible. All timing comes from the real-time
 * clock, so the fade and the sweep do not depend on the game's time scale.
 */
#include "shell/widgets/throw_hint.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

bool throwHint::firstBallPending(const mainScript& match) {
  return match.currentTurn == 0 && match.curFrame == 0 && match.curShot == 0 && !match.shotStarted &&
         !match.aiPlaying && !match.bGameComplete;
}

float throwHint::fadeStep(float alpha, float& velocity, bool shown, float fadeSeconds, float dt) {
  constexpr float kInvisible = 0.5f / 255.0f;  // rounds to a byte of 0
  alpha = smoothDamp(alpha, shown ? 1.0f : 0.0f, velocity, fadeSeconds, dt);
  // The cut applies to hiding only: during a fade-in it could throw a tiny first step back to
  // zero. Clearing the velocity lets the next fade-in start from rest.
  if (!shown && alpha < kInvisible) {
    alpha = 0.0f;
    velocity = 0.0f;
  }
  return alpha;
}

void throwHint::onCreated() {
  group_ = gameObject().getComponent<CanvasGroup>();
  if (!group_) log::error("throwHint on '{}': needs a CanvasGroup", gameObject().path());
  if (Transform* arrow = transform().find("Arrow")) {
    arrow_ = arrow->gameObject().rectTransform();
    arrowGroup_ = arrow->gameObject().getComponent<CanvasGroup>();
  }
  if (arrow_) arrowStartY_ = arrow_->anchoredPosition().y;
  if (group_) group_->setAlpha(0.0f);
  // Without this the first step would cover all the time since startup.
  lastRealSeconds_ = services().time->realTimeSinceStartup();
}

void throwHint::onUpdate() {
  const double now = services().time->realTimeSinceStartup();
  const auto dt = static_cast<float>(now - lastRealSeconds_);
  lastRealSeconds_ = now;

  const mainScript* match = mainScript::inst;
  // The null test comes first because firstBallPending takes a reference.
  const bool wanted = match && mainScript::curScreen == "InGame" && !match->bGamePaused && firstBallPending(*match);
  alpha_ = fadeStep(alpha_, alphaVel_, wanted, fadeSeconds, dt);
  if (group_) group_->setAlpha(alpha_);
  // At zero alpha the arrow is left where it is, since nobody can see it move.
  if (alpha_ <= 0.0f || !arrow_) return;

  // One sweep: rising quickly at first, fading in and out.
  const double cycles = now / static_cast<double>(periodSeconds > 0.0f ? periodSeconds : 1.0f);
  // The fraction of the current sweep, 0 up to 1. With a period of 1.4 at 2.1 s, cycles is 1.5 and
  // p is 0.5; rise is then 0.75, which lifts the arrow 120 of its 160 units at full alpha.
  const auto p = static_cast<float>(cycles - std::floor(cycles));
  const float rise = 1.0f - (1.0f - p) * (1.0f - p);
  ExtensionMethods::SetAnchoredPositionY(*arrow_, arrowStartY_ + travel * rise);
  // Half a sine wave is zero at both ends of the sweep, which hides the jump back to the start.
  if (arrowGroup_) arrowGroup_->setAlpha(std::sin(glm::pi<float>() * p));
}

void registerThrowHint() {
  ClassRegistry::instance()
      .add<throwHint>("throwHint")
      .field("travel", &throwHint::travel)
      .field("periodSeconds", &throwHint::periodSeconds)
      .field("fadeSeconds", &throwHint::fadeSeconds);
}

}  // namespace pinrova
