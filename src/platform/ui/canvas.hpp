#pragma once
// The root of an interface: a screen-space canvas whose size in canvas units comes from its
// scaler. Every element below it is laid out in those units, origin at the bottom-left.
//
// Scaler: with screen W × H pixels, reference resolution Rw × Rh and match m (0 = match width,
// 1 = match height), the scale factor is the weighted geometric mean of the two ratios,
//   scale = (W / Rw)^(1 − m) × (H / Rh)^m,
// and the canvas is W / scale × H / scale units. A screen of the reference shape gets the
// reference size whatever m is; on other shapes m decides which side keeps its reference length.
//
// A Canvas below another Canvas is laid out as an ordinary element of the outer one. The canvas
// object's own scale and rotation are ignored: the scaler owns them.

#include <glm/vec2.hpp>

#include "platform/scene/component.hpp"

namespace pinrova {

struct CanvasScale {
  float scaleFactor = 1.0f;  // screen pixels per canvas unit
  glm::vec2 size{0.0f};      // canvas units
};

CanvasScale canvasScaleFor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);

class Canvas final : public Component {
 public:
  static constexpr glm::vec2 kDefaultReferenceResolution{1080.0f, 1920.0f};

  glm::vec2 referenceResolution() const { return referenceResolution_; }
  // Both sides must be positive; anything else is logged and ignored.
  void setReferenceResolution(glm::vec2 resolution);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);  // clamped to 0..1
  // Higher canvases are drawn and hit above lower ones; equal orders follow scene order.
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order);

  // Set by the layout pass.
  float scaleFactor() const { return scale_.scaleFactor; }
  glm::vec2 size() const { return scale_.size; }

  void onShown() override;
  void onHidden() override;

 private:
  friend class UiSystem;
  void markLayoutDirty();

  glm::vec2 referenceResolution_ = kDefaultReferenceResolution;
  float match_ = 0.5f;
  int sortingOrder_ = 0;
  CanvasScale scale_;
};

// The outermost Canvas above (or on) `object`, or null when it is not part of an interface.
Canvas* rootCanvasOf(const GameObject& object);

}  // namespace pinrova
