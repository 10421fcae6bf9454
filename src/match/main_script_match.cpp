// Match start and game over: the mode and player count chosen before a match, the start button,
// and everything the end of a match does (statistics, coins, result panels, high scores).

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ads/g_ad_manager.hpp"
#include "match/main_script.hpp"
#include "match/rules/high_score_table.hpp"
#include "match/rules/standings_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

namespace {

// Scene parts may be missing from a broken scene; such a part is simply left alone.
void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void setTextOf(Text* text, std::string value) {
  if (text) text->setText(std::move(value));
}

// Passes null through, so a missing component ends up as a no-op in setShown instead of a crash
// here.
GameObject* ownerOf(const Component* component) { return component ? &component->gameObject() : nullptr; }

// Blank by the same white-space rule the stored names are trimmed with.
bool isBlankName(const std::string& name) { return mainScript::trimName(name).empty(); }

// The lower bound of 1 also keeps startGame from dividing by zero when it shares the scorecard
// width among the players.
int clampedPlayerCount(int count) { return std::clamp(count, 1, match::playerSlots); }

}  // namespace

// Stores the mode that the later steps read. The stored "Dialog" flag makes Containpanel open on
// the first call and stay hidden on later ones. Choose the mode before calling setPlayerCount,
// which uses gameMode to decide how many name inputs to show.
void mainScript::setGameMode(int val) {
  PreferenceStore& prefs = *services().prefs;
  if (prefs.getInt("Dialog", 0) == 0) {
    prefs.setInt("Dialog", 1);
    prefs.flush();
    setShown(Containpanel, true);
  } else {
    setShown(Containpanel, false);
  }
  // Only the two known values reach the cast below, so gameMode can't be given a value outside the
  // enum here.
  if (val != NORMAL && val != VS_CPU) {
    log::error("setGameMode: unknown mode {}; playing a normal match", val);
    val = NORMAL;
  }
  gameMode = static_cast<GAME_MODES>(val);
}

// Every slot gets a name, even those beyond the player count, because startGame refuses to start
// while any slot is blank. A name that is already filled in is kept.
void mainScript::setPlayerCount(int val) {
  if (val != clampedPlayerCount(val)) {
    log::error("setPlayerCount: {} players is outside 1-4; clamped", val);
    val = clampedPlayerCount(val);
  }
  playerCount = val;
  for (int i = 0; i < match::playerSlots; ++i) {
    if (isBlankName(playerNames[i])) {
      playerNames[i] = fmt::format("Player {}", i + 1);
      if (enterNamePlayerTexts[i]) enterNamePlayerTexts[i]->setText(playerNames[i]);
    }
    // All inputs are hidden first, so going from four players to two leaves no stale input on
    // screen.
    setShown(ownerOf(enterNamePlayerTexts[i]), false);
  }
  // Against the computer only the first name is typed; ShowRandomName puts the opponent's picked
  // name straight into the scorecard.
  const int shownInputs = gameMode == VS_CPU ? 1 : playerCount;
  for (int i = 0; i < shownInputs; ++i) setShown(ownerOf(enterNamePlayerTexts[i]), true);
}

