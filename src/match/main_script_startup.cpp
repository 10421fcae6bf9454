// Start-up: the controller's creation and first-frame steps, and the lookup of every scene object
// it works with.

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

namespace {

constexpr float kScreenRefWidth = 320.0f;  // the width drag distances of the ball carousel were tuned on
constexpr float kTapRectDivisor = 3.2f;    // the throwing strip is this fraction of the screen's height
constexpr float kPauseBtnDivisor = 6.4f;   // the pause square's side, as a fraction of the width
constexpr float kNarrowScreenScale = 0.8f;  // the scorecard on 4:3 screens

// True when the names from `object` up through its parents end with the names of `path`.
bool pathEndsAt(const GameObject& object, std::string_view path) {
  const GameObject* at = &object;
  while (true) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!at || at->name() != name) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    at = at->parent();
  }
}

GameObject* findEndingWith(const Transform& from, std::string_view path) {
  if (pathEndsAt(from.gameObject(), path)) return &from.gameObject();
  for (const Transform* child : from.children()) {
    if (GameObject* found = findEndingWith(*child, path)) return found;
  }
  return nullptr;
}

// A path is first read from the scene root; failing that it may start anywhere, so "pin0" is also
// found under the level root. The scene is trusted to hold every object the controller names: a
// missing one is logged once here and every later use of it is skipped.
GameObject* findObject(Scene& scene, std::string_view path) {
  GameObject* object = scene.findIncludingInactive(path);
  for (std::size_t i = 0; !object && i < scene.roots().size(); ++i) object = findEndingWith(scene.roots()[i]->transform(), path);
  if (!object) log::error("mainScript: the scene has no '{}'", path);
  return object;
}

template <class T>
T* findPart(Scene& scene, std::string_view path, std::string_view what) {
  GameObject* object = findObject(scene, path);
  if (!object) return nullptr;
  T* part = object->getComponent<T>();
  if (!part) log::error("mainScript: '{}' has no {}", path, what);
  return part;
}

RectTransform* findRect(Scene& scene, std::string_view path) {
  GameObject* object = findObject(scene, path);
  if (!object) return nullptr;
  RectTransform* rect = object->rectTransform();
  if (!rect) log::error("mainScript: '{}' is not an interface element", path);
  return rect;
}

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

ScreenSize screenOf(const Services& services) { return services.app ? services.app->screenSize() : ScreenSize{}; }

}  // namespace

void mainScript::onCreated() {
  const ScreenSize screen = screenOf(services());
  TAP_RECT_HEIGHT = static_cast<float>(screen.height) / kTapRectDivisor;
  pauseBtnSize = static_cast<float>(screen.width) / kPauseBtnDivisor;

  version = "v" + (services().app ? services().app->versionText() : std::string());

  // The turn display starts out of place (its slide value starts at 1).
  curTurnDisplayRectTransform = findRect(scene(), "Canvas/InGame/CurTurnDisplay");
  if (curTurnDisplayRectTransform) {
    const glm::vec2 at = curTurnDisplayRectTransform->anchoredPosition();
    curTurnDisplayTargetPosX = at.x;
    curTurnDisplayRectTransform->setAnchoredPosition({curTurnDisplayTargetPosX * (1.0f - curTurnAnimValue), at.y});
  }
  curTurnDisplayNameText = findPart<Text>(scene(), "Canvas/InGame/CurTurnDisplay/Name", "Text");
}

void mainScript::onFirstFrame() {
  // 1.
  if (!inst) inst = this;

  // 2. The coin wallet.
  score = storedInt("score", 1000);
  if (scoretxt) scoretxt->setText(std::to_string(score));
  if (playerscore) playerscore->setText(std::to_string(score));

  // 3-5.
  services().time->setTimeScale(1.0);
  const ScreenSize screen = screenOf(services());
  screenWidth = screen.width;
  screenMul = static_cast<float>(screenWidth) / kScreenRefWidth;
  selectedIndex = storedIndex("SelectedTextureIndex", 0, ballTextureCount);

  // 6-9.
  gameCenterInit();
  loadSavedData();
  findSceneObjectsAndComponents();
  findUIObjectsAndComponents();

  // 10. A 4:3 screen is too short for the full-size scorecard.
  if (screen.width > 0 && scorecardParentRectTransform &&
      static_cast<int>(static_cast<double>(screen.height) / screen.width * 100.0) == 133) {
    const glm::vec3 scale = scorecardParentRectTransform->localScale();
    scorecardParentRectTransform->setLocalScale({kNarrowScreenScale, kNarrowScreenScale, scale.z});
    scorecardTargetPosY *= kNarrowScreenScale;
    const glm::vec2 at = scorecardParentRectTransform->anchoredPosition();
    scorecardParentRectTransform->setAnchoredPosition({at.x, scorecardTargetPosY * (1.0f - scorecardAnimValue)});
  }

  // 11.
  if (thisTransform) ballStartPos = thisTransform->position();

  // 12. Audio.
  musicAudioSource = findPart<AudioSource>(scene(), "music", "AudioSource");
  thisAudioSource = gameObject().getComponent<AudioSource>();
  if (!thisAudioSource) log::error("mainScript: the ball has no AudioSource");
  ballRollingAudioSource = findPart<AudioSource>(scene(), "ballRollingSoundObj", "AudioSource");

  // 13-14. The slider's own change event would set the music a second time.
  if (Slider* slider = findPart<Slider>(scene(), "Canvas/Settings/MusicSlider", "Slider")) {
    slider->setValueWithoutNotify(musicVol);
  }
  setMenuMusicVol(musicVolMultiplierMenu);

  // 15-16.
  setupMenuSystem();
  adDisplacement = 100;

  // The ball carousel is set up once per run of the game scene; it also puts the stored skin on the ball.
  ballSelectionInit();
}

