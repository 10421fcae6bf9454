/*
 * Decides when to ask for a rating and animates the pop-up. askToRate applies the rule and hands
 * over to showMessage, which resets the animation and activates the background. From then on
 * onUpdate eases a single value that drives both the box's scale and the background's alpha.
 * Closing with hideMessage or callbackRateGame only changes the target; onUpdate switches the
 * background off at the end.
 */
#include "shell/boot/rate_game_msg_script.hpp"

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {

// Smoothing nears 0 ever more slowly, so the pop-up is switched off at 5% instead of waiting for
// exactly 0.
constexpr float kClosedBelow = 0.05f;

void setScaleXY(Transform& t, float s) {
  const glm::vec3 scale = t.localScale();
  t.setLocalScale({s, s, scale.z});
}

}  // namespace

// With both flags false, a counter of 2 gives false and 3 gives true; either flag alone blocks the
// question.
bool shouldAskToRate(int startupCounter, bool alreadyAskedToRate, bool userRatedThisVersion) {
  return startupCounter >= rateGameMsgScript::startsBeforeAsking && !alreadyAskedToRate && !userRatedThisVersion;
}

std::string rateGameMsgScript::userRatedKey() { return "userRated" + mainScript::version; }

std::string rateGameMsgScript::messageText() {
  return "LOVE " + mainScript::gameNameString + "?\nPlease rate it in the App Store!";
}

// A missing child is logged and leaves its pointer null, which the other methods check before use.
void rateGameMsgScript::onCreated() {
  Transform* bg = transform().find("BG");
  Transform* box = transform().find("BG/Box");
  if (!bg || !box) log::error("rateGameMsgScript on '{}': needs the children BG and BG/Box", gameObject().path());
  bgGameObj = bg ? &bg->gameObject() : nullptr;
  bgCanvasGroup = bgGameObj ? bgGameObj->getComponent<CanvasGroup>() : nullptr;
  if (bgGameObj && !bgCanvasGroup) log::error("rateGameMsgScript: BG has no CanvasGroup; it will not fade");
  boxTransform = box;
}

void rateGameMsgScript::onFirstFrame() {
  // A delay of 0 still schedules the question; only a negative one turns it off.
  if (askToRateDelaySeconds >= 0.0f) invoke("askToRate", askToRateDelaySeconds);
}

void rateGameMsgScript::onUpdate() {
  // The script sits on the parent of BG, so it can run while BG is inactive; there is nothing to
  // animate then.
  if (!bgGameObj || !bgGameObj->activeSelf()) return;
  const float dt = static_cast<float>(services().time->deltaTime());
  animValue = smoothDamp(animValue, animTarget, animVel, animTime, dt);
  if (boxTransform) setScaleXY(*boxTransform, animValue);
  if (bgCanvasGroup) bgCanvasGroup->setAlpha(animValue);
  // The velocity tells closing from opening: a value of 0.03 while rising must stay visible, while
  // 0.03 and falling ends the pop-up.
  if (animVel < 0.0f && animValue < kClosedBelow) bgGameObj->setActive(false);
}

// Closes at once without the fade; showMessage sets the value and target afresh at the next
// opening.
void rateGameMsgScript::disableMessage() {
  if (bgGameObj) bgGameObj->setActive(false);
}

void rateGameMsgScript::askToRate() {
  // The key's presence alone counts as rated, whatever its value.
  if (!shouldAskToRate(mainScript::startupCounter, alreadyAskedToRate, services().prefs->hasKey(userRatedKey()))) return;
  alreadyAskedToRate = true;
  showMessage();
}

void rateGameMsgScript::showMessage() {
  animValue = 0.0f;
  animTarget = 1.0f;
  // Scale and alpha are zeroed before the background is activated, so the box does not flash up at
  // its former size.
  if (boxTransform) setScaleXY(*boxTransform, 0.0f);
  if (bgCanvasGroup) bgCanvasGroup->setAlpha(0.0f);
  if (bgGameObj) bgGameObj->setActive(true);
  if (Transform* message = transform().find("BG/Box/Message")) {
    if (Text* label = message->gameObject().getComponent<Text>()) label->setText(messageText());
  }
}

void rateGameMsgScript::hideMessage() { animTarget = 0.0f; }

void rateGameMsgScript::callbackRateGame() {
  animTarget = 0.0f;
  services().prefs->setInt(userRatedKey(), 1);
  goToRateThisGame();
}

void rateGameMsgScript::goToRateThisGame() {
  if (!services().app || !services().settings) return;
  // The package id is appended directly, so the setting must end with whatever separator the
  // address needs.
  const std::string url = services().settings->getString("storePageURL") + services().app->packageId();
  services().app->openUrl(url);  // a refused address is logged there
}

void registerRateGameMsgScript() {
  ClassRegistry::instance()
      .add<rateGameMsgScript>("rateGameMsgScript")
      .field("animValue", &rateGameMsgScript::animValue)
      .field("animTarget", &rateGameMsgScript::animTarget)
      .field("animVel", &rateGameMsgScript::animVel)
      .field("animTime", &rateGameMsgScript::animTime)
      .field("alreadyAskedToRate", &rateGameMsgScript::alreadyAskedToRate)
      .field("askToRateDelaySeconds", &rateGameMsgScript::askToRateDelaySeconds)
      .method("disableMessage", &rateGameMsgScript::disableMessage)
      .method("askToRate", &rateGameMsgScript::askToRate)
      .method("showMessage", &rateGameMsgScript::showMessage)
      .method("hideMessage", &rateGameMsgScript::hideMessage)
      .method("callbackRateGame", &rateGameMsgScript::callbackRateGame)
      .method("goToRateThisGame", &rateGameMsgScript::goToRateThisGame);
}

}  // namespace pinrova
