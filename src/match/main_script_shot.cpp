// Shot resolution: pins counted as they leave their volumes, the ball's first pin contact and the
// triggers it rolls into, then resetBall, which closes the shot in one fixed order, stands the
// rack up again when due and passes the turn.

#include <cmath>

#include <glm/geometric.hpp>

#include "ads/g_ad_manager.hpp"
#include "match/main_script.hpp"
#include "match/rules/term_choice.hpp"
#include "match/term_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/physics_scene/colliders.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

namespace {

constexpr double kResetBallDelaySeconds = 3.5;
constexpr double kGutterSoundDelaySeconds = 0.7;
constexpr double kScorecardHideDelaySeconds = 3.0;
// A hit in the pocket (this far from the middle, either side) gets an extra scatter of the pins.
constexpr float kPocketMinX = 0.4f;
constexpr float kPocketMaxX = 1.5f;
constexpr float kScatterForceMin = 87.0f;
constexpr float kScatterForceMax = 250.0f;
constexpr float kScatterRadius = 11.0f;
constexpr float kScatterUpwards = 3.0f;
constexpr int kFewPinsDown = 6;  // up to this many down, the impact is a full crash
// Pin exits this soon after the rack is stood up come from the move itself (the first physics step).
constexpr double kRackSettleSeconds = 1.5 * GameTime::kFixedStepSeconds;

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void playRandomClip(AudioSource* source, const std::vector<AudioClipRef>& clips, Random& random) {
  if (!source || clips.empty()) return;
  source->playOneShot(clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))]);
}

}  // namespace

void mainScript::fallTriggerOnExit(int pinName) {
  if (pinName < 0 || pinName >= match::pinsPerRack) {
    log::error("fallTriggerOnExit: no pin {}; ignored", pinName);
    return;
  }
  if (fallenArray[pinName] == 1) return;
  // Standing the rack moves every pin at once; a pin that lay inside another pin's volume jumps out
  // of it in the next physics step, and that is no fall.
  if (services().time->time() < pinsStoodAtSeconds + kRackSettleSeconds) return;

  setShown(uiPinsDisplayObjArray[pinName], false);
  fallenArray[pinName] = 1;
  ++totalFallenPins;
  if (totalFallenPins == match::pinsPerRack && soundCheersEnabled) {
    playRandomClip(thisAudioSource, curShot != 0 ? spareCheersSounds : strikeCheersSounds, *services().random);
  }
}

void mainScript::onCollisionEnter(const Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("pinTag") || hitStarted) return;

  if (!strikeSoundPlayed && soundEnabled) {
    if (totalFallenPins <= kFewPinsDown) {
      playRandomClip(thisAudioSource, strikeSounds, *services().random);
      if (curShot == 0) playRandomClip(thisAudioSource, strikeSounds, *services().random);
    } else if (thisAudioSource) {
      thisAudioSource->playOneShot(onePinFallSound);
    }
    strikeSoundPlayed = true;
  }
  hitStarted = true;

  if (totalFallenPins != 0 || !thisTransform) return;
  const glm::vec3 ball = thisTransform->position();
  const float side = std::abs(ball.x);
  if (side <= kPocketMinX || side >= kPocketMaxX) return;
  for (std::size_t i = 0; i < pinsRigidbodyArray.size(); ++i) {
    RigidBody* pin = pinsRigidbodyArray[i];
    if (!pin || !pin->gameObject().activeInHierarchy()) continue;
    pin->addExplosionForce(services().random->range(kScatterForceMin, kScatterForceMax), ball, kScatterRadius,
                           kScatterUpwards);
  }
}

void mainScript::onTriggerEnter(Collider& other) {
  const std::string& name = other.gameObject().name();
  if (name == "endTrigger" && !ballReachedEnd) onBallReachedEnd();
  if (name == "gutterballTrigger") {
    enteredGutterballTrigger = true;
    setShown(ballGutterShadowObj, true);
  }
}

void mainScript::onBallReachedEnd() {
  ballReachedEnd = true;
  showScorecard();
  scorecardShowingFromArrow = false;
  curTurnAnimTarget = 1.0f;
  invoke("resetBall", kResetBallDelaySeconds);
  invoke("gutterballSoundInvoke", kGutterSoundDelaySeconds);
}

// Run every physics step. A ball thrown with no forward speed, or one that dies on the lane,
// would otherwise leave the shot open for good.
void mainScript::checkStuckBall() {
  if (!shotStarted || ballReachedEnd || !thisRigidbody) {
    stuckBallSeconds = 0.0f;
    return;
  }
  if (glm::length(thisRigidbody->velocity()) >= stuckBallSpeed) {
    stuckBallSeconds = 0.0f;
    return;
  }
  stuckBallSeconds += static_cast<float>(GameTime::kFixedStepSeconds);
  if (stuckBallSeconds + 1e-4f < stuckBallDelaySeconds) return;
  stuckBallSeconds = 0.0f;
  log::info("ball stopped short of the end of the lane; the shot is closed");
  onBallReachedEnd();
}

void mainScript::gutterballSoundInvoke() {
  if (enteredGutterballTrigger && soundCheersEnabled && !gutterballSounds.empty() && thisAudioSource) {
    thisAudioSource->playOneShot(gutterballSounds.front());
  }
}

