/*
 * Holds a text's settings and answers how big it is and at which size to draw it. Setters that
 * accept a value mark the graphic changed, while the size queries cache nothing and ask the
 * measurer anew on every call. Height and best fit also depend on the rectangle from the last
 * layout, taken back to the element's own units.
 */
#include "platform/ui/text.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_measurer.hpp"

namespace pinrova {

Text::Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  markChanged();
}

namespace {
// Returns false for zero or a negative size, and the caller then leaves its old value in place.
bool checkSize(const Text& t, const char* what, int size) {
  if (size > 0) return true;
  log::error("Text '{}': {} {} must be positive; kept", t.attached() ? t.gameObject().path() : "?", what, size);
  return false;
}
}  // namespace

void Text::setFontSize(int size) {
  if (!checkSize(*this, "fontSize", size)) return;
  fontSize_ = size;
  markChanged();
}

void Text::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  markChanged();
}

void Text::setBestFit(bool bestFit) {
  bestFit_ = bestFit;
  markChanged();
}

void Text::setMinFontSize(int size) {
  if (!checkSize(*this, "minFontSize", size)) return;
  minFontSize_ = size;
  markChanged();
}

void Text::setMaxFontSize(int size) {
  if (!checkSize(*this, "maxFontSize", size)) return;
  maxFontSize_ = size;
  markChanged();
}

const TextMeasurer* Text::measurer() const {
  const TextMeasurer* m = attached() ? services().text : nullptr;
  if (!m) log::error("Text '{}': no text measurer to size it with", attached() ? gameObject().path() : "?");
  return m;
}

glm::vec2 Text::ownSize() const {
  const RectTransform* rect = attached() ? gameObject().rectTransform() : nullptr;
  if (!rect) return glm::vec2(0.0f);
  // The same scales the layout pass multiplied in: rectangles below the root canvas.
  const Canvas* root = rootCanvasOf(gameObject());
  if (!root) return rect->canvasRect().size;
  glm::vec2 scale(1.0f);
  // The root canvas is left out because layout starts below it at scale 1. With a scale of 0.5
  // here and 3 on the parent, a canvas width of 300 is 200 in own units.
  for (const GameObject* o = &gameObject(); o && o != &root->gameObject(); o = o->parent()) {
    if (o->rectTransform()) scale *= glm::vec2(o->transform().localScale());
  }
  const glm::vec2 size = rect->canvasRect().size;
  // Layout turns mirrored rectangles into positive sizes, so the sign of the scale is dropped here
  // too. A zero scale gives 0, which the measurer takes as no wrapping.
  return {scale.x != 0.0f ? size.x / std::abs(scale.x) : 0.0f, scale.y != 0.0f ? size.y / std::abs(scale.y) : 0.0f};
}

float Text::preferredWidth() const {
  const TextMeasurer* m = measurer();
  return m ? m->measure(text_, static_cast<float>(fontSize_), 0.0f).width : 0.0f;
}

float Text::preferredHeight() const {
  const TextMeasurer* m = measurer();
  return m ? m->measure(text_, static_cast<float>(fontSize_), ownSize().x).height : 0.0f;
}

int Text::fittedFontSize() const {
  if (!bestFit_) return fontSize_;
  const TextMeasurer* m = measurer();
  if (!m) return fontSize_;
  const glm::vec2 box = ownSize();
  // Tries sizes from the largest down. With the headless measurer, ten letters in a 100 by 30 box
  // are 105 wide at size 21 and 100 wide at size 20, so 20 is returned. The minimum is returned
  // unmeasured, so text may still overflow at it.
  for (int size = maxFontSize_; size > minFontSize_; --size) {
    const TextSize s = m->measure(text_, static_cast<float>(size), box.x);
    if (s.width <= box.x && s.height <= box.y) return size;
  }
  return minFontSize_;
}

}  // namespace pinrova