void mainScript::findSceneObjectsAndComponents() {
  Scene& s = scene();
  thisRigidbody = gameObject().getComponent<RigidBody>();
  if (!thisRigidbody) log::error("mainScript: the ball has no RigidBody");
  thisTransform = &transform();

  if (GameObject* camera = findObject(s, "camera")) {
    cameraObjTransform = &camera->transform();
    cameraObjCamera = camera->getComponent<Camera>();
  }
  innerMeshObj = findObject(s, "ball/ballMesh/TextureBallSkin");
  innerMeshTransform = innerMeshObj ? &innerMeshObj->transform() : nullptr;
  GameObject* shadow = findObject(s, "ballShadow");
  ballShadowObjTransform = shadow ? &shadow->transform() : nullptr;
  ballGutterShadowObj = findObject(s, "ballShadow/ballShadowGutter");
  setShown(ballGutterShadowObj, false);
  levelParentObj = findObject(s, "levelParent");
  setShown(levelParentObj, false);

  for (int i = 0; i < match::pinsPerRack; ++i) {
    pinsArray[i] = findObject(s, fmt::format("pin{}", i));
    pinsRigidbodyArray[i] = pinsArray[i] ? pinsArray[i]->getComponent<RigidBody>() : nullptr;
    if (pinsArray[i] && !pinsRigidbodyArray[i]) log::error("mainScript: pin{} has no RigidBody", i);
    if (pinsArray[i]) pinPosArray[i] = pinsArray[i]->transform().position();
  }
  for (int i = 0; i < match::pinsPerRack; ++i) uiPinsDisplayObjArray[i] = findObject(s, fmt::format("PinsDisplay/Front{}", i));
}

