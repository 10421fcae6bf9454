/*
 * Checks settings built up in three layers: declared fallbacks, then the shipped file, then the
 * player's override file. loadFiles() applies the two files in that order, and an entry that is
 * unknown or of the wrong type is logged and leaves the value from the layer below. The typed
 * getters then read the result. The last test holds the game's own declarations against the real
 * shipped file, so a key added to one must be added to the other.
 */
#include "platform/core/settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

// The type of the fallback is the type that a file entry and a getter must match.
const std::vector<SettingDeclaration> kDeclarations = {
    {"url", std::string("fallback-url")},
    {"count", 3},
    {"volume", 0.5f},
    {"enabled", false},
};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setEchoToStderr(false); }
  void TearDown() override { log::setEchoToStderr(true); }

  test::TempDir dir_;
  Settings settings_{kDeclarations};
};

TEST_F(SettingsTest, OverrideFileReplacesOnlyTheKeysItNames) {
  // The volume is written as the integer 1, which is accepted for a float setting.
  const auto shipped = dir_.write("shipped.json", R"({"url": "https://a", "count": 10, "volume": 1, "enabled": true})");
  const auto override = dir_.write("settings.json", R"({"url": "https://b"})");
  log::Capture capture;

  settings_.loadFiles(shipped, override);

  EXPECT_EQ(settings_.getString("url"), "https://b");
  EXPECT_EQ(settings_.getInt("count"), 10);
  EXPECT_FLOAT_EQ(settings_.getFloat("volume"), 1.0f);
  EXPECT_TRUE(settings_.getBool("enabled"));
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsTest, UnknownAndIllTypedEntriesAreLoggedAndLeaveTheValueBelow) {
  const auto shipped = dir_.write("shipped.json", R"({"url": "https://a", "count": "ten", "colour": "red"})");
  const auto override = dir_.write("settings.json", R"({"url": 5, "volume": 0.75, "Count": 1})");
  log::Capture capture;

  settings_.loadFiles(shipped, override);

  EXPECT_EQ(settings_.getString("url"), "https://a");  // shipped value kept
  EXPECT_EQ(settings_.getInt("count"), 3);             // fallback kept
  EXPECT_FLOAT_EQ(settings_.getFloat("volume"), 0.75f);
  EXPECT_TRUE(capture.contains("\"count\" in " + shipped.string() + " should be an integer, got string"));
  EXPECT_TRUE(capture.contains("unknown key \"colour\" in " + shipped.string()));
  EXPECT_TRUE(capture.contains("\"url\" in " + override.string() + " should be a string, got number"));
  EXPECT_TRUE(capture.contains("unknown key \"Count\""));
  // One line for each bad entry: "count" and "colour" in the shipped file, "url" and "Count" in
  // the override. Keys are case-sensitive, so "Count" is unknown and does not reach "count".
  EXPECT_EQ(capture.lines().size(), 4u);
}

TEST_F(SettingsTest, MissingOrBrokenFilesFallBackWithOneLogLine) {
  const auto shipped = dir_.write("shipped.json", R"({"count": 10})");
  struct Case {
    std::string overrideText;  // empty: no override file at all
    const char* expected;
    log::Level level;
  };
  // A broken override is dropped whole: {"count": 11 lacks its closing brace, so count stays at
  // the shipped 10. A missing file is normal and logs at Info, while an unusable one is an Error.
  const Case cases[] = {
      {"", "no override file", log::Level::Info},
      {"{\"count\": 11", "ignored: not valid JSON", log::Level::Error},
      {"[1]", "ignored: document is not a JSON object", log::Level::Error},
      {" ", "ignored: document is empty", log::Level::Error},
  };
  for (const Case& c : cases) {
    // Removes what the previous case wrote, so that an empty text really means no file.
    std::filesystem::remove(dir_.path() / "settings.json");
    if (!c.overrideText.empty()) dir_.write("settings.json", c.overrideText);
    // A fresh object, so that no value from an earlier case can hide a failure.
    Settings settings(kDeclarations);
    log::Capture capture;

    settings.loadFiles(shipped, dir_.path() / "settings.json");

    EXPECT_EQ(settings.getInt("count"), 10) << c.expected;
    EXPECT_EQ(capture.lines().size(), 1u) << c.expected;
    EXPECT_TRUE(capture.contains(c.expected, c.level)) << c.expected;
  }

  log::Capture capture;
  settings_.loadFiles(dir_.path() / "absent.json", {});
  EXPECT_EQ(settings_.getString("url"), "fallback-url");
  EXPECT_TRUE(capture.contains("cannot read"));
}

TEST_F(SettingsTest, LookupOfAnUnknownKeyOrTheWrongTypeLogsAndGivesTheEmptyValue) {
  log::Capture capture;

  EXPECT_EQ(settings_.getString("nope"), "");
  EXPECT_EQ(settings_.getInt("url"), 0);
  // No conversion takes place: count holds 3, but reading it as a boolean gives false and a log
  // line.
  EXPECT_FALSE(settings_.getBool("count"));

  EXPECT_TRUE(capture.contains("no setting named \"nope\""));
  EXPECT_TRUE(capture.contains("\"url\" is a string, not an integer"));
  EXPECT_EQ(capture.lines().size(), 3u);
}

TEST(ShippedSettings, DeclareExactlyTheKeysOfTheShippedFileAndLoadCleanly) {
  const auto shipped = assetsDir() / "settings.json";
  std::ifstream in(shipped);
  ASSERT_TRUE(in) << shipped;
  std::set<std::string> fileKeys;
  const nlohmann::json file = nlohmann::json::parse(in);
  for (const auto& [key, value] : file.items()) fileKeys.insert(key);
  std::set<std::string> declaredKeys;
  for (const SettingDeclaration& d : gameSettingDeclarations()) declaredKeys.insert(d.key);
  // Comparing sets catches a mismatch in both directions: a key without a declaration and a
  // declaration without a key.
  EXPECT_EQ(fileKeys, declaredKeys);

  log::setEchoToStderr(false);
  log::Capture capture;
  // Built without a list, the object must already know the game's declarations, or the shipped
  // keys would be logged as unknown.
  Settings settings;
  settings.loadFiles(shipped, {});
  log::setEchoToStderr(true);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(settings.getString("allStrikesName"), "Tulqo");
  EXPECT_EQ(settings.getString("regionCode"), "");
  EXPECT_EQ(settings.getString("jsonURL").rfind("file://{assets}/", 0), 0u);  // the shipped advert-id document
}

}  // namespace
}  // namespace pinrova
