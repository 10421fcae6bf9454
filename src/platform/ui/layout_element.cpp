/*
 * Stores an element's preferred and minimum sizes, with every negative input turned into kUnset.
 * Each setter then requests a new layout through the scene.
 */
#include "platform/ui/layout_element.hpp"

#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {
// Any negative value means unset.
float normalised(float v) { return v < 0.0f ? LayoutElement::kUnset : v; }
}  // namespace

void LayoutElement::setPreferredWidth(float width) {
  preferredWidth_ = normalised(width);
  markLayoutDirty();
}

void LayoutElement::setPreferredHeight(float height) {
  preferredHeight_ = normalised(height);
  markLayoutDirty();
}

void LayoutElement::setMinWidth(float width) {
  minWidth_ = normalised(width);
  markLayoutDirty();
}

void LayoutElement::setMinHeight(float height) {
  minHeight_ = normalised(height);
  markLayoutDirty();
}

void LayoutElement::markLayoutDirty() {
  // Sizes may be set before the element is attached, when there is no scene to mark.
  if (attached()) scene().markLayoutDirty();
}

}  // namespace pinrova
