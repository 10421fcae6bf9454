// A damaged preference store: values of the wrong type or out of range read as safe values, each
// with a log line, and the game scene still starts.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "match/controller/controller_fixture.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"

namespace pinrova::test {
namespace {

// Starts the controller on a store that `damage` has written to first.
struct DamagedStart {
  // The order matters: the store has to be written before the controller starts, because the tests
  // look at what the start read from it. The fixture opens the same folder through dataFolder.
  explicit DamagedStart(const std::function<void(PreferenceStore&)>& damage) {
    {
      // The inner block destroys this store handle before the fixture starts on the same file.
      auto store = PreferenceStore::open(dir.path() / "preferences.sqlite");
      damage(*store);
    }
    fixture = std::make_unique<ControllerFixture>(ControllerOptions{.dataFolder = dir.path()});
  }
  // Declared before fixture, so it is destroyed after it and the folder outlasts the controller
  // that uses it.
  TempDir dir;
  std::unique_ptr<ControllerFixture> fixture;
};

TEST(BadStoredValues, AValueOfTheWrongTypeReadsAsTheKeysDefault) {
  DamagedStart start([](PreferenceStore& prefs) {
    prefs.setString("soundEnabled", "yes");
    prefs.setInt("musicVol", 1);
    prefs.setFloat("playerName0", 2.5f);
    prefs.setString("startupCounter", "many");
    prefs.setString("totalScore", "450");
    prefs.setFloat("score", 99.0f);
    prefs.setString("highscoresVal0", "300");
  });
  ControllerFixture& f = *start.fixture;
  EXPECT_TRUE(mainScript::soundEnabled);
  EXPECT_FLOAT_EQ(mainScript::musicVol, 0.55f);
  EXPECT_EQ(mainScript::playerNames[0], "Player 1");
  // The unreadable counter reads as 0 and this start is then counted, which gives 1.
  EXPECT_EQ(mainScript::startupCounter, 1);
  EXPECT_EQ(mainScript::averageScore, "- -");
  EXPECT_EQ(f.ms().score, 1000);
  EXPECT_EQ(f.ms().highscoresArray[0], 0);
  for (const char* key : {"soundEnabled", "musicVol", "playerName0", "startupCounter", "totalScore", "score", "highscoresVal0"}) {
    // One log line is expected for each damaged key, so a value replaced silently fails here with
    // the key's name.
    EXPECT_TRUE(f.logs.contains(fmt::format("preference \"{}\" does not hold", key))) << key;
  }
  EXPECT_FALSE(f.logs.contains("mainScript:"));  // the scene itself was complete
}

TEST(BadStoredValues, IndexesOutsideTheBallsReadAsTheirDefaults) {
  DamagedStart start([](PreferenceStore& prefs) {
    prefs.setInt("curSelectedBall0", 99);
    prefs.setInt("curSelectedBall1", -3);
    prefs.setInt("curSelectedBall2", 8);  // a ball of the second set, not a place
    prefs.setInt("curSelectedBall3", 7);  // the last place is fine
    prefs.setInt("ballSelectionGroup3", 2);
    prefs.setInt("SelectedTextureIndex", 16);
  });
  ControllerFixture& f = *start.fixture;
  mainScript& m = f.ms();
  EXPECT_EQ(m.curSelectedBall[0], 0);
  // The replacement is random, so just its range can be checked. Ball 0 above falls back to a
  // fixed 0 instead.
  EXPECT_GE(m.curSelectedBall[1], 0);
  EXPECT_LT(m.curSelectedBall[1], 8);  // a fresh random ball of the first set
  EXPECT_GE(m.curSelectedBall[2], 0);
  EXPECT_LT(m.curSelectedBall[2], 8);
  EXPECT_EQ(m.curSelectedBall[3], 7);
  EXPECT_EQ(m.ballSelectionGroup[3], 0);
  EXPECT_EQ(m.selectedIndex, 0);
  EXPECT_TRUE(f.logs.contains("\"curSelectedBall0\" holds 99, outside 0-7"));
  EXPECT_TRUE(f.logs.contains("\"curSelectedBall1\" holds -3"));
  EXPECT_TRUE(f.logs.contains("\"curSelectedBall2\" holds 8, outside 0-7"));
  EXPECT_FALSE(f.logs.contains("\"curSelectedBall3\""));
  EXPECT_TRUE(f.logs.contains("\"ballSelectionGroup3\" holds 2, outside 0-1"));
  EXPECT_TRUE(f.logs.contains("\"SelectedTextureIndex\" holds 16"));
}

TEST(BadStoredValues, AVolumeOutsideZeroToOneIsClampedAndTheSliderAgrees) {
  // -0.5 clamps to 0 and 7 clamps to 1. The product 1e30f * 1e30f overflows a float to infinity,
  // which is not clamped to 1 but gives the default 0.55.
  for (const auto& [stored, read] : std::vector<std::pair<float, float>>{{-0.5f, 0.0f}, {7.0f, 1.0f}, {1e30f * 1e30f, 0.55f}}) {
    DamagedStart start([stored](PreferenceStore& prefs) { prefs.setFloat("musicVol", stored); });
    ControllerFixture& f = *start.fixture;
    EXPECT_FLOAT_EQ(mainScript::musicVol, read) << stored;
    // The slider and the audio source must show the corrected volume too, not the stored one.
    EXPECT_FLOAT_EQ(f.object("Canvas/Settings/MusicSlider").getComponent<Slider>()->value(), read);
    EXPECT_FLOAT_EQ(f.ms().musicAudioSource->volume, read);
    EXPECT_TRUE(f.logs.contains("\"musicVol\" holds")) << stored;
  }
}

TEST(BadStoredValues, AHugeNameIsCutToItsFirstCharactersWithoutSplittingOne) {
  std::string huge;
  for (int i = 0; i < 50000; ++i) huge += "\xE0\xA4\xB9";  // Devanagari ha, three bytes each
  DamagedStart start([&](PreferenceStore& prefs) {
    prefs.setString("playerName1", huge);
    prefs.setString("highscoresName0", std::string(100000, 'x'));
    prefs.setString("playerName2", std::string(64, 'y'));  // at the limit: kept whole
  });
  ControllerFixture& f = *start.fixture;
  // The limit is 64 characters, not bytes: 64 * 3 = 192 bytes are kept. A cut at 64 bytes would
  // keep 21 whole characters and one stray byte of the next, which is invalid UTF-8.
  EXPECT_EQ(mainScript::playerNames[1], huge.substr(0, 64 * 3));
  EXPECT_EQ(f.object("Canvas/EnterName/Image/NamePlayer2").getComponent<InputField>()->text(), huge.substr(0, 64 * 3));
  EXPECT_EQ(f.ms().highscoresNamesArray[0], std::string(64, 'x'));
  EXPECT_EQ(mainScript::playerNames[2], std::string(64, 'y'));
  EXPECT_TRUE(f.logs.contains("\"playerName1\" holds a name of 150000 bytes"));
}

TEST(BadStoredValues, AStartCounterAtTheTopStaysThereAndANegativeOneRestarts) {
  // A normal start adds one, as 41 to 42 shows. Adding one to INT_MAX would overflow, so it stays,
  // and -20 is treated as no starts yet, so this start makes it 1.
  for (const auto& [stored, read] : std::vector<std::pair<int, int>>{{INT_MAX, INT_MAX}, {-20, 1}, {41, 42}}) {
    DamagedStart start([stored](PreferenceStore& prefs) { prefs.setInt("startupCounter", stored); });
    EXPECT_EQ(mainScript::startupCounter, read) << stored;
    // The corrected count must also be written back, or the next start would meet the damaged
    // value again.
    EXPECT_EQ(start.fixture->engine().prefs().getInt("startupCounter"), read) << stored;
  }
}

}  // namespace
}  // namespace pinrova::test
