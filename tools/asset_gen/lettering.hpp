#pragma once
// Bold lettering for the announcement pictures and the logo: text rasterised with FreeType from a
// font installed on the system, and distance fields around it for outlines and shadows.

#include <filesystem>
#include <string>
#include <vector>

namespace pinrova::gen {

// A coverage mask, 0..1 per pixel.
struct Mask {
  int width = 0, height = 0;
  std::vector<float> values;
  float at(int x, int y) const { return values[std::size_t(y) * width + x]; }
};

// The bold sans-serif font to letter with (DejaVu Sans Bold from fonts-dejavu-core, found under
// /usr/share/fonts). Empty when none is installed.
std::filesystem::path findBoldFont();

// `text` (one line, ASCII) set as large as fits inside `boxWidth` × `boxHeight` pixels of a
// `width` × `height` mask, centred on (centreX, centreY), slanted by `shear` (x += shear × rise),
// letters spaced by `tracking` × the size. Empty mask (all zero) when the font cannot be read.
Mask letter(const std::filesystem::path& font, const std::string& text, int width, int height, float centreX,
            float centreY, float boxWidth, float boxHeight, float shear, float tracking = 0.0f);

// Euclidean distance in pixels from every pixel to the nearest pixel of the mask at or above half
// coverage (0 on the letters themselves).
std::vector<float> distanceToInk(const Mask& mask);

}  // namespace pinrova::gen
