#include "platform/render/gl/image_file.hpp"

#include <cstdio>
#include <cstring>

#include <png.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.hpp"

namespace pinrova {

namespace {

bool isPngFile(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.string().c_str(), "rb");
  if (!f) return false;
  png_byte signature[8] = {};
  const bool png = std::fread(signature, 1, sizeof signature, f) == sizeof signature && png_sig_cmp(signature, 0, sizeof signature) == 0;
  std::fclose(f);
  return png;
}

std::optional<RgbaImage> loadPngFile(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.string().c_str())) {
    log::error("could not read image {}: {}", file.string(), png.message);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    log::error("could not read image {}: {}", file.string(), png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<RgbaImage> loadImageFile(const std::filesystem::path& file) {
  if (isPngFile(file)) return loadPngFile(file);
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
