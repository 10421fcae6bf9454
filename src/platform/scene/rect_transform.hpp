#pragma once
// The layout rectangle of an interface element, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an anchored position and a size delta,
// in canvas units. With both anchors equal the size delta is the element's size.

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/scene/transform.hpp"

namespace pinrova {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Transform {
 public:
  RectTransform() = default;

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  // Setting the value an element already has lays nothing out again: scripts re-set theirs every frame.
  void setAnchorMin(glm::vec2 v) { change(anchorMin_, v); }
  void setAnchorMax(glm::vec2 v) { change(anchorMax_, v); }
  void setPivot(glm::vec2 v) { change(pivot_, v); }
  void setAnchoredPosition(glm::vec2 v) { change(anchoredPosition_, v); }
  void setSizeDelta(glm::vec2 v) { change(sizeDelta_, v); }

  // The element's rectangle in its own space (origin at the pivot) for a parent of `parentSize`.
  Rect localRect(glm::vec2 parentSize) const;
  // Where the pivot sits in the parent's space (origin at the parent's pivot).
  glm::vec2 pivotInParent(const Rect& parentLocalRect) const;

  // Set by the layout pass: the element's rectangle in canvas units (origin bottom-left of the canvas).
  const Rect& canvasRect() const { return canvasRect_; }
  void setCanvasRect(const Rect& rect) { canvasRect_ = rect; }

  // What the layout pass placed the element with, kept so that a moved element can be placed
  // again on its own. Set and read by the layout pass only.
  struct LayoutInput {
    Rect parentLocal;              // the parent's rectangle in its own units (origin at its pivot)
    glm::vec2 parentPivot{0.0f};   // where the parent's pivot sits on the canvas
    glm::vec2 parentScale{1.0f};   // the scale of the parent and everything above it
    std::uint64_t pass = 0;        // the whole pass that placed it; 0: never placed
  };
  const LayoutInput& layoutInput() const { return layoutInput_; }
  void setLayoutInput(const LayoutInput& input) { layoutInput_ = input; }

 private:
  void change(glm::vec2& field, glm::vec2 value);
  void markMoved();
  // Of the pose only the scale places a rectangle (the layout ignores rotation), so a turn, a
  // parent's move or the same scale set again leave the layout as it is.
  void onPoseChanged() override;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  Rect canvasRect_;
  LayoutInput layoutInput_;
  glm::vec2 markedScale_{1.0f};  // the local scale the layout was last told about
};

}  // namespace pinrova
