/*
 * Opens an SDL window with an OpenGL context and ties both to one object's lifetime. Opening runs
 * in a fixed order: video start, context attributes, window, context, swap interval; SDL reads the
 * attributes when it creates the window and context, so they must be set first. Any failure
 * returns null with SDL's reason. The driver preload shares no state with the window: it only
 * brings libraries into the process from its own thread, which its destructor joins.
 */
#include "platform/window/sdl_window.hpp"

#include <dlfcn.h>
#include <link.h>

#include <climits>

#include <SDL.h>

#include "platform/core/log.hpp"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro for the sanitizer while Clang answers through __has_feature. That test is
// nested because a compiler without __has_feature could not parse it in the same condition.
#define PINROVA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PINROVA_ADDRESS_SANITIZER 1
#endif
#endif

namespace pinrova {

namespace {

// The libraries stay loaded for the rest of the run, as the window's own load would keep them.
void loadGlDriver() {
  // RTLD_NOW resolves the symbols during the load, so that work happens on this thread and not at
  // first use.
  void* glx = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!glx) return;
  // Mesa keeps its DRI drivers beside it, one file under many names: the software one loads them all.
  char origin[PATH_MAX] = {};
  // Gives the directory the library was found in: from /usr/lib the driver path becomes
  // /usr/lib/dri/swrast_dri.so.
  if (dlinfo(glx, RTLD_DI_ORIGIN, origin) != 0) return;
  const std::string driver = std::string(origin) + "/dri/swrast_dri.so";
  if (!dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL)) log::info("the GL driver loads with the window: {}", dlerror());
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
#ifndef PINROVA_ADDRESS_SANITIZER
  thread_ = std::thread(loadGlDriver);
#endif
}

GlDriverPreload::~GlDriverPreload() {
  // No thread was started under AddressSanitizer, and joining an empty std::thread would throw.
  if (thread_.joinable()) thread_.join();
}

// SDL counts starts of a subsystem. A call ahead of open() adds one that the window's destructor
// does not give back, so video outlives the window.
bool SdlWindow::startVideo(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
  if (!startVideo(error)) return nullptr;
  // Touches arrive as touches; the mouse events SDL would make from them are dropped as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

  // Attributes are global to SDL and would otherwise carry over from a window opened earlier.
  SDL_GL_ResetAttributes();
  if (config.openGlEs) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own targets and copies the result: the window needs colour only.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // From here an early return destroys the object, which frees whatever was created and gives back
  // the start made above.
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string(config.openGlEs ? "no OpenGL ES 3.0 here: " : "no OpenGL 3.3 core here: ") + SDL_GetError();
    return nullptr;
  }
  // Stays false when vsync was not asked for or the driver refused it, so vsyncActive() tells what
  // was obtained.
  if (config.vsync) w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  return w;
}

SdlWindow::~SdlWindow() {
  // The context goes before the window it was created for, and video is given back last.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::windowSize() const {
  glm::ivec2 s;
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 SdlWindow::drawableSize() const {
  glm::ivec2 s;
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

// The desktop fullscreen flag includes this bit, so the test covers both kinds of fullscreen.
bool SdlWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::error("could not {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
  }
}

void SdlWindow::setSize(int width, int height) {
  if (isFullscreen()) setFullscreen(false);
  SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

}  // namespace pinrova
