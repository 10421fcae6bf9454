/*
 * Builds render textures, forcing size and depth into range in the constructor, so an out-of-range
 * size logs an error and still yields a texture.
 */
#include "platform/render/render_texture.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace pinrova {

namespace {
constexpr int kMaxSide = 4096;

// A side of 5000 becomes 4096 and 0 becomes 1.
int clampSide(int side) {
  if (side >= 1 && side <= kMaxSide) return side;
  log::error("render texture side {} is out of 1..{}; using {}", side, kMaxSide, std::clamp(side, 1, kMaxSide));
  return std::clamp(side, 1, kMaxSide);
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
  return std::make_shared<RenderTexture>(width, height, depthBits);
}

// Depth snaps without a log message: 8 becomes 16, 32 becomes 24.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(clampSide(width)), height_(clampSide(height)), depthBits_(depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24) {}

}  // namespace pinrova
