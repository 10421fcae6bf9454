// Stored data: what the controller loads from the preference store at start-up, the settings and
// names it saves, the statistics and the high-score table text.

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "match/main_script.hpp"
#include "match/rules/standings_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/utf8.hpp"

namespace pinrova {

namespace {

constexpr int kPlayerSlots = 4;
constexpr int kHighScoreSlots = 5;
constexpr int kBallsPerSet = 8;  // also the turntable's places: a stored place is 0-7 whatever the set
constexpr int kBallSets = 2;
static_assert(kBallsPerSet * kBallSets == mainScript::ballTextureCount);

int storedBool(bool value) { return value ? 1 : 0; }

// [SECTION] Safe readings. A stored value of another type than the key's, or one the game cannot
// use, is logged once and read as the key's default, so a damaged store never breaks a screen.

void reportOtherType(std::string_view key, std::string_view type) {
  log::error("preference \"{}\" does not hold {}; its default is used", key, type);
}

// A key holding another type reads as the default whatever default is asked for: two different
// defaults tell it apart from a stored value.
int readInt(const PreferenceStore& prefs, std::string_view key, int fallback) {
  const int value = prefs.getInt(key, fallback);
  if (prefs.hasKey(key) && prefs.getInt(key, 0) != prefs.getInt(key, 1)) reportOtherType(key, "an integer");
  return value;
}

float readFloat(const PreferenceStore& prefs, std::string_view key, float fallback) {
  const float value = prefs.getFloat(key, fallback);
  if (prefs.hasKey(key) && prefs.getFloat(key, 0.0f) != prefs.getFloat(key, 1.0f)) reportOtherType(key, "a number");
  return value;
}

// Names are typed into 16-character fields; anything far longer was not typed there.
constexpr std::size_t kMaxStoredNameChars = 64;

std::string readName(const PreferenceStore& prefs, std::string_view key, std::string_view fallback) {
  if (prefs.hasKey(key) && prefs.getString(key, "") != prefs.getString(key, "-")) {
    reportOtherType(key, "a text");
    return std::string(fallback);
  }
  std::string name = prefs.getString(key, fallback);
  if (utf8Length(name) > kMaxStoredNameChars) {
    log::error("preference \"{}\" holds a name of {} bytes; its first {} characters are used", key, name.size(),
               kMaxStoredNameChars);
    name = std::string(utf8Prefix(name, kMaxStoredNameChars));
  }
  return name;
}

// An index the game cannot show (outside [0, count)) reads as `fallback`.
int readIndex(const PreferenceStore& prefs, std::string_view key, int fallback, int count) {
  const int value = readInt(prefs, key, fallback);
  if (value >= 0 && value < count) return value;
  log::error("preference \"{}\" holds {}, outside 0-{}; {} is used", key, value, count - 1, fallback);
  return fallback;
}

// Length in bytes of the white-space code point starting at text[i], or 0 when there is none.
// White space is Unicode's White_Space property; invalid UTF-8 is never white space.
std::size_t whiteSpaceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  if (b == ' ' || (b >= '\t' && b <= '\r')) return 1;
  if (b == 0xC2 && i + 1 < text.size() && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) return 2;
  if (i + 2 >= text.size()) return 0;
  const unsigned b1 = byte(i + 1), b2 = byte(i + 2);
  const bool white = (b == 0xE1 && b1 == 0x9A && b2 == 0x80) ||                 // U+1680
                     (b == 0xE2 && b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 ||  // U+2000-200A, 2028
                                                  b2 == 0xA9 || b2 == 0xAF)) ||  // U+2029, 202F
                     (b == 0xE2 && b1 == 0x81 && b2 == 0x9F) ||                  // U+205F
                     (b == 0xE3 && b1 == 0x80 && b2 == 0x80);                    // U+3000
  return white ? 3 : 0;
}

