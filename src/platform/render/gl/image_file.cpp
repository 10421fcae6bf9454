#include "platform/render/gl/image_file.hpp"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.hpp"

namespace pinrova {

std::optional<RgbaImage> loadImageFile(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    log::error("could not read image {}: {}", file.string(), IMG_GetError());
    return std::nullopt;
  }
  // ABGR8888 is r, g, b, a in memory on little-endian machines; RGBA32 names that order everywhere.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log::error("could not convert image {}: {}", file.string(), SDL_GetError());
    return std::nullopt;
  }
  RgbaImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

bool savePngFile(const std::filesystem::path& file, const RgbaImage& image) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::error("could not save {}: {}", file.string(), SDL_GetError());
    return false;
  }
  const int result = IMG_SavePNG(surface, file.string().c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    log::error("could not save {}: {}", file.string(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace pinrova
