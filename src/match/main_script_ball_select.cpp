// Ball skins and the ball carousel of the "BallSelect" screen; the coin wallet's reward steps.
//
// The skin (`selectedIndex`, one texture of `textures`) is what every player's ball wears; the
// shop's select buttons choose it. The carousel is a turntable of eight places, each holding a
// ball of set 1 and one of set 2; it remembers per player the place in front, the set and a
// random-ball toggle, but never changes the skin in play. The carousel is set up once at the
// game scene's first frame and stepped every frame while "BallSelect" is the current screen.

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/input/input_state.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "shop/store/carousel_math.hpp"

namespace pinrova {

namespace {

constexpr float kTurntableSmoothSeconds = 0.3f;
constexpr float kFrontBallSpinScale = 100.0f;  // spin rates are in hundreds of degrees per second

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

// The renderer that draws `object`: its own, else the first below it.
MeshRenderer* rendererOf(GameObject* object) {
  return object ? object->getComponentInChildren<MeshRenderer>(true) : nullptr;
}

void setMainTexture(GameObject* object, const std::string& texture) {
  if (MeshRenderer* renderer = rendererOf(object)) renderer->material().setTexture("_MainTex", texture);
}

}  // namespace

// [SECTION] Ball skin

void mainScript::setBallForPlayer(int index) {
  selectedIndex = index;
  if (index < 0 || index >= static_cast<int>(textures.size())) return;
  const std::string& texture = textures[static_cast<std::size_t>(index)];
  setMainTexture(innerMeshObj, texture);
  setMainTexture(shopobj, texture);
  services().prefs->setInt("SelectedTextureIndex", selectedIndex);
  UpdateButtonImage();
}

void mainScript::setBallForshop(int index) {
  if (index < 0 || index >= static_cast<int>(textures.size())) return;
  setMainTexture(shopobj, textures[static_cast<std::size_t>(index)]);
}

void mainScript::UpdateButtonImage() {
  const int stored = services().prefs->getInt("SelectedTextureIndex", 0);
  log::info("last index{}", stored);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    GameObject* button = buttons[i];
    Image* image = button ? button->getComponent<Image>() : nullptr;
    if (!image) continue;
    const bool current = static_cast<int>(i) == stored;
    image->sprite = current ? selected : defaultSprite;
    Transform* label = button->transform().child(0);
    if (Text* text = label ? label->gameObject().getComponent<Text>() : nullptr) text->setText(current ? "Selected" : "Select");
  }
}

// [SECTION] Carousel: opening, sets, closing

void mainScript::onClickSelectBall() {
  if (aiPlaying) {
    messageBoxOk("Ball can not be selected when CPU is playing.", "");
    return;
  }
  switchScreen("BallSelect");
  doThisAfterAnim("showBallSelection");
  bBallSelectionActive = true;
  resumeGameFunction();
  // The carousel comes up with the player's own set and random toggle, turning to the player's
  // own place (closing swings it half a turn away).
  setShown(ballSelectionParentObj, true);
  const auto turn = static_cast<std::size_t>(currentTurn);
  switchBallSelectSet(ballSelectionGroup[turn]);
  if (randomBallToggleComponent) randomBallToggleComponent->setIsOnWithoutNotify(randomBallEnabled[turn] == 1);
  const float placeAngle = -store::kCarouselStepDegrees * static_cast<float>(curSelectedBall[turn]);
  ballSelRotationTarget += store::shortestTurnDegrees(ballSelRotationTarget, placeAngle);
}

void mainScript::onClickBallSelectArrow(int val) { switchBallSelectSet(val); }

