/*
 * Turns the object a little each frame, and on a press starts a routine that sets the y angle
 * outright until its turn is done.
 */
#include "shop/decor/rotate.hpp"

#include <algorithm>

#include "platform/input/input_state.hpp"
#include "platform/scene/transform.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

void rotate::onUpdate() {
  const GameTime* time = services().time;
  const InputState* input = services().input;
  if (!time || !input) return;
  transform().rotate({0.0f, rotationSpeed * static_cast<float>(time->deltaTime()), 0.0f});
  if (input->pointerDown() && !isRotating) {
    isRotating = true;
    startRoutine(touchTurn());
  }
}

Routine rotate::touchTurn() {
  const float start = transform().eulerAngles().y;
  const float end = start + rotationAmount;
  float t = 0.0f;
  while (t < 1.0f) {
    // t is the share of the turn done: at speed 30 and amount 360 it grows by 1/12 a second, so 12
    // s in all.
    t += static_cast<float>(services().time->deltaTime()) * (rotationSpeed / rotationAmount);
    transform().setEulerAngles({0.0f, start + (end - start) * std::min(t, 1.0f), 0.0f});
    co_await waitFrame();
  }
  isRotating = false;
}

}  // namespace pinrova
