#pragma once
// Group alpha and group switches for a whole subtree: the alpha multiplies into every graphic
// below, and the two switches turn off interaction or hit testing for every control below.

#include "platform/scene/component.hpp"

namespace pinrova {

class CanvasGroup : public Component {
 public:
  // Controls below stay visible but cannot be used; their graphics still catch the pointer.
  bool interactable = true;
  // When false the pointer passes through everything below, as if it were not there.
  bool blocksRaycasts = true;

  float alpha() const { return alpha_; }
  void setAlpha(float alpha);  // clamped to 0..1

 private:
  float alpha_ = 1.0f;
};

// Product of the alphas of the enabled groups on `object` and its ancestors.
float groupAlpha(const GameObject& object);
// False when an enabled group on `object` or an ancestor is not interactable.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace pinrova
