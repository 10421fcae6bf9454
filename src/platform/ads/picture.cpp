/*
 * Turns untrusted-size PNG or JPEG bytes into tightly packed RGBA pixels, doing the cheap checks
 * first. The header is parsed by hand to get the format and size, the size is held against the
 * limits, and PNG chunk lengths are walked, all before SDL_image sees the data. The decoded
 * surface must then match the header, so the limits hold for the real picture too. A step that
 * fails fills the caller's error text and returns nothing.
 */
#include "platform/ads/picture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace pinrova {
namespace {

// Each byte goes through unsigned char first, because a signed char such as 0xff would otherwise
// spread its sign over the upper bits. The caller makes sure that four bytes exist from `at`.
// Bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

int bigEndian16(std::string_view b, std::size_t at) {
  return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

unsigned char byteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::optional<PictureSize> pngSize(std::string_view b, std::string& error) {
  // Signature, then the IHDR chunk must come first: length, "IHDR", width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") {
    error = "PNG header is cut short or has no IHDR chunk first";
    return std::nullopt;
  }
  // The 8-byte signature, 4-byte length and 4-byte type put the width at 16 and the height at 20,
  // which is why 24 bytes are required above.
  const std::uint32_t width = bigEndian32(b, 16), height = bigEndian32(b, 20);
  // PNG sizes are at most 2^31 - 1; anything larger is a broken file.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
    error = fmt::format("PNG header declares an impossible size {} x {}", width, height);
    return std::nullopt;
  }
  return PictureSize{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

// SDL_image's reader does not tell libpng about a short read, so a chunk whose length runs past
// the end of the data makes libpng read and checksum up to 2 GiB of nothing: a few hundred bytes
// could stall the game for minutes. Every chunk up to IEND must lie inside the data.
bool pngChunksFit(std::string_view b, std::string& error) {
  std::size_t at = 8;  // after the signature
  // The subtraction cannot wrap: pngSize() has already required 24 bytes, and `at` moves only by
  // lengths that fit. Twelve bytes are the length, type and checksum of an empty chunk.
  while (b.size() - at >= 12) {
    const std::uint32_t length = bigEndian32(b, at);
    const std::string_view type = b.substr(at + 4, 4);
    // Comparing with the room left avoids an overflowing sum. With 100 bytes and a chunk at 33, 55
    // bytes remain for its data, so a declared 60 is refused.
    if (length > b.size() - at - 12) {
      error = fmt::format("PNG chunk at byte {} declares {} bytes, past the end of the data", at, length);
      return false;
    }
    at += 12 + static_cast<std::size_t>(length);
    if (type == "IEND") return true;
  }
  error = "PNG data ends before its IEND chunk";
  return false;
}

bool isStartOfFrame(unsigned char marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureSize> jpegSize(std::string_view b, std::string& error) {
  std::size_t at = 2;  // after SOI
  while (at + 1 < b.size()) {
    if (byteAt(b, at) != 0xff) {
      error = "JPEG segment does not start with a marker";
      return std::nullopt;
    }
    unsigned char marker = byteAt(b, at + 1);
    // Several 0xff bytes may precede a marker, so only one is skipped and the next is read again
    // as a possible start.
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length
    if (marker == 0xd9 || marker == 0xda) break;                         // end of image or scan data before any frame
    if (at + 2 > b.size()) break;
    // The length includes its own two bytes, so adding it to `at` reaches the next marker: a
    // length of 16 at byte 4 leads to byte 20. A value below 2 is impossible, and 0 would not move
    // past the field at all.
    const int length = bigEndian16(b, at);
    if (length < 2) {
      error = "JPEG segment has an impossible length";
      return std::nullopt;
    }
    if (isStartOfFrame(marker)) {
      // Seven bytes cover the length, one precision byte, then the height and the width, in that
      // order.
      if (at + 7 > b.size()) break;
      const int height = bigEndian16(b, at + 3), width = bigEndian16(b, at + 5);
      if (width == 0 || height == 0) {
        error = fmt::format("JPEG header declares an impossible size {} x {}", width, height);
        return std::nullopt;
      }
      return PictureSize{PictureFormat::Jpeg, width, height};
    }
    // This may step past the end of the data; the loop condition then ends the walk with the error
    // below.
    at += static_cast<std::size_t>(length);
  }
  error = "JPEG header is cut short or has no frame header";
  return std::nullopt;
}

void initDecodersOnce() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

}  // namespace

std::optional<PictureSize> readPictureSize(std::string_view bytes, std::string& error) {
  static constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.starts_with(pngSignature)) return pngSize(bytes, error);
  // The third 0xff begins the first segment's marker, which is where jpegSize() starts. The size
  // test comes first so that short or empty data is never indexed.
  if (bytes.size() >= 3 && byteAt(bytes, 0) == 0xff && byteAt(bytes, 1) == 0xd8 && byteAt(bytes, 2) == 0xff) {
    return jpegSize(bytes, error);
  }
  error = "not a PNG or JPEG picture";
  return std::nullopt;
}

std::optional<RuntimeImage> decodePicture(std::string_view bytes, const PictureLimits& limits, std::string& error) {
  const std::optional<PictureSize> size = readPictureSize(bytes, error);
  if (!size) return std::nullopt;
  // Each side is tested alone and may equal its limit: under the defaults 2048 x 2048 passes and
  // 2049 x 10 does not. That also caps the default RGBA output at 16 MiB.
  if (size->width > limits.maxWidth || size->height > limits.maxHeight) {
    error = fmt::format("picture is {} x {}, over the limit of {} x {}", size->width, size->height, limits.maxWidth,
                        limits.maxHeight);
    return std::nullopt;
  }

  if (size->format == PictureFormat::Png && !pngChunksFit(bytes, error)) return std::nullopt;

  initDecodersOnce();
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!source) {
    error = fmt::format("cannot read the picture: {}", SDL_GetError());
    return std::nullopt;
  }
  // The decoder is chosen by the header we checked, never guessed from the data again.
  SDL_Surface* decoded = size->format == PictureFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
  // The format-specific loaders leave the source open, so it is closed here whether or not
  // decoding worked.
  SDL_RWclose(source);
  if (!decoded) {
    error = fmt::format("picture does not decode: {}", IMG_GetError());
    return std::nullopt;
  }
  if (decoded->w != size->width || decoded->h != size->height) {
    error = fmt::format("picture decodes to {} x {}, not the {} x {} its header declares", decoded->w, decoded->h,
                        size->width, size->height);
    SDL_FreeSurface(decoded);
    return std::nullopt;
  }
  // RGBA32 means red, green, blue, alpha in memory order on any processor. The conversion makes a
  // new surface, so the decoded one can be freed before the result is checked.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = fmt::format("picture cannot be converted: {}", SDL_GetError());
    return std::nullopt;
  }
  RuntimeImage image;
  image.width = rgba->w;
  image.height = rgba->h;
  const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  image.pixels.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Surface rows lie `pitch` bytes apart, which may exceed the pixel bytes, so rows are copied
  // singly to drop padding. A 100 x 50 picture has 400-byte rows, 20000 bytes in all, and row 2
  // lands at byte 800.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                static_cast<const std::uint8_t*>(rgba->pixels) +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch),
                rowBytes);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace pinrova
