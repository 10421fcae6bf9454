#pragma once
// The throwing strip's hint on the "InGame" screen: a swipe arrow rising from the strip, shown
// until the first ball of a match is thrown. It fades in and out on real time and keeps to its
// own object's group alpha; its child "Arrow" is the moving part.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class CanvasGroup;
class RectTransform;
class mainScript;

class throwHint : public Behaviour {
 public:
  float travel = 160.0f;        // canvas units the arrow rises in one sweep
  float periodSeconds = 1.4f;   // one sweep, real time
  float fadeSeconds = 0.25f;    // smoothing of the show and hide

  void onCreated() override;
  void onUpdate() override;

  // True while the match on show still waits for its first ball.
  static bool firstBallPending(const mainScript& match);
  // One step of the show and hide. A smoothed fade only nears its end: the last, invisible part
  // is cut off, so a hidden hint is not drawn (at an alpha of a thousandth) for the whole match.
  static float fadeStep(float alpha, float& velocity, bool shown, float fadeSeconds, float dt);

 private:
  CanvasGroup* group_ = nullptr;
  RectTransform* arrow_ = nullptr;
  CanvasGroup* arrowGroup_ = nullptr;
  float arrowStartY_ = 0.0f;
  float alpha_ = 0.0f;
  float alphaVel_ = 0.0f;
  double lastRealSeconds_ = 0.0;
};

void registerThrowHint();

}  // namespace pinrova
