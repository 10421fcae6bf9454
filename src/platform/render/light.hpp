#pragma once
// A directional light along its object's +z. The first live one is the key light and casts
// shadows; without any, the renderer uses a warm overhead key light of its own. Up to three
// more add diffuse and highlight without shadows.

#include <glm/vec3.hpp>

#include "platform/scene/component.hpp"

namespace pinrova {

class Light : public Component {
 public:
  ~Light() override;

  glm::vec3 color{1.0f, 0.96f, 0.9f};  // linear
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;  // 0 no shadow .. 1 black

  void onShown() override;
  void onHidden() override;
};

// The scene's sky fill and exposure; the first live one counts, else the defaults below.
class RenderSettings : public Component {
 public:
  ~RenderSettings() override;

  glm::vec3 ambientSkyColor{0.42f, 0.44f, 0.50f};     // linear, light from above
  glm::vec3 ambientGroundColor{0.16f, 0.12f, 0.09f};  // linear, light bounced from below
  float exposure = 1.0f;
  glm::vec3 fogColor{0.05f, 0.045f, 0.05f};
  float fogDensity = 0.0f;  // per world unit; 0 = no fog

  void onShown() override;
  void onHidden() override;
};

}  // namespace pinrova
