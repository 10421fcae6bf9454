#pragma once
// Refreshes the theme screen's marks each time its panel is shown, through the theme manager
// found in the scene.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class panelcontroll : public Behaviour {
 public:
  void onShown() override;
};

void registerPanelcontroll();

}  // namespace pinrova
