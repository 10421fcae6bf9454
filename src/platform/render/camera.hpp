#pragma once
// A camera on a scene object: what the renderer draws from. Headless runs keep the data (the game
// animates the field of view) and draw nothing.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/scene/component.hpp"

namespace pinrova {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  std::uint32_t cullingMask = 0xffffffffu;  // layers drawn
  float depth = 0.0f;                       // cameras draw in increasing depth
  glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
};

void registerRenderComponents();

}  // namespace pinrova
