#pragma once
// Images in and out. PNG files are read with the system's libpng straight into the image's own
// buffer: the big lane and room pictures then cost one copy while they load, not three. Other
// formats, and writing, go through SDL2_image.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace pinrova {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes a pixel: r g b a
};

// Nothing (after one log line naming the file) when it is missing or not an image.
std::optional<RgbaImage> loadImageFile(const std::filesystem::path& file);
// Reads a PNG file as RGBA `bandRows` rows at a time, so a big picture never has to be whole in
// memory: `begin(width, height)` once, then `band(firstRow, rows)` for each band in order (`rows`
// holds only that band). False, with nothing logged, when the file is not a PNG that can be read
// so (missing, not PNG, interlaced): read it whole with loadImageFile. A file damaged part way is
// one log line and ends the bands early.
bool readPngBands(const std::filesystem::path& file, int bandRows, const std::function<void(int, int)>& begin,
                  const std::function<void(int, const RgbaImage&)>& band);
// False (after one log line) when the file cannot be written.
bool savePngFile(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace pinrova
