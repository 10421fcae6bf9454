#pragma once
// The boot scene's script: the studio logo fades in from black and grows for 6 s while nothing
// loads, then the next scene loads in the background behind a loading bar; when the bar is full
// the logo fades back to black and 0.7 s later the loaded scene takes over. The next scene is the
// first-run notice "Detail" until the player has once left it (preference "Detail"), else "1".

#include <memory>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

struct AsyncSceneLoad;
class CanvasGroup;
class Image;
class Transform;

class logo : public Behaviour {
 public:
  // The notice scene was left on an earlier run. Static so the ad manager, which outlives this
  // scene, can still read it.
  static inline bool isdetailshow = false;

  bool loading = false;  // the background load is running; the bar follows it
  std::shared_ptr<AsyncSceneLoad> asyncLoading;
  float loadingSmoothValue = 0.0f, loadingSmoothVel = 0.0f;
  float logoAnimValue = 0.0f, logoAnimVel = 0.0f;  // 0 = hidden behind black, 1 = fully shown
  float logoAnimTarget = 1.0f;
  float logoAnimTime = 0.6f;  // seconds of smoothing
  bool logoAnimScale = true;  // the logo's scale follows the animation value
  float logoScaleExtraVal = 0.0f;  // grows slowly while the logo is fully shown

  Transform* loadingRoundObjTransform = nullptr;  // the spinner
  Image* loadingProgressImageComponenet = nullptr;  // the bar's fill
  Transform* logoTransform = nullptr;
  CanvasGroup* blackFade = nullptr;
  GameObject* loadingGroup = nullptr;

  static constexpr double logoSeconds = 6.0;  // how long the logo shows before loading starts

  void onFirstFrame() override;
  void onUpdate() override;

  void startLoading();
  void loadLevelActivate();
  void loadLevelInvoke();
  void activateLoadedScene();
};

void registerLogo();

}  // namespace pinrova
