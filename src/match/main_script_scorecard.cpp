// The scorecard that slides in after every shot, the turn display that names the next thrower,
// and the bottom line the computer uses for "THINKING...". Hiding the scorecard after a shot is
// where the next turn begins (onScorecardHide).

#include <string>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/input/input_state.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/selectable.hpp"

namespace pinrova {

namespace {

// Both slides run on a value from 0 to 1, where 0 is shown and 1 is put away. The show and hide
// calls set only the target, and the step functions move the value toward it over the following
// frames.
constexpr float scorecardSmoothSeconds = 0.2f;
constexpr float turnDisplaySmoothSeconds = 0.15f;
constexpr float scorecardHiddenAbove = 0.998f;  // slide value past which the card is put away
constexpr float scorecardShownBelow = 0.02f;    // slide value under which the card counts as fully shown
constexpr float touchToHideScreenShare = 0.6f;  // a touch in this lower share of the screen closes the card

Selectable* nameButtonOf(const RectTransform* button) {
  return button ? button->gameObject().getComponent<Selectable>() : nullptr;
}

}  // namespace

// The slide runs on the game clock's delta, not on the real-time step that drives the menus.
void mainScript::scorecardStep() {
  const float dt = static_cast<float>(services().time->deltaTime());
  scorecardAnimValue =
      smoothDamp(scorecardAnimValue, scorecardAnimTarget, scorecardAnimVel, scorecardSmoothSeconds, dt);

  if (RectTransform* parent = scorecardParentRectTransform) {
    // With a target position of -300, value 0 gives -300, value 0.25 gives -225 and value 1 gives
    // 0.
    const float y = scorecardTargetPosY - scorecardAnimValue * scorecardTargetPosY;  // shown at the scene's place
    parent->setAnchoredPosition({parent->anchoredPosition().x, y});
  }
  if (scorecardArrowTransform) {
    const glm::vec3 angles = scorecardArrowTransform->localEulerAngles();
    // The arrow turns with the card: 0 degrees when put away, -90 halfway, -180 when fully shown.
    scorecardArrowTransform->setLocalEulerAngles({angles.x, angles.y, (1.0f - scorecardAnimValue) * -180.0f});
  }

  if (scorecardAnimValue > scorecardHiddenAbove) {
    scorecardActive = false;
    if (scorecardObj) scorecardObj->setActive(false);
  }

  const InputState& input = *services().input;
  const float screenHeight = static_cast<float>(services().app->screenSize().height);
  // A touch counts only once the card is almost fully in, so one made during the slide does not
  // close it. On a screen 1000 high it must land below 600. After the last shot of a game touches
  // leave the card open.
  if (input.pointerDown() && !ballReachedEnd && scorecardAnimValue < scorecardShownBelow && !bGameComplete &&
      input.pointerDownPosition().y < touchToHideScreenShare * screenHeight) {
    hideScorecard();
  }
}

void mainScript::turnDisplayStep() {
  const float dt = static_cast<float>(services().time->deltaTime());
  curTurnAnimValue = smoothDamp(curTurnAnimValue, curTurnAnimTarget, curTurnAnimVel, turnDisplaySmoothSeconds, dt);
  // Same formula as the card, along x: with a target of 200, value 0.25 gives 150.
  if (curTurnDisplayRectTransform) {
    curTurnDisplayRectTransform->setAnchoredPosition(
        {curTurnDisplayTargetPosX - curTurnAnimValue * curTurnDisplayTargetPosX,
         curTurnDisplayRectTransform->anchoredPosition().y});
  }
}

void mainScript::showScorecard() {
  if (scorecardObj) scorecardObj->setActive(true);
  scorecardActive = true;
  scorecardAnimTarget = 0.0f;
  // Set before the texts are filled, because setScoreTextsOnScorecard reads it. The card thus
  // reopens on the current thrower even if another player's scores were viewed last.
  scorecardCurrentPlayer = currentTurn;
  playButtonClickSound();
  setScoreTextsOnScorecard();
}

void mainScript::hideScorecard() {
  scorecardAnimTarget = 1.0f;
  // A card opened with the arrow was only being looked at, so closing it must not begin a turn.
  // The flag is read here before the next line clears it.
  if (!scorecardShowingFromArrow) onScorecardHide();
  scorecardShowingFromArrow = false;
  // Drops a hide still pending from the timer, which would otherwise run onScorecardHide a second
  // time for the same shot.
  cancelInvoke("scorecardHideInvoke");
}

void mainScript::scorecardHideInvoke() { hideScorecard(); }

void mainScript::onClickScorecardArrow() {
  if (scorecardActive) {
    hideScorecard();
    scorecardShowingFromArrow = false;
  } else {
    showScorecard();
    // Set after showScorecard, which leaves the flag alone; a card shown any other way keeps it
    // false and begins the next turn when closed.
    scorecardShowingFromArrow = true;
  }
}

void mainScript::scorecardNamesBtnsOnClick(int val) {
  if (val < 0 || val >= match::playerSlots) {
    log::error("scorecardNamesBtnsOnClick: no player slot {}", val);
    return;
  }
  scorecardCurrentPlayer = val;
  if (Selectable* button = nameButtonOf(scorecardNamesBtnsRectTransform[val])) button->select();
  setScoreTextsOnScorecard();
  if (playerCount >= 2) playButtonClickSound();
}

void mainScript::setScoreTextsOnScorecard() {
  const int p = scorecardCurrentPlayer;
  if (p < 0 || p >= match::playerSlots) {
    log::error("setScoreTextsOnScorecard: no player slot {}", p);
    return;
  }
  for (int i = 0; i < match::boxesPerCard; ++i) {
    if (scorecardScoreTexts[i]) scorecardScoreTexts[i]->setText(eachShotScoreString[p][i]);
  }
  for (int i = 0; i < match::framesPerGame; ++i) {
    // -1 marks a frame without a total and leaves its box blank, while a real total of 0 is
    // printed as 0.
    const int total = runningTotalScoreArray[p][i];
    if (scorecardTotalTexts[i]) scorecardTotalTexts[i]->setText(total != -1 ? std::to_string(total) : std::string());
  }
  for (int i = 0; i < playerCount && i < match::playerSlots; ++i) {
    Selectable* button = nameButtonOf(scorecardNamesBtnsRectTransform[i]);
    if (!button) continue;
    button->interactable = true;
    if (i == scorecardCurrentPlayer) button->select();
  }
}

void mainScript::onScorecardHide() {
  // Shot 0 means a new turn, so the name is refreshed before showCurrentTurnDisplay reads it.
  // Against the computer, slot 1 starts its routine. Slot 0 clears aiPlaying, so the hide after
  // the person's first shot does not start the computer at the shot 1 test below.
  if (curShot == 0) {
    playerNameString = playerNames[std::clamp(currentTurn, 0, match::playerSlots - 1)];
    if (gameMode == VS_CPU) {
      if (currentTurn == 1) {
        startRoutine(aiStart());
      } else {
        aiPlaying = false;
      }
    }
  }
  if (curShot == 1 && aiPlaying) startRoutine(aiStart());
  // The computer's turn has already put its name in playerNameString.
  if (playerCount >= 2) showCurrentTurnDisplay();
}

void mainScript::showCurrentTurnDisplay() {
  if (curTurnDisplayNameText) curTurnDisplayNameText->setText(playerNameString);
  log::info("{}", log::printable(playerNameString));
  curTurnAnimTarget = 0.0f;
}

void mainScript::showBottomBlinkingText(const std::string& val) {
  if (bottomBlinkingTextObj) bottomBlinkingTextObj->setActive(true);
  if (bottomBlinkingTextText) bottomBlinkingTextText->setText(val);
}

void mainScript::hideBottomBlinkingText() {
  if (bottomBlinkingTextObj) bottomBlinkingTextObj->setActive(false);
}

void mainScript::playButtonClickSound() {
  // The flag is read at each click, so the settings toggle acts at once, before anything is saved.
  if (soundEnabled && thisAudioSource) thisAudioSource->playOneShot(buttonClickSound);
}

}  // namespace pinrova
