#pragma once
// A tooltip that pops up and folds away: its scale (and, with `animAlpha`, its group alpha)
// follows a value eased toward 0 or 1 on its own real-time step, so it also works while paused.
// It starts folded away.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class CanvasGroup;

class tooltipScript : public Behaviour {
 public:
  bool animAlpha = false;
  float animValue = 0.0f;
  float animTarget = 0.0f;
  float animVel = 0.0f;

  static constexpr float kSmoothSeconds = 0.08f;

  void onFirstFrame() override;
  void onUpdate() override;

  // Opens a folded tooltip and folds an open one, from wherever its animation has got to.
  void toggleTooltip();
  void hideTooltip();

 private:
  CanvasGroup* canvasGroup_ = nullptr;
  float dtTimeAtLastFrame_ = 0.0f;
  float dtTimeAtCurrentFrame_ = 0.0f;
  float deltaTimeCustom_ = 0.0f;
};

void registerTooltipScript();

}  // namespace pinrova
