#include "platform/services/desktop_app_services.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"

namespace pinrova {

ScreenSize DesktopAppServices::screenSize() const {
  ScreenSize size;
  if (window_) {
    SDL_GetWindowSizeInPixels(window_, &size.width, &size.height);
    return size;
  }
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
  return {1080, 1920};
}

bool DesktopAppServices::launchUrl(const std::string& url) {
  // SDL starts the desktop's opener (xdg-open on Linux) directly, with no shell in between.
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::error("could not open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace pinrova