void mainScript::findUIObjectsAndComponents() {
  Scene& s = scene();
  bannerAdPlaceObj = findObject(s, "Canvas/BannerAdPlace");
  menuBgObj = findObject(s, "Canvas/BG");
  menuParticleObj = findObject(s, "cameraUI/menuParticle");

  // The scorecard: hidden, its parent at the closed position (the slide value starts at 1).
  scorecardObj = findObject(s, "Canvas/InGame/ScorecardParent/Scorecard");
  setShown(scorecardObj, false);
  scorecardParentRectTransform = findRect(s, "Canvas/InGame/ScorecardParent");
  if (scorecardParentRectTransform) {
    const glm::vec2 at = scorecardParentRectTransform->anchoredPosition();
    scorecardTargetPosY = at.y;
    scorecardParentRectTransform->setAnchoredPosition({at.x, scorecardTargetPosY * (1.0f - scorecardAnimValue)});
  }
  if (GameObject* arrow = findObject(s, "Canvas/InGame/ScorecardParent/Arrow")) scorecardArrowTransform = &arrow->transform();
  for (int i = 0; i < match::boxesPerCard; ++i) {
    scorecardScoreTexts[i] = findPart<Text>(s, fmt::format("Canvas/InGame/ScorecardParent/Scorecard/Score{}", i), "Text");
  }
  for (int i = 0; i < match::framesPerGame; ++i) {
    scorecardTotalTexts[i] = findPart<Text>(s, fmt::format("Canvas/InGame/ScorecardParent/Scorecard/Total{}", i), "Text");
  }
  for (int i = 0; i < match::playerSlots; ++i) {
    const std::string button = fmt::format("Canvas/InGame/ScorecardParent/NamesGroup/NameBtn{}", i);
    scorecardNamesBtnsRectTransform[i] = findRect(s, button);
    scorecardNamesTexts[i] = findPart<Text>(s, button + "/Text", "Text");
  }
  bottomBlinkingTextObj = findObject(s, "Canvas/InGame/BottomBlinkingText");
  bottomBlinkingTextText = bottomBlinkingTextObj ? bottomBlinkingTextObj->getComponentInChildren<Text>(true) : nullptr;
  termDisplayObj = findObject(s, "Canvas/InGame/TermDisplay");
  setShown(termDisplayObj, false);

  for (int i = 0; i < match::playerSlots; ++i) {
    enterNamePlayerTexts[i] = findPart<InputField>(s, fmt::format("Canvas/EnterName/Image/NamePlayer{}", i + 1), "InputField");
    if (enterNamePlayerTexts[i]) enterNamePlayerTexts[i]->setText(playerNames[i]);
  }

  ballSelectLeftArrow = findObject(s, "Canvas/BallSelect/ArrowsParent/LeftArrow");
  ballSelectRightArrow = findObject(s, "Canvas/BallSelect/ArrowsParent/RightArrow");
  ballSelectOkBtnText = findPart<Text>(s, "Canvas/BallSelect/OkBtn/Text", "Text");
  ballSelectSetTitleText = findPart<Text>(s, "Canvas/BallSelect/SetTitle", "Text");
  ballsLockedObj = findObject(s, "ballSelectionParent/ballsLocked");

  gameOverPanelDraw = findObject(s, "Canvas/GameOver/Panels/Draw");
  gameOverPanelSinglePlayer = findObject(s, "Canvas/GameOver/Panels/SinglePlayer");
  gameOverPanelVsCPU = findObject(s, "Canvas/GameOver/Panels/VsCPU");
  gameOverPanelPassNPlay = findObject(s, "Canvas/GameOver/Panels/PassNPlay");
  gameOverSinglePlayerScoreText = findPart<Text>(s, "Canvas/GameOver/Panels/SinglePlayer/ScoreText", "Text");
  gameOverSPPerfectScore = findObject(s, "Canvas/GameOver/Panels/SinglePlayer/PerfectScore");
  gameOverVsCPUP1NameText = findPart<Text>(s, "Canvas/GameOver/Panels/VsCPU/NamePlayer1Text", "Text");
  gameOverVsCPUScoreP1Text = findPart<Text>(s, "Canvas/GameOver/Panels/VsCPU/ScorePlayer1Text", "Text");
  gameOverVsCPUScoreP2Text = findPart<Text>(s, "Canvas/GameOver/Panels/VsCPU/ScorePlayer2Text", "Text");
  gameOverVsCPUWinnerNameText = findPart<Text>(s, "Canvas/GameOver/Panels/VsCPU/WinnerNameText", "Text");
  gameOverPassNPlayAllScoresText = findPart<Text>(s, "Canvas/GameOver/Panels/PassNPlay/AllScoresText", "Text");
  gameOverPassNPlayNameText = findPart<Text>(s, "Canvas/GameOver/Panels/PassNPlay/NameText", "Text");
  gameOverButtonsParent = findObject(s, "Canvas/GameOver/ButtonsPlace/Buttons");
  gameOverLoadingRound = findObject(s, "Canvas/GameOver/ButtonsPlace/LoadingRound");
  gameOverParticlesParent = findObject(s, "Canvas/GameOver/ParticlesParent");

  highScoreText = findPart<Text>(s, "Canvas/HighScores/Texts", "Text");
  setHighScoresText();
  spinToggleComponent1 = findPart<Toggle>(s, "Canvas/Settings/SpinToggle1", "Toggle");
  spinToggleComponent2 = findPart<Toggle>(s, "Canvas/Settings/SpinToggle2", "Toggle");
  setSpinToggleOption(spinAfterThrow);

  // The rate prompt starts closed. Its script is the shell's, so it is reached by name; a scene
  // without it still gets its prompt hidden.
  if (GameObject* rateGameMsg = findObject(s, "Canvas/RateGameMsg")) {
    for (Behaviour* script : rateGameMsg->getComponents<Behaviour>()) {
      if (script->className() == "rateGameMsgScript") rateGameMsgScriptComp = script;
    }
    if (rateGameMsgScriptComp) {
      ClassRegistry::instance().callMethod(*rateGameMsgScriptComp, "disableMessage", std::monostate{});
    } else if (Transform* background = rateGameMsg->transform().find("BG")) {
      log::info("mainScript: 'Canvas/RateGameMsg' has no rateGameMsgScript; its BG is hidden directly");
      background->gameObject().setActive(false);
    }
  }
}

void mainScript::gameCenterInit() {
  // No game service on this platform: its button never shows.
  setShown(findObject(scene(), "Canvas/HighScores/GameCenterBtn"), false);
}

// The screens, their transitions and the message box are in main_script_navigation.cpp and
// main_script_message_box.cpp.

}  // namespace pinrova
