#pragma once
// The announcement banner: grows with a springy bounce, holds, shrinks and hides itself.
//
// Timing, on game time: the spring steps first 0.2 s after the banner is shown, then every
// 0.025 s; once a step changes the size by less than 0.0001 (about 1 s in, near size 1) the
// shrink steps start 1 s later, every 0.025 s, taking 0.15 off each time until the banner hides
// itself (about 2.1 s after it was shown).

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;
class Image;
class RectTransform;

class termScript : public Behaviour {
 public:
  static inline int termToShow = 0;  // announcement index: 0 strike, 1 spare, 2 double, 3 turkey, 4 gutter ball
  std::vector<std::string> termsTextures;  // picture names, in announcement order
  // The banner's size in canvas units for each picture, same order. Stands in for the picture's own
  // size until pictures are loaded as textures; a picture without an entry keeps the current size.
  std::vector<glm::vec2> termsSizes;
  RectTransform* rectTransform = nullptr;
  Image* uiImage = nullptr;
  GameObject* particleObj = nullptr;  // the child "Particle", a burst shown for every picture but the gutter ball
  int bounceEnd = 1;
  float bounceAccel = 0.6f;    // share of the last step's change kept (damping)
  float bounceConvert = 0.4f;  // pull toward the target size per step (stiffness)
  float bounceActualSize = 0.0f;
  float bounceSizeAdd = 0.01f;  // the last step's change: the spring's velocity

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
