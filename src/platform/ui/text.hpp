#pragma once
// A text element: UTF-8 text set at a font size (canvas units), aligned in its rectangle and
// wrapped at its width. Its preferred size comes from the engine's text measurer.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/ui/enum_codec.hpp"
#include "platform/ui/graphic.hpp"

namespace pinrova {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

inline constexpr EnumNames<TextAlignment, 9> kTextAlignmentNames{{
    {TextAlignment::UpperLeft, "UpperLeft"},
    {TextAlignment::UpperCenter, "UpperCenter"},
    {TextAlignment::UpperRight, "UpperRight"},
    {TextAlignment::MiddleLeft, "MiddleLeft"},
    {TextAlignment::MiddleCenter, "MiddleCenter"},
    {TextAlignment::MiddleRight, "MiddleRight"},
    {TextAlignment::LowerLeft, "LowerLeft"},
    {TextAlignment::LowerCenter, "LowerCenter"},
    {TextAlignment::LowerRight, "LowerRight"},
}};
PINROVA_ENUM_CODEC(TextAlignment, kTextAlignmentNames);

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void setText(std::string text);
  int fontSize() const { return fontSize_; }
  void setFontSize(int size);  // must be positive
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);
  // Best fit: the largest size in [minFontSize, maxFontSize] at which the text fits its rectangle.
  bool bestFit() const { return bestFit_; }
  void setBestFit(bool bestFit);
  int minFontSize() const { return minFontSize_; }
  void setMinFontSize(int size);
  int maxFontSize() const { return maxFontSize_; }
  void setMaxFontSize(int size);

  // At `fontSize`, in the element's own units. The height wraps at the element's width from the
  // last layout (no wrap before any layout, or while the element is scaled to nothing).
  // Without a text measurer they log an error and return 0.
  float preferredWidth() const;
  float preferredHeight() const;
  // The size to draw at: `fontSize`, or with best fit the largest size that fits.
  int fittedFontSize() const;

 private:
  // The element's laid-out size in its own units (before the scale of it and its ancestors).
  glm::vec2 ownSize() const;
  const TextMeasurer* measurer() const;

  std::string text_;
  int fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  bool bestFit_ = false;
  int minFontSize_ = 10;
  int maxFontSize_ = 40;
};

}  // namespace pinrova