// Starts a first match or a replay. Names and scorecard columns are handled only when coming from
// "EnterName"; from any other screen the existing ones stay. A blank name returns before the match
// state below is reset.
void mainScript::startGame() {
  count = 0;

  if (curScreen == "EnterName") {
    savePlayersData();
    if (std::any_of(playerNames.begin(), playerNames.end(), isBlankName)) {
      showMessage("PLEASE ENTER THE PLAYER NAMES.");
      return;
    }
    const int shownPlayers = clampedPlayerCount(playerCount);
    // Whole-number division of the 600-unit row: three players get 200 each at x = 0, 200 and 400,
    // four get 150 each at 0, 150, 300 and 450.
    const int buttonWidth = 600 / shownPlayers;
    setTextOf(playertext, playerNames[0]);
    for (int i = 0; i < match::playerSlots; ++i) {
      setTextOf(scorecardNamesTexts[i], playerNames[i]);
      // One opponent-picking run per slot: four runs side by side, the last one's picks stand.
      if (gameMode == VS_CPU) startRoutine(ShowRandomName());
      RectTransform* button = scorecardNamesBtnsRectTransform[i];
      if (!button) continue;
      if (i < shownPlayers) {
        button->gameObject().setActive(true);
        button->setSizeDelta({static_cast<float>(buttonWidth), button->sizeDelta().y});
        button->setAnchoredPosition({static_cast<float>(i * buttonWidth), button->anchoredPosition().y});
      } else {
        button->gameObject().setActive(false);
      }
    }
  }

  // A ball reset still pending from the previous match would otherwise fire in the middle of the
  // new one.
  cancelInvoke("resetBall");

  // bGameComplete still describes the previous match here. It is cleared a few lines down, so this
  // test has to stay above that reset.
  if (bGameComplete) {
    if (musicAudioSource) musicAudioSource->stop();
    setMusicPlayerNextTrack(true);
  }
  setMenuMusicVol(musicVolMultiplierInGame);

  totalFallenPins = 0;
  // aiPlaying must be cleared too: aiStart sets it, and while it is set onClickSelectBall turns
  // the player away.
  tapStarted = aiPlaying = bGamePaused = bGameComplete = false;
  shotStarted = hitStarted = ballReachedEnd = enteredGutterballTrigger = false;
  match::resetScoreCounters(*this);
  curShot = curFrame = currentTurn = 0;

  // The scorecard closes without animation.
  scorecardActive = false;
  scorecardAnimValue = scorecardAnimTarget = 1.0f;
  scorecardAnimVel = 0.0f;
  setShown(scorecardObj, false);
  if (scorecardParentRectTransform) {
    scorecardParentRectTransform->setAnchoredPosition({scorecardParentRectTransform->anchoredPosition().x, 0.0f});
  }
  if (scorecardArrowTransform) {
    const glm::vec3 angles = scorecardArrowTransform->localEulerAngles();
    scorecardArrowTransform->setLocalEulerAngles({angles.x, angles.y, 0.0f});
  }

  // The speed is cleared along with the position, or the ball would roll off its start spot with
  // what was left of the last throw.
  if (thisRigidbody) thisRigidbody->setVelocity(glm::vec3(0.0f));
  if (thisTransform) thisTransform->setPosition(ballStartPos);
  setBallForPlayer(selectedIndex);
  if (cameraObjTransform) {
    const glm::vec3 cameraPosition = cameraObjTransform->position();
    cameraObjTransform->setPosition({0.0f, cameraPosition.y, 45.0f});
  }
  if (innerMeshTransform) innerMeshTransform->setLocalEulerAngles({0.0f, 296.0f, 0.0f});

  setShown(ballGutterShadowObj, false);
  setShown(termDisplayObj, false);

  match::resetScoreArrays(*this);
  resetPins();

  setShown(levelParentObj, true);
  setShown(menuBgObj, false);
  setShown(menuParticleObj, false);
  hideBottomBlinkingText();

  // The first player begins. aiStart replaces this string with the opponent's name on the
  // computer's turn, and gameCompleteEvent files a single player's high score under it.
  playerNameString = playerNames[0];
  if (playerCount != 1) showCurrentTurnDisplay();

  // The upper bound is exclusive, so this draws 0 to 7, one of the eight carousel places. Index 1
  // is the second player; against the computer the place is drawn afresh for each match. The skin
  // in play is not affected.
  const int randomBall = services().random->range(0, 8);
  curSelectedBall[1] = gameMode == VS_CPU ? randomBall : storedIndex("curSelectedBall1", randomBall, 8);

  switchScreen(showHelpScreen ? "Help" : "InGame");
  adDisplacement = 0;
  if (GAdManager::inst) GAdManager::inst->setBannerHidden(true);

  if (!firstEntryAdShown) {
    firstEntryAdShown = true;
    invoke("requestAdInterstitialInvoke", 1.0);
  }
}

