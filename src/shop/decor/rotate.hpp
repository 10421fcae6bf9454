#pragma once
// A display object that spins slowly about its own up axis; a touch anywhere on the screen gives
// it one extra turn of `rotationAmount` degrees, which holds its x and z angles at 0 while it runs.
// Touches during a turn are ignored.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class rotate : public Behaviour {
 public:
  float rotationSpeed = 30.0f;    // degrees per second of game time
  float rotationAmount = 360.0f;  // degrees of the turn a touch starts
  bool isRotating = false;        // a touch turn is running

  void onUpdate() override;

 private:
  // Lasts rotationAmount / rotationSpeed seconds of game time (forever at speed 0).
  Routine touchTurn();
};

}  // namespace pinrova
