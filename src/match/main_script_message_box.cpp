// Message boxes: the controller fills the box's message state and moves to the "MessageBox"
// screen; the box's buttons come back here. Callbacks are controller method names, requested as
// deferred calls before the return to the previous screen, so a callback that switches screens
// itself (quit, restart) has the last word.
//
// The state belongs to the shell's messageBoxScript; it is written and read by name, so the match
// works (and logs its messages) in scenes and builds without the box.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/services/app_services.hpp"

namespace pinrova {

namespace {

constexpr std::string_view kBoxScript = "messageBoxScript";
constexpr int kTypeOk = 0;
constexpr int kTypeCancelYes = 1;

const FieldInfo* boxField(std::string_view field) {
  const ClassInfo* box = ClassRegistry::instance().find(kBoxScript);
  const FieldInfo* info = box ? box->field(field) : nullptr;
  return info && info->isStatic ? info : nullptr;
}

void setBoxState(std::string_view field, const nlohmann::json& value) {
  const FieldInfo* info = boxField(field);
  if (!info || !info->set) {
    static bool reported = false;  // a build without the box: say it once
    if (!reported) log::info("no {} registered; messages go to the log only", kBoxScript);
    reported = true;
    return;
  }
  FieldContext context;
  std::string error;
  if (!info->set(nullptr, value, context, error)) log::error("{}.{}: {}", kBoxScript, field, error);
}

std::string boxCallback(std::string_view field) {
  const FieldInfo* info = boxField(field);
  const nlohmann::json value = info ? info->get(nullptr) : nlohmann::json();
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

void mainScript::messageBoxOk(const std::string& msg, const std::string& callback1) {
  log::info("message: {}", log::printable(msg));
  setBoxState("msgText", msg);
  setBoxState("msgConfirmCallback1", callback1);
  setBoxState("messageType", kTypeOk);
  switchScreen("MessageBox");
}

void mainScript::messageBoxCancelYes(const std::string& msg, const std::string& callback1, const std::string& callback2,
                                     const std::array<std::string, 2>& btnsText) {
  log::info("question: {}", log::printable(msg));
  setBoxState("msgText", msg);
  setBoxState("msgConfirmCallback1", callback1);
  setBoxState("msgConfirmCallback2", callback2);
  setBoxState("msgBtnsText", nlohmann::json::array({btnsText[0], btnsText[1]}));
  setBoxState("messageType", kTypeCancelYes);
  switchScreen("MessageBox");
}

void mainScript::messageBoxOnYes() {
  count = 0;  // a confirmation restarts the pacing of interstitial adverts
  const std::string callback = boxCallback("msgConfirmCallback2");
  if (!callback.empty()) invoke(callback, 0.0);
  switchToPrevScreen();
}

void mainScript::messageBoxOnCancel() {
  const std::string callback = boxCallback("msgConfirmCallback1");
  if (!callback.empty()) invoke(callback, 0.0);
  switchToPrevScreen();
}

void mainScript::askCloseGame() {
  messageBoxCancelYes("Are you sure you want to close the game?", "", "callbackCloseGame", {"CANCEL", "YES"});
}

void mainScript::askResetStats() {
  messageBoxCancelYes("Are you sure you want to reset the Stats?", "", "callbackResetStats", {"Cancel", "Yes"});
}

void mainScript::askRestartGame() {
  messageBoxCancelYes("Are you sure you want to restart the Game? Game progress will be lost.", "", "callbackRestart",
                      {"Cancel", "Yes"});
}

void mainScript::askQuitGame() {
  messageBoxCancelYes("Are you sure you want to quit the Game?", "", "callbackQuit", {"Cancel", "Yes"});
}

void mainScript::callbackCloseGame() {
  if (services().app) services().app->quit();
}

void mainScript::callbackQuit() { quitToMainMenu(); }

void mainScript::callbackRestart() {
  // Whatever the abandoned match had scheduled (its shot resolution, the scorecard's hiding, the
  // computer's throw) must not reach the new one.
  cancelInvoke();
  stopAllRoutines();
  aiPlaying = false;
  resumeGameFunction();
  // Not from the name screen: startGame keeps the mode, the players and their names.
  startGame();
}

void mainScript::showMessage(const std::string& text) { messageBoxOk(text, ""); }

}  // namespace pinrova
