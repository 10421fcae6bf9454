/*
 * Decodes picture files into RGBA bytes, whole or in bands, and writes such bytes out as PNG. A
 * whole read picks libpng's simplified API or SDL_image by the file's signature. A banded read
 * calls openPng once, readPngRows for each band and closePng last, all sharing one PngReader with
 * the libpng handles, the open file and the last error text. It gives up before its first callback
 * when the header does not suit it, so the caller can still fall back to a whole read.
 */
#include "platform/render/gl/image_file.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <png.h>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.hpp"

namespace pinrova {

namespace {

// Goes by the first eight bytes, not the extension. A missing or shorter file counts as not PNG,
// so loadImageFile hands it to SDL_image, whose error is the one logged.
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
  // Has to be set before PNG_IMAGE_SIZE, which works the buffer size out from the format: 3 x 2
  // pixels as RGBA make 24 bytes.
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

// libpng reports errors by longjmp: nothing with a destructor may live in the frames it skips,
// so the reading is done here, in plain C style, and the caller's buffers are passed in.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  char message[200] = "";
};

void pngError(png_structp png, png_const_charp text) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  // Copied before the jump, as the text may lie in a frame the jump discards; snprintf cuts it to
  // 199 characters. libpng does not allow an error handler to return.
  std::snprintf(reader->message, sizeof reader->message, "%s", text);
  png_longjmp(png, 1);
}

// Given to libpng so that it does not print warnings to stderr itself.
void pngWarning(png_structp, png_const_charp) {}

// Opens the file and sets libpng up to hand out 8-bit RGBA rows. False when it is not a PNG
// (or damaged in its header) or interlaced.
bool openPng(PngReader& r, const char* path, int& width, int& height) {
  r.file = std::fopen(path, "rb");
  if (!r.file) return false;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, pngError, pngWarning);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  // An error in any libpng call below lands here. Whatever was opened by then stays in `r`, so the
  // caller runs closePng after a false result too.
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE) return false;  // rows come in passes
  png_set_expand(r.png);            // palette, grey below 8 bits and tRNS to full channels
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);  // opaque alpha where the file has none
  png_read_update_info(r.png, r.info);
  width = static_cast<int>(png_get_image_width(r.png, r.info));
  height = static_cast<int>(png_get_image_height(r.png, r.info));
  // readPngRows steps through the caller's buffer by width * 4 bytes, so a row of any other size
  // must be refused here.
  return png_get_rowbytes(r.png, r.info) == static_cast<std::size_t>(width) * 4;
}

bool readPngRows(PngReader& r, std::uint8_t* pixels, int width, int rows) {
  // Set again on every call: the jump point left by openPng belongs to a frame that has returned.
  // libpng keeps its place in the file, so each call goes on at the next row.
  if (setjmp(png_jmpbuf(r.png))) return false;
  for (int y = 0; y < rows; ++y) png_read_row(r.png, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4, nullptr);
  return true;
}

// Copes with a reader left at any stage of openPng, since handles never made are still null.
void closePng(PngReader& r) {
  if (r.png) png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
  if (r.file) std::fclose(r.file);
}

}  // namespace

bool readPngBands(const std::filesystem::path& file, int bandRows, const std::function<void(int, int)>& begin,
                  const std::function<void(int, const RgbaImage&)>& band) {
  PngReader reader;
  int width = 0, height = 0;
  if (!openPng(reader, file.string().c_str(), width, height) || width <= 0 || height <= 0) {
    closePng(reader);
    return false;
  }
  begin(width, height);
  RgbaImage rows;
  rows.width = width;
  for (int y = 0; y < height; y += rows.height) {
    // With 64 rows a band, a picture 150 high comes as 64, 64 and 22 rows, starting at 0, 64 and
    // 128. At least one row is taken, or the loop would never advance.
    rows.height = std::min(std::max(bandRows, 1), height - y);
    rows.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows.height) * 4);
    if (!readPngRows(reader, rows.pixels.data(), width, rows.height)) {
      log::error("could not read image {}: {} (from row {})", file.string(), reader.message, y);
      // The band with the damaged row is dropped whole, and the result is still true because
      // `begin` has already run.
      break;
    }
    band(y, rows);
  }
  closePng(reader);
  return true;
}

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
  // Copied row by row because the surface's pitch may be wider than its pixels, while RgbaImage
  // has no padding.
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
  // The surface borrows the image's pixels without copying them, and freeing it leaves them alone.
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
