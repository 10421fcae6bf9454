#pragma once
// Draws a laid-out text the way the UI renderer will (glyph quads sampling the atlas), on the
// CPU, into a grey image that can be saved as PNG and looked at.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/text/glyph_atlas.hpp"
#include "platform/text/text_layout.hpp"

namespace pinrova::testing {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // coverage per pixel, row 0 at the top

  std::uint8_t at(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)]; }
};

// One image pixel per box unit: the box's bottom-left corner is the image's bottom-left pixel.
GreyImage renderText(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height);

// Dark ink on white. Returns false (and logs) when the file cannot be written.
bool writePng(const GreyImage& image, const std::filesystem::path& file);

}  // namespace pinrova::testing
