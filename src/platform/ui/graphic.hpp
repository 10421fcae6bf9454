#pragma once
// Something drawn on a canvas: text, image or raw image. Besides its colour it decides whether
// it catches the pointer: a raycast target stops a tap from reaching what lies beneath.

#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/scene/component.hpp"

namespace pinrova {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};  // rgba 0..1, multiplied by the group alpha when drawn
  bool raycastTarget = true;

  // Bumped by every change that needs the drawing rebuilt (a text reshaped), so the renderer
  // redoes work once per change rather than once per frame.
  std::uint64_t revision() const { return revision_; }

 protected:
  Graphic() = default;
  void markChanged() { ++revision_; }

 private:
  std::uint64_t revision_ = 1;
};

}  // namespace pinrova
