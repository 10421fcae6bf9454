/*
 * Checks where generated assets are looked for and how the clip list in clips.json is written and
 * read. clipListJson makes the text, and listGeneratedClips takes the folder and gives the clips
 * back in the same order. A missing or faulty list gives an empty result and exactly one log line,
 * so those tests capture the log.
 */
#include "platform/assets/generated_assets.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/assets/asset_fixtures.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

TEST(GeneratedAssets, TheFolderIsTheBuildTreesUnlessTheEnvironmentSaysOtherwise) {
  {
    // Without this, a value set in the shell that runs the tests would win over the build tree.
    test::ScopedEnv unset("PINROVA_GENERATED_ASSETS", nullptr);
    EXPECT_EQ(generatedAssetsDir(), std::filesystem::path(PINROVA_BINARY_DIR) / "assets" / "generated");
  }
  test::ScopedEnv set("PINROVA_GENERATED_ASSETS", "/somewhere/else");
  EXPECT_EQ(generatedAssetsDir(), "/somewhere/else");
  EXPECT_EQ(generatedAssetFile("Lane/wood", ".png"), "/somewhere/else/Lane/wood.png");
}

TEST(GeneratedAssets, TheClipListReadsBackWhatWasWritten) {
  // The quote has to survive JSON escaping, and 66.2 and 0.09 have no exact binary form, so the
  // text must carry enough digits to give the length back.
  const std::vector<GeneratedClip> clips = {{"Sounds/strike1", 2.0}, {"Musics/Lane Lights", 66.2}, {"Sounds/quote\"d", 0.09}};
  test::TempDir dir;
  const std::string text = clipListJson(clips);
  test::writeFile(dir.path() / "clips.json", std::vector<std::uint8_t>(text.begin(), text.end()));
  const auto read = listGeneratedClips(dir.path());
  ASSERT_EQ(read.size(), clips.size());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    EXPECT_EQ(read[i].path, clips[i].path);
    EXPECT_DOUBLE_EQ(read[i].lengthSeconds, clips[i].lengthSeconds);
  }
}

TEST(GeneratedAssets, ABrokenClipListIsRefusedWithOneLine) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"not json", "expected {\"clips\""},
      {"[]", "expected {\"clips\""},
      {R"({"clips": {}})", "expected {\"clips\""},
      {R"({"clips": [{"lengthSeconds": 1}]})", "clip 0"},
      {R"({"clips": [{"name": "", "lengthSeconds": 1}]})", "clip 0"},
      {R"({"clips": [{"name": "a", "lengthSeconds": 1}, {"name": "b", "lengthSeconds": -1}]})", "clip 1"},
      {R"({"clips": [{"name": "a", "lengthSeconds": "long"}]})", "clip 0"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::writeFile(dir.path() / "clips.json", std::vector<std::uint8_t>(c.text, c.text + std::strlen(c.text)));
    // A new capture for each case keeps the count of one line to that case alone.
    log::Capture capture;
    log::setEchoToStderr(false);
    // One bad entry refuses the whole list: a length of -1 in clip 1 also loses the good clip 0.
    EXPECT_TRUE(listGeneratedClips(dir.path()).empty()) << c.text;
    log::setEchoToStderr(true);
    EXPECT_EQ(capture.lines().size(), 1u) << c.text;
    EXPECT_TRUE(capture.contains(c.why)) << c.text;
  }
}

TEST(GeneratedAssets, AMissingClipListGivesNoClipsAndOneLine) {
  log::Capture capture;
  log::setEchoToStderr(false);
  EXPECT_TRUE(listGeneratedClips("/no/such/folder").empty());
  log::setEchoToStderr(true);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("/no/such/folder/clips.json"));
}

}  // namespace
}  // namespace pinrova
