// Screen navigation: the screen table, the two-phase transition between screens, the back action,
// pause and resume, the way back to the main menu, the title's slide and the outbound links.
//
// A transition runs on the real-time step, so the menus keep moving while the game is paused:
//   out   btnAnimValue rises toward 1 (ends within menuAnimOutTolerance)
//   swap  the value snaps to 1, the pending action is requested as a deferred call, the current
//         screen is hidden and the pending one shown
//   in    the value falls toward 0 (ends within menuAnimInTolerance)
// A pending action without a pending screen leaves the buttons out until the next request.

#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/g_ad_manager.hpp"
#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

namespace {

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

// The first live script of class `className` on `object`, or null.
Behaviour* scriptOn(GameObject* object, std::string_view className) {
  if (!object) return nullptr;
  for (Behaviour* script : object->getComponents<Behaviour>()) {
    if (script->className() == className) return script;
  }
  return nullptr;
}

// The first script of class `className` in `scene`, or null.
Behaviour* scriptIn(const Scene& scene, std::string_view className) {
  for (Behaviour* script : scene.behaviours()) {
    if (script && !script->gameObject().isDestroyed() && script->className() == className) return script;
  }
  return nullptr;
}

// Scripts of other subsystems (the ad manager, the promotion, the tooltips) are reached by class
// name, so the controller works the same in scenes and builds without them. The objects that
// outlive scene changes come first: the live ad manager sits there, and a manager object of the
// running scene is then a later one that does nothing.
Behaviour* findScript(const Component& from, std::string_view className) {
  if (from.services().scenes) {
    if (Behaviour* found = scriptIn(from.services().scenes->persistentScene(), className)) return found;
  }
  return scriptIn(from.scene(), className);
}

// A static bool of a registered class; false when the class or field does not exist.
bool staticFlag(std::string_view className, std::string_view field) {
  const ClassInfo* info = ClassRegistry::instance().find(className);
  const FieldInfo* flag = info ? info->field(field) : nullptr;
  if (!flag || !flag->isStatic) return false;
  const nlohmann::json value = flag->get(nullptr);
  return value.is_boolean() && value.get<bool>();
}

void callOn(Behaviour* script, std::string_view method) {
  if (script) ClassRegistry::instance().callMethod(*script, method, std::monostate{});
}

}  // namespace

void mainScript::setupMenuSystem() {
  curScreen = prevScreen = screensNameStringsArray[0];
  screensNameArray.clear();
  screensObjArray = {};
  for (std::size_t i = 0; i < screensNameStringsArray.size(); ++i) {
    const std::string& name = screensNameStringsArray[i];
    screensNameArray[name] = static_cast<int>(i);
    screensObjArray[i] = scene().findIncludingInactive("Canvas/" + name);
    if (!screensObjArray[i]) log::error("setupMenuSystem: the scene has no screen 'Canvas/{}'", name);
    if (i >= 1) setShown(screensObjArray[i], false);
  }
  // Without its promotion script the more-games overlay would sit over the menu for good.
  GameObject* moreGames = scene().findIncludingInactive("Canvas/MoreGames");
  if (moreGames && !scriptOn(moreGames, "newGamePromo")) setShown(moreGames, false);
}

void mainScript::switchScreen(const std::string& targetScreen) {
  if (!screensNameArray.contains(targetScreen)) {
    log::error("switchScreen: no screen '{}'", log::printable(targetScreen));
    return;
  }
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  prevScreen = curScreen;
  screenToGoAfterMenuAnim = targetScreen;
}

void mainScript::switchToPrevScreen() {
  if (!screensNameArray.contains(prevScreen)) {
    log::error("switchToPrevScreen: no screen '{}'", log::printable(prevScreen));
    return;
  }
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  screenToGoAfterMenuAnim = prevScreen;
}

void mainScript::doThisAfterAnim(const std::string& action) {
  if (btnAnimValue == 1.0f) btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  whatToDoAfterMenuAnim = action;
}

void mainScript::updateMenuSystem() {
  // 1. The real-time step, every frame.
  const GameTime& time = *services().time;
  const auto now = static_cast<float>(time.realTimeSinceStartup());
  deltaTimeCustom = now - dtTimeAtLastFrame;
  dtTimeAtLastFrame = dtTimeAtCurrentFrame = now;

  // 2.
  if (time.timeSinceSceneLoad() <= menuStillAfterLoadSeconds) return;

  // 3. The title; frozen during a match.
  if (curScreen != "InGame") {
    gameNamePos = smoothDamp(gameNamePos, gameNameTargetPos, gameNameVel, menuAnimSmoothSeconds, deltaTimeCustom);
  }

  // 4-5.
  btnAnimCompleteCheckVal = btnAnimTarget == 1.0f ? menuAnimOutTolerance : menuAnimInTolerance;
  if (std::fabs(btnAnimValue - btnAnimTarget) >= btnAnimCompleteCheckVal) {
    bAnimateGui = true;
    btnAnimValue = smoothDamp(btnAnimValue, btnAnimTarget, btnAnimVel, menuAnimSmoothSeconds, deltaTimeCustom);
    return;
  }

  // 6. Idle.
  if (btnAnimValue == btnAnimTarget) return;

  // 7. The phase completes.
  bAnimateGui = false;
  btnAnimValue = btnAnimTarget;
  if (!whatToDoAfterMenuAnim.empty()) invoke(whatToDoAfterMenuAnim, 0.0);
  if (screenToGoAfterMenuAnim != "null") {
    if (const auto current = screensNameArray.find(curScreen); current != screensNameArray.end()) {
      setShown(screensObjArray[static_cast<std::size_t>(current->second)], false);
    }
    btnAnimTarget = 0.0f;
    curScreen = screenToGoAfterMenuAnim;
    setShown(screensObjArray[static_cast<std::size_t>(screensNameArray.at(curScreen))], true);
  }
  whatToDoAfterMenuAnim.clear();
  screenToGoAfterMenuAnim = "null";
}

