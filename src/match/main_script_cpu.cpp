// The computer opponent: the opponent-picking show with its coin stake and pot, the computer's own
// throw, and the win and loss shows with the pot counting down. The coins that really change hands
// are paid at game over; the stake and the pot here are for show.

#include <string>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {

constexpr float pickingSeconds = 5.0f;      // the picking loop runs while its counter is below this
constexpr float pickingCounterStep = 0.1f;  // added per pick, in 32-bit float as the show is timed by it
constexpr double pickingWaitSeconds = 0.05;
constexpr double pickingPanelHoldSeconds = 4.0;
constexpr int stakeCoins = 100;  // taken off each side's balance on the panel, for show only
constexpr int potStartCoins = 200;
constexpr double thinkingSeconds = 1.0;
constexpr double aimingSeconds = 1.2;
constexpr double resultShowDelaySeconds = 3.0;

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setTextOf(Text* text, std::string value) {
  if (text) text->setText(std::move(value));
}

}  // namespace

Routine mainScript::ShowRandomName() {
  Random& random = *services().random;
  if (playerName.empty() || players.empty()) {
    log::error("ShowRandomName: the opponent list has {} names and {} pictures; nothing to pick from",
               playerName.size(), players.size());
  }
  float counter = 0.0f;
  while (counter < pickingSeconds) {
    setShown(player, true);
    setTextOf(playerscore, std::to_string(score));
    co_await waitSeconds(pickingWaitSeconds);
    const int nameIndex = random.range(0, static_cast<int>(playerName.size()));
    const int pictureIndex = random.range(0, static_cast<int>(players.size()));
    const std::string pickedName = playerName.empty() ? std::string() : playerName[nameIndex];
    setTextOf(displayText, pickedName);
    if (img && !players.empty()) img->sprite = players[pictureIndex];
    counter += pickingCounterStep;
    setTextOf(scorecardNamesTexts[1], pickedName);
    oppmius = random.range(500, 1900);
    setTextOf(oppscore, std::to_string(oppmius));
  }
  setTextOf(playerscore, std::to_string(score - stakeCoins));
  setTextOf(oppscore, std::to_string(oppmius - stakeCoins));
  startCoinFly("coinanimation");
  startCoinFly("coin");
  StartIncreasingScore();
  co_await waitSeconds(pickingPanelHoldSeconds);
  setShown(player, false);
}

Routine mainScript::aiStart() {
  aiPlaying = true;
  playerNameString = opp ? opp->text() : std::string();
  showBottomBlinkingText("THINKING...");
  strikeSoundPlayed = hitStarted = ballReachedEnd = enteredGutterballTrigger = false;
  co_await waitSeconds(thinkingSeconds);

  Random& random = *services().random;
  if (thisTransform) {
    glm::vec3 position = thisTransform->position();
    if (curShot != 0) {
      // The second ball goes at the lowest-numbered pin still standing.
      for (int i = 0; i < match::pinsPerRack; ++i) {
        if (fallenArray[i] != 0) continue;
        position.x = pinsArray[i] ? pinsArray[i]->transform().position().x : pinPosArray[i].x;
        break;
      }
    } else {
      position.x = random.range(-1.0f, 1.0f);
    }
    thisTransform->setPosition(position);
  }
  co_await waitSeconds(aimingSeconds);

  const float drift = random.range(-0.6f, 0.6f);
  const float forwardSpeed = static_cast<float>(random.range(50, 70));
  if (thisRigidbody) thisRigidbody->setVelocity({drift, 0.0f, forwardSpeed});
  shotStarted = true;
  hideBottomBlinkingText();
  if (ballRollingAudioSource) {
    ballRollingAudioSource->setVolume(soundEnabled ? 1.0f : 0.0f);
    ballRollingAudioSource->play();
  }
}

Routine mainScript::winpl() {
  co_await waitSeconds(resultShowDelaySeconds);
  setShown(winp, true);
  StartDecreasingScore();
}

Routine mainScript::winop() {
  co_await waitSeconds(resultShowDelaySeconds);
  setShown(wino, true);
  StartDecreasingScore();
}

void mainScript::StartIncreasingScore() {
  isIncreasing = true;
  ss = 0;
  invokeRepeating("IncreaseScore", incrementInterval, incrementInterval);
}

void mainScript::IncreaseScore() {
  ss += incrementAmount;
  setTextOf(scoreplay, std::to_string(ss));
  if (ss >= targetScore) StopIncreasingScore();
}

void mainScript::StopIncreasingScore() {
  isIncreasing = false;
  cancelInvoke("IncreaseScore");
}

void mainScript::StartDecreasingScore() {
  isDecreasing = true;
  sc = potStartCoins;
  invokeRepeating("DecreaseScore", incrementInterval, incrementInterval);
}

void mainScript::DecreaseScore() {
  if (sc <= 0) {
    StopDecreasingScore();
    return;
  }
  sc -= dre;
  setTextOf(rewardtext, std::to_string(sc));
}

void mainScript::StopDecreasingScore() {
  isDecreasing = false;
  setShown(reward, false);
  cancelInvoke("DecreaseScore");
}

void mainScript::startCoinFly(std::string_view scriptName) {
  // The coin flies belong to the wallet's scripts; they are reached by name so that the match
  // runs in scenes (and builds) without them.
  for (Behaviour* script : scene().behaviours()) {
    if (script && script->className() == scriptName) {
      ClassRegistry::instance().callMethod(*script, "StartAnimation", std::monostate{});
      return;
    }
  }
  static bool reported = false;  // expected in scenes without the wallet's coin flies: say it once
  if (!reported) log::info("no {} script in the scene; coin flies are skipped", scriptName);
  reported = true;
}

}  // namespace pinrova
