#pragma once
// The announcement banner: grows with a springy bounce, holds, shrinks and hides itself.

#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;
class Image;
class RectTransform;

class termScript : public Behaviour {
 public:
  static inline int termToShow = 0;
  std::vector<std::string> termsTextures;  // picture names, in announcement order
  RectTransform* rectTransform = nullptr;
  Image* uiImage = nullptr;
  GameObject* particleObj = nullptr;
  int bounceEnd = 1;
  float bounceAccel = 0.6f;
  float bounceConvert = 0.4f;
  float bounceActualSize = 0.0f;
  float bounceSizeAdd = 0.01f;

  void onCreated() override;
  void onShown() override;
  void onHidden() override;
  void onUpdate() override;
  void bounce(int sizeEnd);
  void bounceInvoke();
  void zoomOutInvoke();
  void cancelInvokes();
};

void registerTermScript();

}  // namespace pinrova