// Records the result, then shows one panel and pays the coins. The statistics follow the first
// player's score in every mode. Coins: 200 for beating the computer, minus 100 for losing to it,
// 100 for a finished single or multi-player match, and nothing for a draw.
void mainScript::gameCompleteEvent() {
  log::info("overdfa");
  // The developer shortcut ends a match before any tenth-frame total exists; the latest known
  // totals stand in for the final ones, so nothing records a -1.
  const int p1 = match::finalScore(*this, 0);
  const int p2 = match::finalScore(*this, 1);
  const bool singlePlayer = gameMode == NORMAL && playerCount == 1;

  if (singlePlayer) saveHighScore(playerNameString, p1);

  if (musicVol > 0.0f && musicAudioSource) {
    musicAudioSource->stop();
    setMusicPlayerNextTrack(false);
    musicAudioSource->setVolume(musicVolMultiplierMenu * musicVol);
    musicAudioSource->playOneShot(gameCompleteMusic);
  }
  if (soundCheersEnabled && thisAudioSource) thisAudioSource->playOneShot(gameCompleteSound);

  // 300 is the highest possible score in ten-pin bowling. Passing the condition as the flag also
  // hides the sign left by an earlier perfect match.
  setShown(gameOverSPPerfectScore, singlePlayer && p1 == 300);

  PreferenceStore& prefs = *services().prefs;
  ++totalGamesPlayed;
  prefs.setInt("totalGamesPlayed", totalGamesPlayed);
  totalScore += p1;
  prefs.setInt("totalScore", totalScore);
  if (p1 > bestScore) {
    bestScore = p1;
    prefs.setInt("bestScore", bestScore);
  }
  // Both totals must already include this match, or the average would lag one game behind.
  averageScore = averageScoreText(totalScore, totalGamesPlayed);

  setShown(gameOverParticlesParent, true);
  // Each branch below only shows its own panel, so whatever the last match left open has to be
  // closed first.
  setShown(gameOverPanelDraw, false);
  setShown(gameOverPanelSinglePlayer, false);
  setShown(gameOverPanelVsCPU, false);
  setShown(gameOverPanelPassNPlay, false);

  if (gameMode == VS_CPU) {
    if (p1 == p2) {
      setShown(gameOverPanelDraw, true);
    } else {
      count = 0;
      setShown(gameOverPanelVsCPU, true);
      setTextOf(gameOverVsCPUP1NameText, playerNames[0]);
      log::info("{}", log::printable(playerNames[0]));
      setTextOf(gameOverVsCPUScoreP1Text, std::to_string(p1));
      setTextOf(gameOverVsCPUScoreP2Text, std::to_string(p2));
      if (p1 > p2) {
        setTextOf(gameOverVsCPUWinnerNameText, playerNames[0]);
        // winpl waits three seconds and then runs the pot countdown for show; the real coins are
        // credited right away on the next line.
        startRoutine(winpl());
        addCoins(200);
      } else {
        // The name is read from the opp text, as in aiStart, because the random pick is never
        // written to playerNames.
        const std::string opponentName = opp ? opp->text() : std::string();
        setTextOf(gameOverVsCPUWinnerNameText, opponentName);
        setTextOf(cpu, opponentName);
        if (playerai && oppimg) playerai->sprite = oppimg->sprite;
        setShown(gameOverParticlesParent, false);
        startRoutine(winop());
        addCoins(-100);
      }
    }
  } else if (playerCount == 1) {
    count = 0;
    setShown(gameOverPanelSinglePlayer, true);
    setTextOf(gameOverSinglePlayerScoreText, std::to_string(p1));
    addCoins(100);
  } else if (playerCount == 2 && p1 == p2) {
    count = 0;
    setShown(gameOverPanelDraw, true);
  } else {
    count = 0;
    setShown(gameOverPanelPassNPlay, true);
    std::array<int, match::playerSlots> totals{};
    // Seats beyond playerCount are marked -1, which keeps them apart from a real total of 0.
    for (int i = 0; i < match::playerSlots; ++i) totals[i] = i < playerCount ? match::finalScore(*this, i) : -1;
    setTextOf(gameOverPassNPlayAllScoresText, match::standingsText(playerNames, totals, playerCount));
    // The clamp keeps the lookup inside the array whatever passNPlayWinner holds.
    setTextOf(gameOverPassNPlayNameText, playerNames[std::clamp(passNPlayWinner, 0, match::playerSlots - 1)]);
    addCoins(100);
  }

  // The buttons stay hidden behind the loading sign until showGameOverBtnsInvoke runs at 2.7
  // seconds, 0.2 seconds after the interstitial is requested. Both calls are made by name, so
  // renaming either method means changing its string too.
  setShown(gameOverButtonsParent, false);
  switchScreen("GameOver");
  setShown(menuBgObj, true);
  setShown(menuParticleObj, true);
  setShown(levelParentObj, false);
  invoke("ShowInterstitialInvoke", 2.5);
  invoke("showGameOverBtnsInvoke", 2.7);
  setShown(gameOverLoadingRound, true);
}

