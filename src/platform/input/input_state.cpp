/*
 * Pushed events collect as pending flags and live held states; beginFrame copies them into the
 * values the getters read and clears the flags, while held states and positions carry over.
 */
#include "platform/input/input_state.hpp"

namespace pinrova {

void InputState::pushPointerDown(glm::vec2 pixels) {
  pendingDown_ = true;
  pendingDownPosition_ = pixels;
  pendingPosition_ = pixels;
  pointerHeldNow_ = true;
}

void InputState::pushPointerMove(glm::vec2 pixels) { pendingPosition_ = pixels; }

// A quick tap leaves both edges pending while the held state already ends false.
void InputState::pushPointerUp(glm::vec2 pixels) {
  pendingUp_ = true;
  pendingPosition_ = pixels;
  pointerHeldNow_ = false;
}

void InputState::pushKeyDown(Key key) {
  KeyState& k = keys_[index(key)];
  k.pendingDown = true;
  k.heldNow = true;
}

void InputState::pushKeyUp(Key key) {
  KeyState& k = keys_[index(key)];
  k.pendingUp = true;
  k.heldNow = false;
}

void InputState::beginFrame() {
  pointerDownThisFrame_ = pendingDown_;
  pointerUpThisFrame_ = pendingUp_;
  // Without a new press the last press position stays.
  if (pendingDown_) pointerDownPosition_ = pendingDownPosition_;
  pointerPosition_ = pendingPosition_;
  pointerHeld_ = pointerHeldNow_;
  pendingDown_ = pendingUp_ = false;
  for (KeyState& k : keys_) {
    k.downThisFrame = k.pendingDown;
    k.upThisFrame = k.pendingUp;
    k.held = k.heldNow;
    k.pendingDown = k.pendingUp = false;
  }
}

}  // namespace pinrova
