#pragma once
// The pointer and keys as the game reads them: the primary pointer's down, held and up in this
// frame and its position in pixels (origin bottom-left), and the back and space keys.
//
// Backends (SDL events, the automation driver) push events as they arrive; `beginFrame` turns
// them into this frame's edges. A press and release that both land within one frame show as both
// down and up in that frame, so no tap is lost at low frame rates.

#include <glm/vec2.hpp>

namespace pinrova {

enum class Key { Back, Space };

class InputState {
 public:
  // [SECTION] Backend side
  void pushPointerDown(glm::vec2 pixels);
  void pushPointerMove(glm::vec2 pixels);
  void pushPointerUp(glm::vec2 pixels);
  void pushKeyDown(Key key);
  void pushKeyUp(Key key);
  // Starts a frame: this frame's edges are what arrived since the previous call.
  void beginFrame();

  // [SECTION] Game side
  bool pointerDown() const { return pointerDownThisFrame_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerUp() const { return pointerUpThisFrame_; }
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  // Where this frame's press landed, even when the pointer moved away within the frame.
  glm::vec2 pointerDownPosition() const { return pointerDownPosition_; }
  bool keyDown(Key key) const { return keys_[index(key)].downThisFrame; }
  bool keyHeld(Key key) const { return keys_[index(key)].held; }
  bool keyUp(Key key) const { return keys_[index(key)].upThisFrame; }

 private:
  struct KeyState {
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool pendingDown = false;
    bool pendingUp = false;
    bool heldNow = false;
  };
  static int index(Key key) { return key == Key::Back ? 0 : 1; }

  glm::vec2 pointerPosition_{0.0f};
  glm::vec2 pendingPosition_{0.0f};
  glm::vec2 pointerDownPosition_{0.0f};
  glm::vec2 pendingDownPosition_{0.0f};
  bool pointerHeld_ = false;
  bool pointerHeldNow_ = false;
  bool pointerDownThisFrame_ = false;
  bool pointerUpThisFrame_ = false;
  bool pendingDown_ = false;
  bool pendingUp_ = false;
  KeyState keys_[2];
};

}  // namespace pinrova
