#pragma once
// Scales a 3D object with the screen transitions: each flagged axis of its local scale is 1 − v,
// every frame, whether or not a transition is running.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class uiAnimForObjects : public Behaviour {
 public:
  bool animScaleX = false;
  bool animScaleY = false;
  bool animScaleZ = false;

  void onFirstFrame() override { apply(); }
  void onUpdate() override { apply(); }

 private:
  void apply();
};

void registerUiAnimForObjects();

}  // namespace pinrova