void mainScript::switchBallSelectSet(int val) {
  const int set = val != 0 ? 1 : 0;
  ballSelectionGroup[static_cast<std::size_t>(currentTurn)] = set;
  for (std::size_t place = 0; place < ballSelInnerBallsArray[0].size(); ++place) {
    setShown(ballSelInnerBallsArray[static_cast<std::size_t>(1 - set)][place], false);
    setShown(ballSelInnerBallsArray[static_cast<std::size_t>(set)][place], true);
  }
  if (ballSelectOkBtnText) ballSelectOkBtnText->setText("OK");
  if (ballSelectSetTitleText) ballSelectSetTitleText->setText(set == 0 ? "Set 1" : "Set 2");
  setShown(ballsLockedObj, false);  // no set is ever locked
  setShown(ballSelectLeftArrow, set == 1);
  setShown(ballSelectRightArrow, set == 0);
}

void mainScript::onRandomBallToggle(bool val) { randomBallEnabled[static_cast<std::size_t>(currentTurn)] = val ? 1 : 0; }

void mainScript::onClickBallSelectOk() {
  log::info("onclick select");
  switchScreen("InGame");
  doThisAfterAnim("hideBallSelection");
  // Half a turn one way or the other as the screen closes.
  const int r = ballSelRandom.range(1, 3);
  ballSelRotationTarget += static_cast<float>(3 - 2 * r) * 180.0f;
  setShown(levelParentObj, true);
  setShown(menuParticleObj, false);

  PreferenceStore& prefs = *services().prefs;
  const auto turn = static_cast<std::size_t>(currentTurn);
  prefs.setInt(fmt::format("curSelectedBall{}", currentTurn), curSelectedBall[turn]);
  prefs.setInt(fmt::format("randomBallEnabled{}", currentTurn), randomBallEnabled[turn]);
  setBallForPlayer(selectedIndex);
  prefs.setInt(fmt::format("ballSelectionGroup{}", currentTurn), ballSelectionGroup[turn]);
}

void mainScript::showBallSelection() {}

void mainScript::hideBallSelection() {
  bBallSelectionActive = false;
  setShown(ballSelectionParentObj, false);
}

// [SECTION] Carousel: set-up and per-frame step

void mainScript::drawBallSpinRates() {
  ballSelBallRotateSpeed = {ballSelRandom.range(0.5f, 1.5f), ballSelRandom.range(-1.5f, 1.5f), ballSelRandom.range(0.5f, 1.5f)};
}

void mainScript::ballSelectionInit() {
  Scene& s = scene();
  ballSelectionParentObj = s.findIncludingInactive("ballSelectionParent");
  ballSelectionObj = s.findIncludingInactive("ballSelectionParent/ballSelection");
  ballSelectedObj = s.findIncludingInactive("ballSelectionParent/ballSelected");
  if (!ballSelectionParentObj || !ballSelectionObj) log::error("ballSelectionInit: the scene has no ball carousel");
  ballSelRandom.reseed(services().random->seed() ^ 0xBA115E1Eu);

  ballSelInnerBallsArray = {};
  ballsTextures = {};
  ballSelBallsTransArray = {};
  drawBallSpinRates();
  for (int k = 0; k < static_cast<int>(ballsTextures.size()); ++k) {
    ballsTextures[static_cast<std::size_t>(k)] = fmt::format("BallTextures/{}", k);
    if (k < store::kCarouselPlaces) {
      GameObject* place = s.findIncludingInactive(fmt::format("ballSelectionParent/ballSelection/ball{}", k));
      ballSelBallsTransArray[static_cast<std::size_t>(k)] = place ? &place->transform() : nullptr;
    }
  }
  for (int set = 0; set < 2; ++set) {
    for (int place = 0; place < store::kCarouselPlaces; ++place) {
      GameObject* ball = s.findIncludingInactive(fmt::format("ballSelectionParent/ballSelection/ball{}/group{}", place, set));
      if (!ball) log::error("ballSelectionInit: no ball {} of set {}", place, set + 1);
      ballSelInnerBallsArray[static_cast<std::size_t>(set)][static_cast<std::size_t>(place)] = ball;
      setShown(ball, set == 0);
      setMainTexture(ball, ballsTextures[static_cast<std::size_t>(set * store::kCarouselPlaces + place)]);
    }
  }

  hideBallSelection();
  GameObject* toggle = s.findIncludingInactive("Canvas/BallSelect/RandomToggle");
  randomBallToggleComponent = toggle ? toggle->getComponent<Toggle>() : nullptr;
  setShown(ballSelectedObj, false);
  setShown(ballSelectionParentObj, false);
  setBallForPlayer(selectedIndex);
}

