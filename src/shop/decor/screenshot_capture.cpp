/*
 * Checks the key, the handler and the settings each frame, in that order, and leaves drawing and
 * saving to the installed handler.
 */
#include "shop/decor/screenshot_capture.hpp"

#include <utility>

#include "platform/core/log.hpp"
#include "platform/input/input_state.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

namespace {
constexpr int kMaxSide = 8192;  // beyond this GPUs refuse the frame targets

// A function-local static is made on first use, so the handler can be set whatever the order of
// static initialisation.
ScreenshotCapture::CaptureHandler& captureHandler() {
  static ScreenshotCapture::CaptureHandler handler;
  return handler;
}
}  // namespace

int screenshotHeight(int width, int height) {
  const float w = static_cast<float>(width);
  return static_cast<int>(w / (w / static_cast<float>(height)));
}

void ScreenshotCapture::setCaptureHandler(CaptureHandler handler) { captureHandler() = std::move(handler); }

void ScreenshotCapture::onUpdate() {
  const InputState* input = services().input;
  if (!input || !input->keyDown(Key::Space) || !captureHandler()) return;
  // Zero sizes must stop here, because screenshotHeight divides by the height and then by the
  // ratio, which is 0 for width 0.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || fileName.empty()) {
    log::error("ScreenshotCapture on '{}': {} x {} as '{}' cannot be taken", gameObject().path(), width, height, fileName);
    return;
  }
  if (captureHandler()(fileName, width, screenshotHeight(width, height))) log::info("screenshot saved as {}", fileName);
}

}  // namespace pinrova
