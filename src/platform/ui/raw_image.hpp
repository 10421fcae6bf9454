#pragma once
// A texture drawn in the element's rectangle, showing the part of it that `uvRect` selects.

#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/graphic.hpp"

namespace pinrova {

class RawImage : public Graphic {
 public:
  std::string texture;                     // texture name; empty draws nothing but `color`
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates
};

}  // namespace pinrova
