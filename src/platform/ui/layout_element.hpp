#pragma once
// Preferred and minimum sizes of an element, in canvas units; -1 leaves a value unset.
//
// Until layout groups exist, the layout pass applies them to the element itself: on an axis where
// its anchors meet (not stretched), a set preferred size replaces the size delta, and a set
// minimum size is a floor. A stretched axis keeps what its anchors give.

#include "platform/scene/component.hpp"

namespace pinrova {

class LayoutElement final : public Component {
 public:
  static constexpr float kUnset = -1.0f;

  float preferredWidth() const { return preferredWidth_; }
  float preferredHeight() const { return preferredHeight_; }
  float minWidth() const { return minWidth_; }
  float minHeight() const { return minHeight_; }
  void setPreferredWidth(float width);
  void setPreferredHeight(float height);
  void setMinWidth(float width);
  void setMinHeight(float height);

  void onShown() override { markLayoutDirty(); }
  void onHidden() override { markLayoutDirty(); }

 private:
  void markLayoutDirty();

  float preferredWidth_ = kUnset;
  float preferredHeight_ = kUnset;
  float minWidth_ = kUnset;
  float minHeight_ = kUnset;
};

}  // namespace pinrova
