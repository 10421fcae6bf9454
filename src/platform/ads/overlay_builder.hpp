#pragma once
// Small helpers for interfaces built in code rather than read from a scene file: the advert and
// consent overlays, which must come up over whatever scene is running.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/text.hpp"

namespace pinrova {

class Button;
class Canvas;
class GameObject;
class Image;
class RawImage;
class Scene;

// Where an element sits in its parent: anchors (fractions of the parent), pivot, position, size.
struct Placement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};

  static Placement fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  static Placement at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, position, size};
  }
};

namespace overlay {

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.08f, 0.1f, 0.16f, 1.0f};
inline constexpr glm::vec4 kCard{0.97f, 0.96f, 0.93f, 1.0f};
inline constexpr glm::vec4 kAccent{0.95f, 0.55f, 0.15f, 1.0f};
inline constexpr glm::vec4 kShade{0.02f, 0.03f, 0.06f, 0.93f};
inline constexpr glm::vec4 kBadge{0.98f, 0.8f, 0.2f, 1.0f};

// A root object with a canvas of the game's portrait reference size, drawn above lower orders.
GameObject& rootCanvas(Scene& scene, std::string name, int sortingOrder);
GameObject& element(Scene& scene, std::string name, GameObject& parent, const Placement& placement);
Image& image(GameObject& object, glm::vec4 color, std::string sprite = {});
RawImage& rawImage(GameObject& object);
Text& text(GameObject& object, std::string value, int fontSize, TextAlignment alignment, glm::vec4 color);
// A button with a sliced "UI/button" picture and a centred label.
Button& button(Scene& scene, std::string name, GameObject& parent, const Placement& placement, std::string label,
               glm::vec4 color, int fontSize);

}  // namespace overlay
}  // namespace pinrova