// Loads the stored table, inserts the new result, writes the filled slots back and then refreshes
// the arrays behind the high score text.
void mainScript::saveHighScore(const std::string& name, int finalScore) {
  PreferenceStore& prefs = *services().prefs;
  const auto valueKey = [](int slot) { return fmt::format("highscoresVal{}", slot); };
  const auto nameKey = [](int slot) { return fmt::format("highscoresName{}", slot); };

  match::HighScoreTable table;
  for (int i = 0; i < match::highScoreSlots; ++i) {
    // An unused slot stays empty; reading it with a default would turn it into a real entry with a
    // score of 0.
    if (!prefs.hasKey(valueKey(i))) continue;
    table[i] = match::HighScoreEntry{prefs.getInt(valueKey(i)), prefs.getString(nameKey(i))};
  }
  match::insertHighScore(table, name, finalScore);
  for (int i = 0; i < match::highScoreSlots; ++i) {
    if (!table[i]) continue;
    prefs.setInt(valueKey(i), table[i]->score);
    prefs.setString(nameKey(i), table[i]->name);
  }

  // Slots never filled get 0 and "Player" for display only; these defaults are not written to the
  // preferences.
  for (int i = 0; i < match::highScoreSlots; ++i) {
    highscoresArray[i] = prefs.getInt(valueKey(i), 0);
    highscoresNamesArray[i] = prefs.getString(nameKey(i), "Player");
  }
  setHighScoresText();
}

void mainScript::showGameOverBtnsInvoke() {
  setShown(gameOverLoadingRound, false);
  setShown(gameOverButtonsParent, true);
}

void mainScript::onClickGameOverStats() {
  setShown(gameOverParticlesParent, false);
  switchScreen("Stats");
}

void mainScript::ShowInterstitialInvoke() {
  if (GAdManager::inst) GAdManager::inst->ShowInterstitialAd();
}

// Here score is the coin balance, not a bowling result. The field, its text and the stored value
// change together, so balance changes should go through this method; a negative amount takes coins
// away.
void mainScript::addCoins(int amount) {
  score += amount;
  setTextOf(scoretxt, std::to_string(score));
  services().prefs->setInt("score", score);
}

void mainScript::setMusicPlayerNextTrack(bool value) {
  // Reached by name, so the match does not depend on the menu music's code.
  const ClassInfo* musicPlayer = ClassRegistry::instance().find("musicPlayer");
  const FieldInfo* flag = musicPlayer ? musicPlayer->field("playNextTrack") : nullptr;
  // The setter is called below without an object, which works only for a static field, so an
  // instance field is treated like a missing one.
  if (!flag || !flag->isStatic || !flag->set) {
    static bool reported = false;  // expected in builds without menu music: say it once
    if (!reported) log::info("no music player registered; playNextTrack left alone");
    reported = true;
    return;
  }
  FieldContext context;
  std::string error;
  if (!flag->set(nullptr, value, context, error)) log::error("musicPlayer.playNextTrack: {}", error);
}

}  // namespace pinrova