void mainScript::ballSelectionUpdate() {
  const InputState& input = *services().input;
  const auto turn = static_cast<std::size_t>(currentTurn);
  const float dt = static_cast<float>(services().time->deltaTime());

  // 1-2. A horizontal drag turns the turntable one place per 40 units (at most one step a frame).
  if (input.pointerDown()) prevX = input.pointerPosition().x;
  if (input.pointerHeld()) {
    curX = input.pointerPosition().x;
    const int step = store::carouselDragStep((curX - prevX) / screenMul);
    if (step != 0) {
      setShown(ballSelectedObj, false);
      ballSelRotationTarget -= static_cast<float>(step) * store::kCarouselStepDegrees;
      curSelectedBall[turn] = store::wrapCarouselPlace(curSelectedBall[turn], step);
      prevX = curX;
      drawBallSpinRates();
      if (randomBallToggleComponent) randomBallToggleComponent->setIsOn(false);
      randomBallEnabled[turn] = 0;
      if (showBallSelectHelp) {
        showBallSelectHelp = false;
        setShown(scene().findIncludingInactive("Canvas/BallSelect/HelpHand"), false);
      }
    }
  }

  // 3. The turntable eases to its target the short way round.
  if (ballSelectionObj) {
    Transform& turntable = ballSelectionObj->transform();
    glm::vec3 angles = turntable.localEulerAngles();
    const float shortWay = store::shortestTurnDegrees(angles.y, ballSelRotationTarget);
    angles.y = smoothDamp(angles.y, angles.y + shortWay, ballSelRotationVel, kTurntableSmoothSeconds, dt);
    turntable.setLocalEulerAngles(angles);
  }

  // 4. The marker under the front ball shows only while the turntable (nearly) rests.
  if (ballSelectedObj) {
    const bool shown = ballSelectedObj->activeSelf();
    const bool show = store::carouselMarkerShown(shown, ballSelRotationVel);
    if (show != shown) ballSelectedObj->setActive(show);
  }

  // 5. The front ball spins in place.
  const int place = curSelectedBall[turn];
  if (place >= 0 && place < store::kCarouselPlaces) {
    if (Transform* front = ballSelBallsTransArray[static_cast<std::size_t>(place)]) {
      front->rotate(ballSelBallRotateSpeed * (dt * kFrontBallSpinScale));
    }
  }
}

// [SECTION] Coin wallet rewards

void mainScript::rewardcoin(int /*no*/) { requestRewardedAd(*this, 7); }

void mainScript::GetReward() { addCoins(100); }

void mainScript::requestRewardedAd(const Component& from, int rewardNo) {
  // The live ad manager outlives scene changes, so it sits among the persistent objects; a manager
  // object of the running scene is then a later one that holds no adverts. It is reached by its
  // class name: the shop and the wallet work the same in scenes and builds without adverts.
  const Services& services = from.services();
  auto ask = [rewardNo](const Scene& scene) {
    for (Behaviour* script : scene.behaviours()) {
      if (script && !script->gameObject().isDestroyed() && script->className() == "GAdManager") {
        ClassRegistry::instance().callMethod(*script, "Reward", rewardNo);
        return true;
      }
    }
    return false;
  };
  if (services.scenes && ask(services.scenes->persistentScene())) return;
  if (ask(from.scene())) return;
  log::info("no ad manager in this run: rewarded advert {} not shown", rewardNo);
}

}  // namespace pinrova
