#pragma once
// Pulses the group alpha of its object between 0.5 and 1, twice a second of game time: it stops
// while the game is paused.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class CanvasGroup;

class blinkingText : public Behaviour {
 public:
  void onCreated() override;
  void onUpdate() override;

  // The alpha at `gameSeconds`: 1 − |frac(2t) − 0.5|.
  static float alphaAt(double gameSeconds);

 private:
  CanvasGroup* canvasGroup_ = nullptr;
};

void registerBlinkingText();

}  // namespace pinrova