// The ad manager's frequency rule: at exactly its ShowNo-th throw, if an interstitial can show.
// Past that throw without one the counter runs on and the rule stays silent until it is reset.
bool mainScript::offerInterstitialAd() {
  GAdManager* ads = GAdManager::inst;
  if (!ads || count != ads->ShowNo || !ads->_interstitialAd || !ads->_interstitialAd->canShowAd()) return false;
  ads->ShowInterstitialAd();
  return true;
}

void mainScript::resetBall() {
  // 1. Advert pacing.
  ++count;
  if (offerInterstitialAd()) count = 0;
  log::info("count{}", count);

  // 2. The all-strikes name: every ball of the match takes all ten.
  const std::string allStrikesName = services().settings->getString("allStrikesName");
  if (!allStrikesName.empty() && playerNames[0] == allStrikesName) totalFallenPins = match::pinsPerRack;

  // 3.
  if (ballRollingAudioSource) ballRollingAudioSource->stop();

  // 4. The announcement reads the arrays as they were before this ball.
  decideTerm();

  // 5. Record the ball; a rack that ends is stood up again (and scored first).
  const match::BallCase ballCase = match::ballCaseOf(curShot, totalFallenPins);
  if (ballCase == match::BallCase::firstBallPinsStanding) {
    for (int i = 0; i < match::pinsPerRack; ++i) {
      if (fallenArray[i] == 1) setShown(pinsArray[i], false);
    }
  }
  if (ballCase == match::BallCase::secondBall && totalFallenPins == match::pinsPerRack && playerCount == 1) {
    ++totalSparesVal;
    services().prefs->setInt("totalSparesVal", totalSparesVal);
  }
  match::recordBall(*this, currentTurn, curFrame, curShot, totalFallenPins);
  switch (ballCase) {
    case match::BallCase::secondBall:
      resetPins();
      break;
    case match::BallCase::strike:
      resetPins();
      if (playerCount == 1) {
        ++totalStrikesVal;
        services().prefs->setInt("totalStrikesVal", totalStrikesVal);
      }
      break;
    case match::BallCase::firstBallPinsStanding:
      calculateFrameScores();
      if (match::allFramesScored(*this, currentTurn)) {
        resetPins();
      } else {
        curShot = 1;
      }
      break;
  }

  // 6.
  tapStarted = shotStarted = hitStarted = ballReachedEnd = false;
  stuckBallSeconds = 0.0f;

  // 7. The ball back at the start. Its spin goes too: the body rolls for real and would roll off.
  if (thisRigidbody) {
    thisRigidbody->setVelocity(glm::vec3(0.0f));
    thisRigidbody->setAngularVelocity(glm::vec3(0.0f));
  }
  if (thisTransform) thisTransform->setPosition(ballStartPos);
  setShown(ballGutterShadowObj, false);

  // 8.
  switchTurn();

  // 9.
  if (aiPlaying) {
    hideScorecard();
  } else if (gameMode == VS_CPU) {
    invoke("scorecardHideInvoke", kScorecardHideDelaySeconds);
  }

  // 10.
  setBallForPlayer(selectedIndex);
}

void mainScript::resetPins() {
  calculateFrameScores();
  if (strikeSpareArray[currentTurn][curFrame] == match::markOpen) calculateFrameScores();

  totalFallenPins = 0;
  fallenArray = {};
  curShot = 0;
  pinsStoodAtSeconds = services().time->time();

  for (int i = 0; i < match::pinsPerRack; ++i) {
    // Placed before it is shown, so a pin taken off the lane comes back where it stands.
    if (GameObject* pin = pinsArray[i]) {
      pin->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      pin->transform().setPosition(pinPosArray[i]);
      pin->setActive(true);
    }
    if (RigidBody* body = pinsRigidbodyArray[i]) {
      body->setVelocity(glm::vec3(0.0f));
      body->setAngularVelocity(glm::vec3(0.0f));
      body->sleep();  // a stood pin costs nothing until the ball or another pin comes near
    }
    setShown(uiPinsDisplayObjArray[i], true);
  }
}

void mainScript::switchTurn() {
  if (curShot != 0) return;
  // The tenth frame's bonus balls: the player keeps throwing until the frame is scored.
  if (curFrame < match::framesPerGame - 1 || match::allFramesScored(*this, currentTurn)) ++currentTurn;
  if (currentTurn >= playerCount) {
    currentTurn = 0;
    if (curFrame <= match::framesPerGame - 2) ++curFrame;
  }
}

void mainScript::calculateFrameScores() {
  if (!match::calculateFrameScores(*this, currentTurn, totalFallenPins)) return;
  setScoreTextsOnScorecard();
  if (!match::endOfMatchTest(*this, playerCount, CHEAT_ENABLED)) return;
  bGameComplete = true;
  gameCompleteEvent();
}

void mainScript::decideTerm() {
  const std::optional<int> term =
      match::decideTerm(*this, currentTurn, curShot, totalFallenPins, enteredGutterballTrigger);
  if (!term) return;
  termScript::termToShow = *term;
  setShown(termDisplayObj, true);
}

}  // namespace pinrova
