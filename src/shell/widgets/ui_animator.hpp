#pragma once
// Moves an interface element with the screen transitions: it slides (x, y), scales and fades with
// the transition value v (0 = in place, 1 = out), or, for the game's title, with the title value.
//
// The element's rest position is read at its first frame. While a transition runs, an element
// sits at rest × (1 − 1.1 v): at v = 1 a tenth of its rest offset beyond its anchor point, so the
// scene anchors each element where it should leave the screen. An element that makes room for the
// banner advert is lifted by the banner offset every frame.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class CanvasGroup;
class RectTransform;

class uiAnimator : public Behaviour {
 public:
  bool animX = false;
  bool animY = false;
  bool animScaleX = false;
  bool animScaleY = false;
  bool isGameName = false;  // follows the title value instead of the transition value
  bool animAlpha = false;   // needs a CanvasGroup on the same object
  bool affectedByBannerAd = false;

  // Slide factor while a transition runs.
  static constexpr float kOvershoot = 1.1f;

  void onFirstFrame() override;
  void onUpdate() override;

  float targetPosX() const { return targetPosX_; }
  float targetPosY() const { return targetPosY_; }

 private:
  void applyAlphaAndScale(float v);

  RectTransform* rectTransform_ = nullptr;
  CanvasGroup* canvasGroup_ = nullptr;
  float targetPosX_ = 0.0f;
  float targetPosY_ = 0.0f;
};

void registerUiAnimator();

}  // namespace pinrova
