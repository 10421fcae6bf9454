#pragma once
// The layout rectangle of an interface element, placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an anchored position and a size delta,
// in canvas units. With both anchors equal the size delta is the element's size.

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
  void setAnchorMin(glm::vec2 v) { anchorMin_ = v; markLayoutDirty(); }
  void setAnchorMax(glm::vec2 v) { anchorMax_ = v; markLayoutDirty(); }
  void setPivot(glm::vec2 v) { pivot_ = v; markLayoutDirty(); }
  void setAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; markLayoutDirty(); }
  void setSizeDelta(glm::vec2 v) { sizeDelta_ = v; markLayoutDirty(); }

  // The element's rectangle in its own space (origin at the pivot) for a parent of `parentSize`.
  Rect localRect(glm::vec2 parentSize) const;
  // Where the pivot sits in the parent's space (origin at the parent's pivot).
  glm::vec2 pivotInParent(const Rect& parentLocalRect) const;

  // Set by the layout pass: the element's rectangle in canvas units (origin bottom-left of the canvas).
  const Rect& canvasRect() const { return canvasRect_; }
  void setCanvasRect(const Rect& rect) { canvasRect_ = rect; }

 private:
  void markLayoutDirty();
  void onPoseChanged() override { markLayoutDirty(); }

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  Rect canvasRect_;
};

}  // namespace pinrova
