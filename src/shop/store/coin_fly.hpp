#pragma once
// The coin icons that fly across the screen when coins change hands: each moves its object from
// `startPosition` to `endPosition` in `duration` seconds of game time, then stays there until the
// next start. Interface objects fly between the centres of the two elements' rectangles, other
// objects between their world positions.
//
//   coins          starts by itself, once, 3 s after its object is first shown
//   coin           started by StartAnimation (the opponent's stake, through its `inst`)
//   coinanimation  the same, for the player's stake

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Transform;

class CoinFly : public Behaviour {
 public:
  Transform* startPosition = nullptr;
  Transform* endPosition = nullptr;
  float duration = 1.0f;  // seconds
  float elapsedTime = 0.0f;
  bool isAnimating = false;

  void StartAnimation();
  void onUpdate() override;

 private:
  void moveTo(float t);
};

class coins : public CoinFly {
 public:
  static inline coins* inst = nullptr;
  void onFirstFrame() override;
  void onDestroyed() override;

 private:
  Routine startAfterDelay();
};

class coin : public CoinFly {
 public:
  static inline coin* inst = nullptr;
  void onFirstFrame() override { inst = this; }
  void onDestroyed() override;
};

class coinanimation : public CoinFly {
 public:
  static inline coinanimation* inst = nullptr;
  void onFirstFrame() override { inst = this; }
  void onDestroyed() override;
};

void registerCoinFlies();

}  // namespace pinrova
