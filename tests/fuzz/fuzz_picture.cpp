// The promotion and advert pictures: the header check, then the SDL2_image decode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "platform/ads/picture.hpp"

using namespace pinrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::string sizeError;
  const std::optional<PictureSize> header = readPictureSize(bytes, sizeError);
  FUZZ_CHECK(header.has_value() == sizeError.empty());
  if (header) FUZZ_CHECK(header->width > 0 && header->height > 0);

  // Small limits keep each decode cheap; a header over them must never reach the decoder.
  const PictureLimits limits{256, 256};
  std::string error;
  const std::optional<RuntimeImage> image = decodePicture(bytes, limits, error);
  FUZZ_CHECK(image.has_value() == error.empty());
  if (image) {
    FUZZ_CHECK(header && image->width == header->width && image->height == header->height);
    FUZZ_CHECK(image->width <= limits.maxWidth && image->height <= limits.maxHeight);
    FUZZ_CHECK(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4);
  }
  return 0;
}
