#pragma once
// A toggle that shows a bool field of another script, read by name each time the toggle is shown.
// Its child "Background" is the off look: enabled exactly while the toggle is off.

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Graphic;
class Toggle;

class toggleOnEnabled : public Behaviour {
 public:
  GameObject* targetSceneObject = nullptr;
  std::string targetScript;
  std::string targetVariable;

  void onCreated() override;
  void onShown() override;

 private:
  void showState();

  Toggle* toggle_ = nullptr;
  Graphic* background_ = nullptr;
};

void registerToggleOnEnabled();

}  // namespace pinrova
