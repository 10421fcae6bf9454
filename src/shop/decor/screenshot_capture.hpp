#pragma once
// The screenshot key: when space goes down, the frame is saved as `fileName` in the data folder,
// drawn at `width` × `height` pixels whatever the window's size.
//
// The windowed game installs the capture handler (it draws the frame off-screen at the asked size
// and saves it, so the window is never resized or switched to full screen for a screenshot).
// Headless runs install none, and the key does nothing there.

#include <functional>
#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

// The height a `width` × `height` screenshot is drawn at: width ÷ (width ÷ height) in floating
// point, cut to an integer (height, up to rounding).
int screenshotHeight(int width, int height);

class ScreenshotCapture : public Behaviour {
 public:
  // Draws the frame at `width` × `height` and saves it as `fileName` in the data folder; true when saved.
  using CaptureHandler = std::function<bool(const std::string& fileName, int width, int height)>;
  // Empty: no screenshots (headless, or the window is gone).
  static void setCaptureHandler(CaptureHandler handler);

  int width = 0;   // pixels; set by the scene
  int height = 0;  // pixels; set by the scene
  std::string fileName = "screenshot.png";

  void onUpdate() override;
};

}  // namespace pinrova
