#pragma once
// The rate-this-game pop-up. From the third start of the game scene on, at most once per run and
// never again for an app version the player agreed to rate, it asks for a rating; agreeing opens
// the app's store page.

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class CanvasGroup;

// The rule of `askToRate`, apart from the scene.
bool shouldAskToRate(int startupCounter, bool alreadyAskedToRate, bool userRatedThisVersion);

class rateGameMsgScript : public Behaviour {
 public:
  GameObject* bgGameObj = nullptr;  // "BG": the dimmed background holding the box
  Transform* boxTransform = nullptr;  // "BG/Box"
  CanvasGroup* bgCanvasGroup = nullptr;
  float animValue = 0.0f, animTarget = 0.0f, animVel = 0.0f;  // 0 closed, 1 open
  float animTime = 0.15f;  // seconds of smoothing
  bool alreadyAskedToRate = false;
  // When the scene asks on its own: seconds after the prompt's first frame; negative never.
  float askToRateDelaySeconds = -1.0f;

  static constexpr int startsBeforeAsking = 3;

  void onCreated() override;
  void onFirstFrame() override;
  void onUpdate() override;

  void disableMessage();
  void askToRate();
  void showMessage();
  void hideMessage();
  void callbackRateGame();
  void goToRateThisGame();

  // The key that remembers the player agreed, for this app version ("userRatedv1.4").
  static std::string userRatedKey();
  static std::string messageText();
};

void registerRateGameMsgScript();

}  // namespace pinrova
