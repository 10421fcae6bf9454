#include "platform/assets/generated_assets.hpp"

#include <gtest/gtest.h>

#include "platform/assets/asset_fixtures.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

TEST(GeneratedAssets, TheFolderIsTheBuildTreesUnlessTheEnvironmentSaysOtherwise) {
  {
    test::ScopedEnv unset("PINROVA_GENERATED_ASSETS", nullptr);
    EXPECT_EQ(generatedAssetsDir(), std::filesystem::path(PINROVA_BINARY_DIR) / "assets" / "generated");
  }
  test::ScopedEnv set("PINROVA_GENERATED_ASSETS", "/somewhere/else");
  EXPECT_EQ(generatedAssetsDir(), "/somewhere/else");
  EXPECT_EQ(generatedAssetFile("Lane/wood", ".png"), "/somewhere/else/Lane/wood.png");
}

TEST(GeneratedAssets, ClipsAreListedByResourcePathWithTheirLengths) {
  test::TempDir dir;
  test::writeFile(dir.path() / "Sounds" / "click.wav", test::wavBytes(44100, 1, 4410));
  test::writeFile(dir.path() / "Musics" / "Lane Lights.wav", test::wavBytes(22050, 1, 22050 * 66));
  test::writeFile(dir.path() / "Sounds" / "broken.wav", {'n', 'o', 'p', 'e'});
  test::writeFile(dir.path() / "Lane" / "wood.png", {1, 2, 3});
  log::Capture capture;
  log::setEchoToStderr(false);
  const auto clips = listGeneratedClips(dir.path());
  log::setEchoToStderr(true);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].path, "Musics/Lane Lights");
  EXPECT_DOUBLE_EQ(clips[0].lengthSeconds, 66.0);
  EXPECT_EQ(clips[1].path, "Sounds/click");
  EXPECT_DOUBLE_EQ(clips[1].lengthSeconds, 0.1);
  EXPECT_TRUE(capture.contains("broken.wav"));

  // What the headless mixer is given: clips that end when their real length has passed.
  HeadlessAudio audio;
  for (const auto& clip : clips) audio.addClip(clip.path, clip.lengthSeconds);
  const VoiceId click = audio.play(audio.loadClip("Sounds/click"), 1.0f, false);
  audio.update(0.09);
  EXPECT_TRUE(audio.isPlaying(click));
  audio.update(0.02);
  EXPECT_FALSE(audio.isPlaying(click));
}

TEST(GeneratedAssets, AMissingFolderGivesNoClipsAndOneLine) {
  log::Capture capture;
  log::setEchoToStderr(false);
  EXPECT_TRUE(listGeneratedClips("/no/such/folder").empty());
  log::setEchoToStderr(true);
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("/no/such/folder"));
}

}  // namespace
}  // namespace pinrova
