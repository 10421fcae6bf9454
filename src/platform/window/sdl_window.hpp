#pragma once
// The game's window and its OpenGL context, through SDL2: portrait by default, resizable,
// high-DPI aware, vsync when the display offers it, fullscreen on the desktop's resolution.

#include <memory>
#include <string>
#include <thread>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace pinrova {

struct WindowConfig {
  std::string title = "Pinrova";
  int width = 540;  // window size in screen points (pixels on a display without scaling)
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;       // for tests that draw off screen
  bool openGlEs = false;     // an OpenGL ES 3.0 context instead of 3.3 core
};

// Loads the system's GL driver (Mesa's GLX library and its DRI driver, which brings LLVM) on a
// thread of its own, started first thing in a windowed run: relocating and starting those
// libraries is the largest part of opening a window, and SdlWindow::open then finds them loaded.
// Does nothing where the files are not there (another GL vendor), and nothing under
// AddressSanitizer: starting the display may fork a D-Bus helper, and the child of a fork made
// while this thread allocates would find that allocator locked (glibc's own resets its locks).
class GlDriverPreload {
 public:
  GlDriverPreload();
  ~GlDriverPreload();  // waits for the thread
  GlDriverPreload(const GlDriverPreload&) = delete;
  GlDriverPreload& operator=(const GlDriverPreload&) = delete;

 private:
  std::thread thread_;
};

class SdlWindow {
 public:
  // Starts SDL's video and opens the window with a current context. Null, with the reason in
  // `error`, when there is no display or no suitable OpenGL.
  static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
  // Starts SDL's video ahead of open(), which then only adds the window: starting it may fork a
  // D-Bus helper, and a fork while another thread holds a lock can hang the child. So a program
  // that starts threads of its own while the window opens calls this first. It stays started
  // until SDL_Quit. False, with the reason in `error`, when there is no display.
  static bool startVideo(std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  // Size in screen points (what mouse events use) and in pixels (what GL draws).
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;

  bool isFullscreen() const;
  void setFullscreen(bool fullscreen);
  void toggleFullscreen() { setFullscreen(!isFullscreen()); }
  // Resizes a windowed window (a fullscreen one leaves fullscreen first).
  void setSize(int width, int height);

  // Makes this window's context the current one (after another window's was).
  void makeCurrent();

  // Shows the drawn frame. With vsync this waits for the display.
  void swap();
  bool vsyncActive() const { return vsync_; }
  // The display's refresh rate in frames per second, 0 when unknown.
  int refreshRate() const;

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace pinrova
