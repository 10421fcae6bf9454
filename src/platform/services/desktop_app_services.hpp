#pragma once
// App services on a desktop through SDL: links go to the system's URL handler.

#include "platform/services/app_services.hpp"

struct SDL_Window;

namespace pinrova {

class DesktopAppServices final : public AppServices {
 public:
  explicit DesktopAppServices(std::string_view regionOverride = {}) : AppServices(regionOverride) {}

  // The window whose drawable size screenSize() reports; null until the window exists.
  void setWindow(SDL_Window* window) { window_ = window; }
  // The window's size in pixels; before there is a window, the desktop's, else 1080 x 1920.
  ScreenSize screenSize() const override;

 protected:
  bool launchUrl(const std::string& url) override;

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace pinrova
