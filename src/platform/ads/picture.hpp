#pragma once
// Pictures that arrive from outside (advert creatives, the promotion picture). Only PNG and JPEG
// are taken; the size in the file's header is checked against a limit before anything is decoded,
// so a small file that claims a huge picture never reaches the decoder, and the decoding itself
// goes through SDL2_image (the system's libpng and libjpeg).

#include <optional>
#include <string>
#include <string_view>

#include "platform/render/runtime_images.hpp"

namespace pinrova {

enum class PictureFormat { Png, Jpeg };

struct PictureSize {
  PictureFormat format = PictureFormat::Png;
  int width = 0;   // pixels, from the header
  int height = 0;  // pixels, from the header
};

struct PictureLimits {
  int maxWidth = 2048;   // default 2048 pixels
  int maxHeight = 2048;  // default 2048 pixels
};

// The format and size a PNG or JPEG header declares; nothing, with `error` saying why, for other
// data or a header cut short.
std::optional<PictureSize> readPictureSize(std::string_view bytes, std::string& error);

// Decodes `bytes` to RGBA after the header check. Nothing, with `error` saying why, when the data
// is not PNG or JPEG, is over the limits, or does not decode to the size its header declared.
std::optional<RuntimeImage> decodePicture(std::string_view bytes, const PictureLimits& limits, std::string& error);

}  // namespace pinrova
