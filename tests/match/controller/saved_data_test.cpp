// Stored data: what a fresh install loads, what survives a restart, and names of every kind.

#include <gtest/gtest.h>

#include "match/controller/controller_fixture.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace pinrova::test {
namespace {

// Takes the zero-based player index: player 2 is the field "NamePlayer3".
InputField& nameInput(ControllerFixture& f, int player) {
  return *f.object("Canvas/EnterName/Image/NamePlayer" + std::to_string(player + 1)).getComponent<InputField>();
}

// With no data folder the preferences start empty, so each value checked here is a default set by
// the controller while it loads.
TEST(SavedData, AFreshInstallLoadsTheDefaults) {
  ControllerFixture f;
  mainScript& m = f.ms();
  EXPECT_EQ(mainScript::startupCounter, 1);
  // The counter is raised and stored at startup, which lets the restart test below tell a second
  // launch by the value 2.
  EXPECT_EQ(f.engine().prefs().getInt("startupCounter"), 1);
  EXPECT_EQ(mainScript::playerNames, (std::array<std::string, 4>{"Player 1", "Player 2", "Player 3", "Player 4"}));
  EXPECT_EQ(nameInput(f, 2).text(), "Player 3");
  EXPECT_TRUE(mainScript::soundEnabled);
  EXPECT_TRUE(mainScript::soundCheersEnabled);
  EXPECT_FLOAT_EQ(mainScript::musicVol, 0.55f);
  EXPECT_TRUE(m.spinAfterThrow);
  EXPECT_TRUE(f.object("Canvas/Settings/SpinToggle1").getComponent<Toggle>()->isOn());
  EXPECT_FALSE(f.object("Canvas/Settings/SpinToggle2").getComponent<Toggle>()->isOn());
  EXPECT_FLOAT_EQ(f.object("Canvas/Settings/MusicSlider").getComponent<Slider>()->value(), 0.55f);
  EXPECT_FLOAT_EQ(m.musicAudioSource->volume, 0.55f);
  for (int total : {mainScript::totalStrikesVal, mainScript::totalSparesVal, mainScript::totalThrowsVal,
                    mainScript::totalGamesPlayed, mainScript::totalScore, mainScript::bestScore}) {
    EXPECT_EQ(total, 0);
  }
  EXPECT_EQ(mainScript::averageScore, "- -");
  EXPECT_EQ(m.curSelectedBall[0], 0);
  // The first player starts on ball 0, while the others get a random one. Checking the range 0 to
  // 7 keeps the test independent of the seed.
  for (int i = 1; i < 4; ++i) {
    EXPECT_GE(m.curSelectedBall[i], 0);
    EXPECT_LT(m.curSelectedBall[i], 8);
  }
  EXPECT_EQ(m.randomBallEnabled, (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_EQ(m.ballSelectionGroup, (std::array<int, 4>{}));
  EXPECT_EQ(f.object("Canvas/HighScores/Texts").getComponent<Text>()->text(),
            "Player :  --\nPlayer :  --\nPlayer :  --\nPlayer :  --\nPlayer :  --");
}

// Names as players type them: spaces around, nothing, very long, any script, quotes and markup.
const std::vector<std::pair<std::string, std::string>> kOddNames = {
    {"  Ann  ", "Ann"},
    {"", ""},
    {std::string(300, 'z') + " \xE2\x80\x83", std::string(300, 'z')},  // em space at the end
    {"\xE3\x80\x80Zo\xC3\xAB \xF0\x9F\x8E\xB3\t", "Zo\xC3\xAB \xF0\x9F\x8E\xB3"},  // ideographic space, emoji
};

// Two engines run one after the other on the same folder. The inner block matters: the first
// fixture must be destroyed, and its store closed, before the second opens the same data. The
// folder object is declared first so that it outlives both.
TEST(SavedData, SettingsNamesAndStatisticsSurviveARestart) {
  TempDir dir;
  const std::vector<std::string> typed = {"  Ann  ", "Robert'); DROP TABLE prefs;--", "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82 \xD8\xA7\xD8\xB1\xD8\xAF\xD9\x88",
                                          "\xE3\x80\x80Zo\xC3\xAB\t"};
  {
    ControllerFixture f({.dataFolder = dir.path()});
    mainScript& m = f.ms();
    m.onSoundEnabledToggle(false);
    m.onSoundCheersEnabledToggle(false);
    m.onMusicSliderValueChange(0.2f);
    m.setSpinToggleOption(false);
    m.saveSettings();
    // The second name holds a quote and SQL text, which must come back as plain characters; the
    // first and last have white space at the ends, which must be gone after the restart.
    for (int i = 0; i < 4; ++i) nameInput(f, i).setText(typed[i]);
    m.savePlayersData();
    PreferenceStore& prefs = f.engine().prefs();
    // These go straight into the store, since the controller reads them at the next start rather
    // than now.
    prefs.setInt("totalScore", 451);
    prefs.setInt("totalGamesPlayed", 2);
    prefs.setInt("curSelectedBall2", 5);
    prefs.setInt("highscoresVal0", 187);
    prefs.setString("highscoresName0", "Ann");
    // A negative score stands for an empty place: the list after the restart shows "--" here, as
    // it does for the places with no entry.
    prefs.setInt("highscoresVal1", -4);
  }
  ControllerFixture f({.dataFolder = dir.path()});
  mainScript& m = f.ms();
  EXPECT_EQ(mainScript::startupCounter, 2);
  EXPECT_FALSE(mainScript::soundEnabled);
  EXPECT_FALSE(mainScript::soundCheersEnabled);
  EXPECT_FLOAT_EQ(mainScript::musicVol, 0.2f);
  EXPECT_FALSE(m.spinAfterThrow);
  EXPECT_TRUE(f.object("Canvas/Settings/SpinToggle2").getComponent<Toggle>()->isOn());
  EXPECT_EQ(mainScript::playerNames,
            (std::array<std::string, 4>{"Ann", typed[1], typed[2], "Zo\xC3\xAB"}));
  EXPECT_EQ(nameInput(f, 1).text(), typed[1]);
  // 451 points over 2 games is 225.5, and the fraction is dropped.
  EXPECT_EQ(mainScript::averageScore, "225");
  EXPECT_EQ(m.curSelectedBall[2], 5);
  EXPECT_EQ(f.object("Canvas/HighScores/Texts").getComponent<Text>()->text(),
            "Ann :  187\nPlayer :  --\nPlayer :  --\nPlayer :  --\nPlayer :  --");
}

// Trimming works on whole UTF-8 characters, not single bytes. In "\xFF\x80 " the final space goes,
// but the stray byte before it stays because it belongs to no complete white space character.
TEST(SavedData, NamesAreTrimmedAtBothEndsAndOtherwiseKeptByteForByte) {
  for (const auto& [typed, stored] : kOddNames) EXPECT_EQ(mainScript::trimName(typed), stored) << typed;
  EXPECT_EQ(mainScript::trimName("a \xC2\xA0 b"), "a \xC2\xA0 b");  // inner space stays
  EXPECT_EQ(mainScript::trimName("\xC2\xA0\xE2\x80\xA8 "), "");     // no-break and line separator
  EXPECT_EQ(mainScript::trimName("\xFF\x80 "), "\xFF\x80");         // broken UTF-8 is not white space
  EXPECT_EQ(mainScript::trimName(" \xE2\x80"), "\xE2\x80");         // nor a cut-off sequence
}

TEST(SavedData, OddNamesAreStoredAsTrimmed) {
  ControllerFixture f;
  for (int i = 0; i < 4; ++i) nameInput(f, i).setText(kOddNames[static_cast<std::size_t>(i)].first);
  f.ms().savePlayersData();
  for (int i = 0; i < 4; ++i) {
    const std::string& stored = kOddNames[static_cast<std::size_t>(i)].second;
    EXPECT_EQ(mainScript::playerNames[i], stored);
    // The fallback "absent" tells an empty name that was stored from a key that was never written;
    // the second odd name is stored as an empty string.
    EXPECT_EQ(f.engine().prefs().getString("playerName" + std::to_string(i), "absent"), stored);
  }
}

TEST(SavedData, AverageScoreText) {
  // A total of zero or less gives dashes whatever the number of games. A positive total with no
  // games gives "0", so the division has to be avoided there.
  const std::vector<std::tuple<int, int, std::string>> cases = {
      {0, 5, "- -"}, {-3, 1, "- -"}, {450, 3, "150"}, {451, 2, "225"}, {7, 0, "0"}};
  for (const auto& [total, games, text] : cases) EXPECT_EQ(mainScript::averageScoreText(total, games), text);
}

TEST(SavedData, ResettingTheStatisticsKeepsHighScoresAndNames) {
  ControllerFixture f;
  mainScript& m = f.ms();
  PreferenceStore& prefs = f.engine().prefs();
  // The statics and the stored values are set separately because assigning a static does not write
  // to the store; the reset has to clear both.
  mainScript::totalStrikesVal = 4;
  mainScript::totalScore = 300;
  prefs.setInt("totalStrikesVal", 4);
  prefs.setInt("highscoresVal0", 120);
  prefs.setString("playerName0", "Ann");
  m.callbackResetStats();
  EXPECT_EQ(mainScript::totalStrikesVal, 0);
  EXPECT_EQ(mainScript::totalScore, 0);
  EXPECT_EQ(mainScript::averageScore, "- -");
  // The fallback -1 proves that a zero was really written. For bestScore, which this test never
  // stored, it shows that the reset writes the key even when it was absent.
  EXPECT_EQ(prefs.getInt("totalStrikesVal", -1), 0);
  EXPECT_EQ(prefs.getInt("bestScore", -1), 0);
  EXPECT_EQ(prefs.getInt("highscoresVal0"), 120);
  EXPECT_EQ(prefs.getString("playerName0"), "Ann");
}

// While the game is paused the music plays below the chosen level: a setting of 0.4 sounds at 0.3.
// The setting itself keeps 0.4, so the full level can be used again later.
TEST(SavedData, TheMusicSliderSetsTheVolumeForMenusOrPause) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.onMusicSliderValueChange(0.8f);
  EXPECT_FLOAT_EQ(m.musicAudioSource->volume, 0.8f);
  m.bGamePaused = true;
  m.onMusicSliderValueChange(0.4f);
  EXPECT_FLOAT_EQ(m.musicAudioSource->volume, 0.3f);
  EXPECT_FLOAT_EQ(mainScript::musicVol, 0.4f);
}

}  // namespace
}  // namespace pinrova::test
