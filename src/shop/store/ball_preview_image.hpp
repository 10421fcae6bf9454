#pragma once
// The shop's preview of a ball. The interface is drawn over every 3D view, so the preview ball
// (`ball`, the controller's `shopobj`) is shown as its pre-rendered picture: whenever the ball's
// main texture changes ("BallTextures/7"), the image beside this script shows `iconFolder` + the
// same number ("Shop/ball7").

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Image;
class MeshRenderer;

class BallPreviewImage : public Behaviour {
 public:
  MeshRenderer* ball = nullptr;
  std::string iconFolder = "Shop/ball";

  void onShown() override;
  void onUpdate() override;

 private:
  Image* image_ = nullptr;
  std::string shownTexture_;
};

void registerBallPreviewImage();

}  // namespace pinrova
