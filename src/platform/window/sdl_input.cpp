/*
 * Takes SDL events one at a time and passes them on as pointer and key pushes to the input state,
 * as text edits to the interface system, or as callbacks. Mouse and touch share one pointer:
 * whichever goes down first holds it until its own release, so a press from the other is ignored
 * in the meantime. Keys depend on whether a field has the focus at that moment, and syncTextInput
 * separately makes SDL's text input follow that focus.
 */
#include "platform/window/sdl_input.hpp"

#include <SDL.h>

#include "platform/core/log.hpp"
#include "platform/input/input_state.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova {

// A 540x960 point window with 1080x1920 pixels has scale 2, so a click at (0, 0), the top left,
// becomes (1, 1919). A window size of zero falls back to scale 1 instead of dividing by zero.
glm::vec2 SdlInputRouter::mouseToPixels(int x, int y, glm::ivec2 windowPoints, glm::ivec2 drawablePixels) const {
  const glm::vec2 scale = windowPoints.x > 0 && windowPoints.y > 0
                              ? glm::vec2(drawablePixels) / glm::vec2(windowPoints)
                              : glm::vec2(1.0f);
  // SDL counts rows from the top; the game counts from the bottom. Pixel centres, not edges.
  return {(static_cast<float>(x) + 0.5f) * scale.x, static_cast<float>(drawablePixels.y) - (static_cast<float>(y) + 0.5f) * scale.y};
}

void SdlInputRouter::handle(const SDL_Event& e, glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  switch (e.type) {
    case SDL_QUIT:
      if (onQuit) onQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusLost) onFocusLost();
      // The frame follows the new size by itself; the line says when an odd size shows oddly.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        log::info("window resized to {}x{} points", e.window.data1, e.window.data2);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      input_.pushPointerDown(mouseToPixels(e.button.x, e.button.y, windowPoints, drawablePixels));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input_.pushPointerMove(mouseToPixels(e.motion.x, e.motion.y, windowPoints, drawablePixels));
      break;
    case SDL_MOUSEBUTTONUP:
      // Testing mouseDown_ drops the release of a press that was ignored because a finger held the
      // pointer.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input_.pushPointerUp(mouseToPixels(e.button.x, e.button.y, windowPoints, drawablePixels));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come in 0..1 across the window, rows from the top. The first finger down is the pointer.
      const glm::vec2 p(e.tfinger.x * static_cast<float>(drawablePixels.x), (1.0f - e.tfinger.y) * static_cast<float>(drawablePixels.y));
      if (e.type == SDL_FINGERDOWN) {
        // An ignored finger's id is not stored, so its later motion and lift fail the id test
        // below.
        if (fingerDown_ || mouseDown_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input_.pushPointerDown(p);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) {
          input_.pushPointerMove(p);
        } else {
          fingerDown_ = false;
          input_.pushPointerUp(p);
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        // Skipping repeats keeps a held key from flipping the mode back and forth.
        if (!e.key.repeat && onToggleFullscreen) onToggleFullscreen();
        break;
      }
      // Only backspace acts again while held, deleting on; the other keys act once per press.
      if (e.key.repeat && key != SDLK_BACKSPACE) break;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input_.pushKeyDown(Key::Back);
      else if (key == SDLK_SPACE && !ui_.focusedField()) {
        // Remembers that this press was pushed, so its release follows even if a field gains the
        // focus before the key comes up. With a field focused, the space arrives as text instead.
        spaceDown_ = true;
        input_.pushKeyDown(Key::Space);
      }
      else if (key == SDLK_BACKSPACE) ui_.backspace();
      else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (ui_.focusedField()) ui_.endEdit();
      }
      break;
    }
    case SDL_KEYUP: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) input_.pushKeyUp(Key::Back);
      else if (key == SDLK_SPACE && spaceDown_) {
        spaceDown_ = false;
        input_.pushKeyUp(Key::Space);
      }
      break;
    }
    case SDL_TEXTINPUT:
      ui_.typeText(e.text.text);
      break;
    default:
      break;
  }
}

void SdlInputRouter::syncTextInput() {
  const int want = ui_.focusedField() != nullptr ? 1 : 0;
  if (want == textInputOn_) return;
  textInputOn_ = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace pinrova
