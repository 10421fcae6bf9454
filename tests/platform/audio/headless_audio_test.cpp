// The headless mixer plays nothing but keeps time as a window would: clips from the clip list
// last their real length, and a clip the list does not name is one log line and a silent second.

#include <gtest/gtest.h>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// logs is declared before audio, so it is already capturing when the mixer is built, and the check
// for no log lines covers that too.
class HeadlessAudioTest : public ::testing::Test {
 protected:
  HeadlessAudioTest() { log::setEchoToStderr(false); }
  ~HeadlessAudioTest() override { log::setEchoToStderr(true); }

  log::Capture logs;
  HeadlessAudio audio{ClipCatalogue({{"Sounds/buttonClick", 0.09}, {"Sounds/ballRolling", 4.0}})};
};

TEST_F(HeadlessAudioTest, ListedClipsEndWhenTheirRealLengthHasPassed) {
  const auto click = audio.loadClip("Sounds/buttonClick");
  ASSERT_TRUE(click);
  EXPECT_DOUBLE_EQ(click->lengthSeconds, 0.09);
  // Loading a name again has to give the same clip, not a second copy.
  EXPECT_EQ(audio.loadClip("Sounds/buttonClick"), click);

  const VoiceId once = audio.play(click, 1.0f, false);
  const VoiceId rolling = audio.play(audio.loadClip("Sounds/ballRolling"), 0.5f, true);
  audio.update(0.08);
  EXPECT_TRUE(audio.isPlaying(once));
  // 0.08 + 0.02 = 0.10 s is past the click's 0.09 s, so the voice ends without a call to stop().
  audio.update(0.02);
  EXPECT_FALSE(audio.isPlaying(once));
  // By now the loop has run 30.1 s, far beyond its length of 4 s.
  audio.update(30.0);
  EXPECT_TRUE(audio.isPlaying(rolling)) << "a loop plays until stopped";
  audio.stop(rolling);
  EXPECT_FALSE(audio.isPlaying(rolling));
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(HeadlessAudioTest, AnUnknownClipIsLoggedOnceAndPlaysASilentSecond) {
  const auto made = audio.loadClip("Sounds/madeUp");
  ASSERT_TRUE(made) << "a scene naming it must still load";
  // The made-up clip is remembered after the first load, which is why two loads leave one log
  // line.
  EXPECT_EQ(audio.loadClip("Sounds/madeUp"), made);
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_TRUE(logs.contains("no clip 'Sounds/madeUp'"));

  const VoiceId voice = audio.play(made, 1.0f, false);
  audio.update(0.99);
  EXPECT_TRUE(audio.isPlaying(voice));
  // 0.99 + 0.02 = 1.01 s, just over the one second given to an unknown clip.
  audio.update(0.02);
  EXPECT_FALSE(audio.isPlaying(voice));
  // The record of plays keeps a voice that has already ended.
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.plays()[0].clip, "Sounds/madeUp");
}

TEST(ClipCatalogue, AddingAClipLaterMakesItKnown) {
  log::setEchoToStderr(false);
  log::Capture logs;
  ClipCatalogue catalogue;
  EXPECT_DOUBLE_EQ(catalogue.clip("Musics/Tune")->lengthSeconds, ClipCatalogue::kUnknownClipSeconds);
  // The name was already asked for and given the unknown length, so add() has to replace that
  // entry; otherwise the next lookup would still give the old length.
  catalogue.add("Musics/Tune", 66.0);
  EXPECT_TRUE(catalogue.contains("Musics/Tune"));
  EXPECT_DOUBLE_EQ(catalogue.clip("Musics/Tune")->lengthSeconds, 66.0);
  EXPECT_EQ(logs.lines().size(), 1u);
  log::setEchoToStderr(true);
}

}  // namespace
}  // namespace pinrova
