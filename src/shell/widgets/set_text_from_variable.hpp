#pragma once
// A text that shows a field of another script, read by name each time the text is shown (not
// while it stays shown).

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class setTextFromVariable : public Behaviour {
 public:
  GameObject* targetSceneObject = nullptr;
  std::string targetScript;
  std::string targetVariable;

  void onShown() override;
};

void registerSetTextFromVariable();

}  // namespace pinrova
