#include "platform/audio/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include "platform/assets/asset_fixtures.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

// A folder of clips as the generator leaves it: a half-second effect, a two-second track, and
// the clip list naming both, plus "Sounds/gone", listed but without its file.
class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() {
    test::writeFile(dir_.path() / "Sounds" / "knock.wav", test::wavBytes(44100, 1, 22050));
    test::writeFile(dir_.path() / "Musics" / "Tune.wav", test::wavBytes(22050, 1, 44100));
    const std::string list = clipListJson({{"Sounds/knock", 0.5}, {"Musics/Tune", 2.0}, {"Sounds/gone", 0.25}});
    test::writeFile(dir_.path() / "clips.json", std::vector<std::uint8_t>(list.begin(), list.end()));
  }
  test::TempDir dir_;
};

TEST_F(SdlAudioTest, TheDummyDeviceLoadsPlaysAndStops) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio audio(dir_.path());
  EXPECT_FALSE(audio.hasDevice());  // opened on first use, after the first frame
  const auto knock = audio.loadClip("Sounds/knock");
  ASSERT_TRUE(audio.hasDevice());
  ASSERT_TRUE(knock);
  EXPECT_DOUBLE_EQ(knock->lengthSeconds, 0.5);
  EXPECT_EQ(audio.loadClip("Sounds/knock"), knock);  // cached by path

  const VoiceId voice = audio.play(knock, 0.8f, true);
  EXPECT_TRUE(audio.isPlaying(voice));
  audio.setVolume(voice, 0.2f);
  audio.stop(voice);
  EXPECT_FALSE(audio.isPlaying(voice));

  const auto tune = audio.loadClip("Musics/Tune");
  ASSERT_TRUE(tune);
  EXPECT_DOUBLE_EQ(tune->lengthSeconds, 2.0);
  const VoiceId music = audio.play(tune, 0.5f, false);
  EXPECT_TRUE(audio.isPlaying(music));
  // A second track takes the music's place.
  const VoiceId next = audio.play(tune, 0.5f, false);
  EXPECT_FALSE(audio.isPlaying(music));
  EXPECT_TRUE(audio.isPlaying(next));
  audio.stop(next);
  EXPECT_FALSE(audio.isPlaying(next));
}

TEST_F(SdlAudioTest, OneShotsOverlapBeyondTheFirstChannels) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio audio(dir_.path());
  audio.openDevice();
  ASSERT_TRUE(audio.hasDevice());
  const auto knock = audio.loadClip("Sounds/knock");
  std::vector<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(audio.play(knock, 1.0f, true));
  for (VoiceId v : voices) EXPECT_TRUE(audio.isPlaying(v));
}

TEST_F(SdlAudioTest, WithoutADeviceItSaysSoOnceAndPlaysSilentlyForTheClipsLength) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  log::Capture capture;
  log::setEchoToStderr(false);
  SdlAudio audio(dir_.path());
  EXPECT_TRUE(capture.lines().empty());  // nothing probed before first use
  audio.openDevice();
  const auto knock = audio.loadClip("Sounds/knock");
  audio.openDevice();
  log::setEchoToStderr(true);
  EXPECT_FALSE(audio.hasDevice());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("no sound device", log::Level::Info));
  ASSERT_TRUE(knock);
  EXPECT_DOUBLE_EQ(knock->lengthSeconds, 0.5);
  const VoiceId once = audio.play(knock, 1.0f, false);
  const VoiceId looped = audio.play(audio.loadClip("Musics/Tune"), 1.0f, true);
  audio.update(0.45);
  EXPECT_TRUE(audio.isPlaying(once));
  audio.update(0.1);
  EXPECT_FALSE(audio.isPlaying(once));
  audio.update(10.0);
  EXPECT_TRUE(audio.isPlaying(looped));
  audio.stop(looped);
  EXPECT_FALSE(audio.isPlaying(looped));
}

TEST_F(SdlAudioTest, AnUnlistedOrUnreadableClipIsOneErrorLineAndPlaysSilently) {
  test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  SdlAudio audio(dir_.path());
  audio.openDevice();
  ASSERT_TRUE(audio.hasDevice());
  log::Capture capture;
  log::setEchoToStderr(false);
  const auto none = audio.loadClip("Sounds/none");
  EXPECT_EQ(audio.loadClip("Sounds/none"), none);  // logged once, not on every load
  const auto gone = audio.loadClip("Sounds/gone");
  EXPECT_EQ(audio.play(nullptr, 1.0f, false), 0u);
  // A clip this mixer never loaded (from another backend) is refused, not played.
  EXPECT_EQ(audio.play(std::make_shared<const AudioClip>(AudioClip{"Sounds/knock", 0.5}), 1.0f, false), 0u);
  log::setEchoToStderr(true);
  EXPECT_EQ(capture.lines().size(), 3u);
  EXPECT_TRUE(capture.contains("no clip 'Sounds/none'"));
  EXPECT_TRUE(capture.contains("gone.wav"));
  EXPECT_TRUE(capture.contains("not loaded by this mixer"));

  // Both still play, silently, for the length the list gives (a second when it names none).
  ASSERT_TRUE(none && gone);
  EXPECT_DOUBLE_EQ(none->lengthSeconds, 1.0);
  EXPECT_DOUBLE_EQ(gone->lengthSeconds, 0.25);
  const VoiceId silentNone = audio.play(none, 1.0f, false), silentGone = audio.play(gone, 1.0f, false);
  audio.update(0.3);
  EXPECT_TRUE(audio.isPlaying(silentNone));
  EXPECT_FALSE(audio.isPlaying(silentGone));
  audio.update(0.75);
  EXPECT_FALSE(audio.isPlaying(silentNone));
}

}  // namespace
}  // namespace pinrova
