#pragma once
// Swings an interface element sideways about where it started: a triangle wave of `distanceVal`
// units peak to peak, at `speedVal` units per second of real time, so it keeps going while the
// game is paused.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class RectTransform;

class uiPingPongAnim : public Behaviour {
 public:
  bool isFlipped = false;
  float speedVal = 30.0f;
  float distanceVal = 10.0f;

  void onCreated() override;
  void onUpdate() override;

  // The offset from the start at `realSeconds`: between −distance/2 and +distance/2.
  static float offsetAt(double realSeconds, float speed, float distance);

 private:
  RectTransform* rectTransform_ = nullptr;
  float startPosX_ = 0.0f;
};

void registerUiPingPongAnim();

}  // namespace pinrova
