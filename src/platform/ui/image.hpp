#pragma once
// A sprite drawn in the element's rectangle, optionally filled only partly (a loading bar).

#include <string>

#include "platform/ui/enum_codec.hpp"
#include "platform/ui/graphic.hpp"

namespace pinrova {

enum class ImageType { Simple, Sliced, Filled };
inline constexpr EnumNames<ImageType, 3> kImageTypeNames{{
    {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}}};
PINROVA_ENUM_CODEC(ImageType, kImageTypeNames);

// How a filled image grows: from the left, from the bottom, or clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial360 };
inline constexpr EnumNames<FillMethod, 3> kFillMethodNames{{
    {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}}};
PINROVA_ENUM_CODEC(FillMethod, kFillMethodNames);

class Image : public Graphic {
 public:
  std::string sprite;  // resource name; empty draws a plain rectangle of `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);  // clamped to 0..1; only a Filled image shows it

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace pinrova