// Start of the code point that ends at text[end - 1] (end > 0).
std::size_t codePointStart(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

int mainScript::storedInt(std::string_view key, int fallback) const { return readInt(*services().prefs, key, fallback); }

int mainScript::storedIndex(std::string_view key, int fallback, int indexCount) const {
  return readIndex(*services().prefs, key, fallback, indexCount);
}

std::string mainScript::trimName(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t n = whiteSpaceAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = std::max(codePointStart(text, end), begin);
    if (whiteSpaceAt(text, start) != end - start) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string mainScript::averageScoreText(int total, int games) {
  if (total < 1) return "- -";
  return std::to_string(games > 0 ? total / games : 0);
}

void mainScript::loadSavedData() {
  PreferenceStore& prefs = *services().prefs;
  Random& random = *services().random;

  // A count already at the top stays there rather than wrapping round.
  const int started = std::max(readInt(prefs, "startupCounter", 0), 0);
  startupCounter = started < std::numeric_limits<int>::max() ? started + 1 : started;
  prefs.setInt("startupCounter", startupCounter);

  for (int i = 0; i < kPlayerSlots; ++i) {
    playerNames[i] = readName(prefs, fmt::format("playerName{}", i), fmt::format("Player {}", i + 1));
  }

  soundEnabled = readInt(prefs, "soundEnabled", 1) == 1;
  soundCheersEnabled = readInt(prefs, "soundCheersEnabled", 1) == 1;
  musicVol = readFloat(prefs, "musicVol", 0.55f);
  if (!(musicVol >= 0.0f && musicVol <= 1.0f)) {
    const float clamped = std::isfinite(musicVol) ? std::clamp(musicVol, 0.0f, 1.0f) : 0.55f;
    log::error("preference \"musicVol\" holds {}, outside 0-1; {} is used", musicVol, clamped);
    musicVol = clamped;
  }
  spinAfterThrow = readInt(prefs, "spinAfterThrow", 1) == 1;

  totalSparesVal = readInt(prefs, "totalSparesVal", 0);
  totalStrikesVal = readInt(prefs, "totalStrikesVal", 0);
  totalThrowsVal = readInt(prefs, "totalThrowsVal", 0);
  totalGamesPlayed = readInt(prefs, "totalGamesPlayed", 0);
  totalScore = readInt(prefs, "totalScore", 0);
  bestScore = readInt(prefs, "bestScore", 0);
  averageScore = averageScoreText(totalScore, totalGamesPlayed);

  // Players 2-4 who never chose a ball get a fresh random place at every start.
  curSelectedBall[0] = readIndex(prefs, "curSelectedBall0", 0, kBallsPerSet);
  for (int i = 1; i < kPlayerSlots; ++i) {
    const int fallback = random.range(0, kBallsPerSet);
    curSelectedBall[i] = readIndex(prefs, fmt::format("curSelectedBall{}", i), fallback, kBallsPerSet);
  }
  for (int i = 0; i < kPlayerSlots; ++i) {
    ballSelectionGroup[i] = readIndex(prefs, fmt::format("ballSelectionGroup{}", i), 0, kBallSets);
    randomBallEnabled[i] = readInt(prefs, fmt::format("randomBallEnabled{}", i), 1);
  }

  for (int i = 0; i < kHighScoreSlots; ++i) {
    highscoresNamesArray[i] = readName(prefs, fmt::format("highscoresName{}", i), "Player");
    highscoresArray[i] = readInt(prefs, fmt::format("highscoresVal{}", i), 0);
  }
}

// Only the back action of the settings screen saves; the values act at once regardless.
void mainScript::saveSettings() {
  PreferenceStore& prefs = *services().prefs;
  prefs.setInt("soundEnabled", storedBool(soundEnabled));
  prefs.setInt("soundCheersEnabled", storedBool(soundCheersEnabled));
  prefs.setFloat("musicVol", musicVol);
  prefs.setInt("spinAfterThrow", storedBool(spinAfterThrow));
}

// Empty names are stored too: refusing them is the match start's job.
void mainScript::savePlayersData() {
  PreferenceStore& prefs = *services().prefs;
  for (int i = 0; i < kPlayerSlots; ++i) {
    if (enterNamePlayerTexts[i]) {
      playerNames[i] = trimName(enterNamePlayerTexts[i]->text());
    } else {
      log::error("savePlayersData: no name input {}; keeping '{}'", i + 1, log::printable(playerNames[i]));
    }
    prefs.setString(fmt::format("playerName{}", i), playerNames[i]);
  }
}

void mainScript::setHighScoresText() {
  std::string text;
  for (int i = 0; i < kHighScoreSlots; ++i) {
    if (i > 0) text += '\n';
    text += match::nameAndScoreLine(highscoresNamesArray[i], highscoresArray[i] >= 1 ? std::to_string(highscoresArray[i]) : "--");
  }
  if (highScoreText) highScoreText->setText(std::move(text));
}

void mainScript::callbackResetStats() {
  totalStrikesVal = totalSparesVal = totalThrowsVal = 0;
  totalGamesPlayed = totalScore = bestScore = 0;
  averageScore = "- -";
  PreferenceStore& prefs = *services().prefs;
  for (const char* key : {"totalStrikesVal", "totalSparesVal", "totalThrowsVal", "totalGamesPlayed", "totalScore",
                          "bestScore"}) {
    prefs.setInt(key, 0);
  }
}

void mainScript::onSoundEnabledToggle(bool val) { soundEnabled = val; }

void mainScript::onSoundCheersEnabledToggle(bool val) { soundCheersEnabled = val; }

void mainScript::onMusicSliderValueChange(float val) {
  musicVol = val;
  setMenuMusicVol(bGamePaused ? musicVolMultiplierInGame : musicVolMultiplierMenu);
}

void mainScript::setMenuMusicVol(float val) {
  if (!musicAudioSource) return;
  musicAudioSource->setVolume(musicVol * val);
  if (musicVol > 0.0f && !musicAudioSource->isPlaying()) setMusicPlayerNextTrack(true);
}

void mainScript::setSpinToggleOption(bool val) {
  spinAfterThrow = val;
  // Silently: the toggles' own change events would call back in here.
  if (spinToggleComponent1) spinToggleComponent1->setIsOnWithoutNotify(val);
  if (spinToggleComponent2) spinToggleComponent2->setIsOnWithoutNotify(!val);
}

}  // namespace pinrova