void mainScript::backButtonFunctions() {
  if (staticFlag("newGamePromo", "promoActive")) {
    callOn(scriptOn(scene().findIncludingInactive("Canvas/MoreGames"), "newGamePromo"), "onClickMoreGamesClose");
    return;
  }
  const std::string screen = curScreen;  // the actions below may request another screen
  if (screen == "MainMenu") {
    askCloseGame();
  } else if (screen == "ModeSelect" || screen == "EnterName") {
    switchScreen("MainMenu");
    gameNameTargetPos = 0.0f;
  } else if (screen == "About" || screen == "HighScores") {
    switchScreen("MainMenu");
  } else if (screen == "Stats") {
    if (bGameComplete) {
      switchScreen("GameOver");
    } else {
      switchScreen("MainMenu");
      gameNameTargetPos = 0.0f;
    }
  } else if (screen == "Settings") {
    saveSettings();
    if (bGamePaused) {
      switchScreen("Pause");
    } else {
      switchScreen("MainMenu");
      gameNameTargetPos = 0.0f;
    }
    for (const char* tooltip : {"Canvas/Settings/SpinTooltip1", "Canvas/Settings/SpinTooltip2"}) {
      callOn(scriptOn(scene().findIncludingInactive(tooltip), "tooltipScript"), "hideTooltip");
    }
  } else if (screen == "InGame") {
    pauseGameFunction();
  } else if (screen == "Pause") {
    switchScreen("InGame");
    doThisAfterAnim("resumeGameFunction");
  } else if (screen == "Help") {
    showHelpScreen = false;
    switchScreen("InGame");
  } else if (screen == "MessageBox") {
    messageBoxOnCancel();
  } else if (screen == "GameOver") {
    quitToMainMenu();
  }
  // "BallSelect" and names outside the table: nothing.
}

void mainScript::pauseGameFunction() {
  if (bBallSelectionActive || bGameComplete) return;
  switchScreen("Pause");
  bGamePaused = true;
  services().time->setTimeScale(0.0);
  if (ballRollingAudioSource) ballRollingAudioSource->setVolume(0.0f);
  setShown(levelParentObj, false);
  setShown(menuBgObj, true);
  setShown(menuParticleObj, true);
}

void mainScript::resumeGameFunction() {
  bGamePaused = false;
  services().time->setTimeScale(1.0);
  setShown(levelParentObj, true);
  setShown(menuBgObj, false);
  setShown(menuParticleObj, false);
}

void mainScript::quitToMainMenu() {
  // 1.
  if (!bGameComplete) callOn(findScript(*this, "GAdManager"), "ShowInterstitialAd");
  // 2-5.
  adDisplacement = 100;
  if (GAdManager::inst) GAdManager::inst->setBannerHidden(false);
  if (bGameComplete) {
    if (musicAudioSource) musicAudioSource->stop();
    setMusicPlayerNextTrack(true);
  }
  setMenuMusicVol(musicVolMultiplierMenu);
  bGamePaused = false;
  bGameComplete = false;
  services().time->setTimeScale(1.0);
  // 6.
  if (thisRigidbody) thisRigidbody->setVelocity(glm::vec3(0.0f));
  if (thisTransform) thisTransform->setPosition(ballStartPos);
  // 7.
  curTurnAnimTarget = 1.0f;
  // 8. The abandoned match must not go on in the menu: its resolution, the scorecard's hiding
  // (which starts the computer's turn) and the computer's routines all stop here.
  cancelInvoke();
  stopAllRoutines();
  aiPlaying = false;
  shotStarted = false;
  tapStarted = false;
  // 9-10.
  setShown(menuBgObj, true);
  setShown(menuParticleObj, true);
  setShown(levelParentObj, false);
  switchScreen("MainMenu");
  gameNameTargetPos = 0.0f;
}

void mainScript::onClickHelp() {
  switchScreen("Help");
  doThisAfterAnim("resumeGameFunction");
}

void mainScript::gameNameIn() { gameNameTargetPos = 0.0f; }

void mainScript::gameNameOut() { gameNameTargetPos = 1.0f; }

// [SECTION] Outbound links: each opens one address from the settings and does nothing else.

namespace {

void openSettingUrl(const Component& from, std::string_view settingKey) {
  const Services& services = from.services();
  if (!services.app || !services.settings) {
    log::error("no app services to open the '{}' link", settingKey);
    return;
  }
  services.app->openUrl(services.settings->getString(settingKey));  // a refused address is logged there
}

}  // namespace

void mainScript::goToVossikGamesSite() { openSettingUrl(*this, "webSiteURL"); }
void mainScript::goToFacebook() { openSettingUrl(*this, "facebookURL"); }
void mainScript::goToTwitter() { openSettingUrl(*this, "twitterURL"); }
void mainScript::goToYouTube() { openSettingUrl(*this, "youTubeURL"); }
void mainScript::PrivacyPolicybtn() { openSettingUrl(*this, "privacyPolicyURL"); }

}  // namespace pinrova
