/*
 * Combines the canvas groups found on the way from an object up to its root; disabled groups are
 * skipped.
 */
#include "platform/ui/canvas_group.hpp"

#include <algorithm>

#include "platform/scene/game_object.hpp"

namespace pinrova {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float groupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
  }
  return alpha;
}

bool groupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    // One blocking group is enough; an inner group cannot re-enable its controls.
    if (const CanvasGroup* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
  }
  return true;
}

}  // namespace pinrova
