#pragma once
// Turns SDL's events into what the game reads: the left mouse button and the first finger on a
// touch screen both drive the one pointer (in pixels, origin bottom-left), Escape and the
// Android back key are the back key, space is the space key, typed text goes to the focused
// input field. Window-level events (close, focus lost, fullscreen keys) go to callbacks.
//
// Mouse events that SDL makes up from touches are dropped, so a touch never counts twice.

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

union SDL_Event;

namespace pinrova {

class InputState;
class UiSystem;

class SdlInputRouter {
 public:
  SdlInputRouter(InputState& input, UiSystem& ui) : input_(input), ui_(ui) {}

  std::function<void()> onQuit;              // the window's close button
  std::function<void()> onFocusLost;         // the window stopped receiving input
  std::function<void()> onToggleFullscreen;  // F11 or Alt+Enter

  // `windowPoints` is the window's size in points (mouse units), `drawablePixels` its size in pixels.
  void handle(const SDL_Event& event, glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  // Starts SDL's text input while a field has the focus and stops it otherwise (so an on-screen
  // keyboard shows only when wanted). Call once a frame.
  void syncTextInput();

 private:
  glm::vec2 mouseToPixels(int x, int y, glm::ivec2 windowPoints, glm::ivec2 drawablePixels) const;

  InputState& input_;
  UiSystem& ui_;
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  std::int64_t finger_ = 0;
  bool spaceDown_ = false;
  int textInputOn_ = -1;  // unknown until the first sync: SDL starts with text input on
};

}  // namespace pinrova
