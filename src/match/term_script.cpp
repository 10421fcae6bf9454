/*
 * Runs the announcement banner as a chain of repeating timers. onShown picks picture and size from
 * termToShow and calls bounce; bounceInvoke then moves a damped spring until it rests and starts
 * zoomOutInvoke, which shrinks the banner and deactivates its object. The timer steps work on
 * bounceActualSize, and onUpdate copies that to the transform's scale. termToShow is static and
 * read in onShown, so it has to be set before the banner is shown.
 */
#include "match/term_script.hpp"

#include <cmath>

#include "match/main_script.hpp"
#include "match/rules/term_choice.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace pinrova {

namespace {

constexpr double bounceFirstDelaySeconds = 0.2;
constexpr double stepPeriodSeconds = 0.025;
constexpr double holdSeconds = 1.0;
constexpr float springRestChange = 0.0001f;  // a spring step smaller than this ends the bounce
constexpr float zoomOutStep = 0.15f;

}  // namespace

void termScript::onCreated() {
  rectTransform = gameObject().rectTransform();
  uiImage = gameObject().getComponent<Image>();
  Transform* particle = transform().find("Particle");
  particleObj = particle ? &particle->gameObject() : nullptr;
  const glm::vec3 scale = transform().localScale();
  const float size = 1.0f - mainScript::btnAnimValue;
  transform().setLocalScale({size, size, scale.z});
}

void termScript::onShown() {
  // Timers left from an earlier showing would keep changing bounceActualSize, and an old shrink
  // would work against the new bounce.
  cancelInvokes();
  const int index = termToShow;
  if (index < 0 || index > match::termGutterBall) {
    log::error("termScript: no announcement {}; nothing shown", index);
    gameObject().setActive(false);
    return;
  }
  if (rectTransform && index < static_cast<int>(termsSizes.size())) rectTransform->setSizeDelta(termsSizes[index]);
  if (uiImage && index < static_cast<int>(termsTextures.size())) uiImage->sprite = termsTextures[index];
  bounce(1);
  if (particleObj) {
    // Switched off first, so that switching it on is a real change even if it was left active; the
    // gutter ball leaves it off.
    particleObj->setActive(false);
    if (index != match::termGutterBall) particleObj->setActive(true);
  }
}

void termScript::onHidden() { cancelInvokes(); }

void termScript::onUpdate() {
  const glm::vec3 scale = transform().localScale();
  transform().setLocalScale({bounceActualSize, bounceActualSize, scale.z});
}

void termScript::bounce(int sizeEnd) {
  cancelInvoke("bounceInvoke");
  bounceEnd = sizeEnd;
  bounceActualSize = 0.0f;
  bounceSizeAdd = 0.01f;
  invokeRepeating("bounceInvoke", bounceFirstDelaySeconds, stepPeriodSeconds);
}

void termScript::bounceInvoke() {
  // From size 0 the first step is 0.01 * 0.6 + 1 * 0.4 = 0.406, the second about 0.481. The third,
  // about 0.334, carries the size past 1 to about 1.22, and the pull then turns negative and
  // brings it back.
  const float change = bounceSizeAdd * bounceAccel + (static_cast<float>(bounceEnd) - bounceActualSize) * bounceConvert;
  bounceActualSize += change;
  bounceSizeAdd = change;
  if (std::fabs(change) < springRestChange) {
    cancelInvoke("bounceInvoke");
    invokeRepeating("zoomOutInvoke", holdSeconds, stepPeriodSeconds);
  }
}

void termScript::zoomOutInvoke() {
  // From size 1 six steps leave about 0.1; the seventh goes below 0, is set to 0 and ends the
  // showing.
  bounceActualSize -= zoomOutStep;
  if (bounceActualSize < 0.0f) {
    bounceActualSize = 0.0f;
    cancelInvoke("zoomOutInvoke");
    gameObject().setActive(false);
  }
}

void termScript::cancelInvokes() {
  cancelInvoke("bounceInvoke");
  cancelInvoke("zoomOutInvoke");
}

// The timer calls above use the strings "bounceInvoke" and "zoomOutInvoke" too, so a renamed step
// has to change in both places.
void registerTermScript() {
  ClassRegistry::instance()
      .add<termScript>("termScript")
      .staticField("termToShow", &termScript::termToShow)
      .field("termsTextures", &termScript::termsTextures)
      .field("termsSizes", &termScript::termsSizes)
      .field("bounceEnd", &termScript::bounceEnd)
      .field("bounceAccel", &termScript::bounceAccel)
      .field("bounceConvert", &termScript::bounceConvert)
      .field("bounceActualSize", &termScript::bounceActualSize)
      .field("bounceSizeAdd", &termScript::bounceSizeAdd)
      .method("bounce", &termScript::bounce)
      .method("bounceInvoke", &termScript::bounceInvoke)
      .method("zoomOutInvoke", &termScript::zoomOutInvoke)
      .method("cancelInvokes", &termScript::cancelInvokes);
}

}  // namespace pinrova
