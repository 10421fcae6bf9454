#pragma once
// On each pin trigger volume: a pin that leaves the volume has fallen.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class mainScript;

class fallTrigger : public Behaviour {
 public:
  mainScript* mainScriptScript = nullptr;

  void onFirstFrame() override;
  void onTriggerExit(Collider& other) override;
};

void registerFallTrigger();

}  // namespace pinrova
