// The menu music: an endless shuffle of the scene's tracks while the music is on and wanted.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "match/main_script.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"
#include "shell/boot/boot_fixture.hpp"
#include "shell/boot/music_player.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// A scene with one object, which carries both the AudioSource and the player that needs it.
// `tracks` holds bare names; they are played as clips under "Musics/".
json musicScene(json tracks) {
  return {{"objects", json::array({{{"name", "music"},
                                    {"components", json::array({{{"type", "AudioSource"}},
                                                                {{"type", "musicPlayer"}, {"musicArray", tracks}}})}}})}};
}

// Clips started since the scene began, in order.
std::vector<std::string> played(BootFixture& f) {
  std::vector<std::string> out;
  for (const PlayRecord& play : f.audio().plays()) out.push_back(play.clip);
  return out;
}

// A backend that knows only these clips, each 2 s long. A track left out of the list counts as
// missing, which the missing-track test relies on.
std::unique_ptr<HeadlessAudio> catalogue(const std::vector<std::string>& clips) {
  auto audio = std::make_unique<HeadlessAudio>();
  for (const std::string& clip : clips) audio->addClip(clip, 2.0);
  return audio;
}

TEST(MusicPlayer, ShufflesTheTracksOneAfterAnotherWithoutLooping) {
  BootFixture f({.audio = catalogue({"Musics/Jamaican Roots", "Musics/Lane Lights"})});
  // Set after the fixture is built, because its constructor puts the volume back to 0.
  mainScript::musicVol = 0.55f;
  f.startDocument(musicScene({"Jamaican Roots", "Lane Lights"}));
  f.frames(2);
  ASSERT_EQ(played(f).size(), 1u);
  EXPECT_FALSE(f.audio().plays()[0].loop);
  // With the two frames above this makes about 1.93 s, just short of the first clip's end.
  f.seconds(1.9);
  EXPECT_EQ(played(f).size(), 1u);  // no new track while one plays
  f.seconds(40.0);
  const std::vector<std::string> tracks = played(f);
  // Nearly 42 s of 2 s clips allow about 21 starts, so 20 leaves little room for gaps between
  // tracks.
  EXPECT_GE(tracks.size(), 20u);
  EXPECT_EQ(std::set<std::string>(tracks.begin(), tracks.end()),
            (std::set<std::string>{"Musics/Jamaican Roots", "Musics/Lane Lights"}));
}

TEST(MusicPlayer, TheShuffleLeavesTheGamesRandomNumbersAlone) {
  // A seeded match must play out the same however long the tracks happen to be.
  BootFixture f;
  mainScript::musicVol = 1.0f;
  f.startDocument(musicScene({"A", "B", "C"}));
  f.seconds(12.0);
  // Clips last 1 s here, so 12 s give about a dozen picks. The check makes sure the shuffle really
  // ran before the generators are compared.
  ASSERT_GE(played(f).size(), 10u);
  // Same seed as the fixture's engine. A single draw by the shuffle from the engine's generator
  // would shift its next number away from this one.
  Random untouched(7);
  EXPECT_EQ(f.engine().random().range(0, 1 << 30), untouched.range(0, 1 << 30));
}

TEST(MusicPlayer, StaysSilentWithTheMusicOffOrNotWantedAndStartsWhenTurnedOn) {
  BootFixture f;
  mainScript::musicVol = 0.0f;
  f.startDocument(musicScene({"A"}));
  f.seconds(1.0);
  EXPECT_TRUE(played(f).empty());

  // Now the volume is up and only this flag holds the music back, so each of the two conditions is
  // tested alone.
  musicPlayer::playNextTrack = false;  // as after game over
  mainScript::musicVol = 0.3f;
  f.seconds(1.0);
  EXPECT_TRUE(played(f).empty());

  musicPlayer::playNextTrack = true;
  // One frame is enough, since the player keeps checking both conditions while it is silent.
  f.frames(1);
  EXPECT_EQ(played(f), std::vector<std::string>{"Musics/A"});
}

TEST(MusicPlayer, AMissingTrackIsReportedOnceAndTheShuffleGoesOn) {
  BootFixture f({.audio = catalogue({"Musics/Real"})});
  mainScript::musicVol = 1.0f;
  f.startDocument(musicScene({"Gone", "Real"}));
  f.seconds(20.0);
  const std::vector<std::string> tracks = played(f);
  // About ten clips of 2 s fit into 20 s. The lower bound allows for the time that picks of the
  // missing track cost.
  EXPECT_GE(tracks.size(), 8u);
  EXPECT_NE(std::find(tracks.begin(), tracks.end(), "Musics/Real"), tracks.end());
  int reports = 0;
  // Adds 1 for each log line that names the missing clip.
  for (const auto& line : f.logs.lines()) reports += line.text.find("Musics/Gone") != std::string::npos;
  EXPECT_EQ(reports, 1);  // loaded once, not at every pick
}

TEST(MusicPlayer, WithoutTracksOrAnAudioSourceNothingBreaks) {
  BootFixture f;
  mainScript::musicVol = 1.0f;
  // Object "a" has a player without an AudioSource; object "b" has the source but an empty track
  // list.
  f.startDocument(json{{"objects", json::array({{{"name", "a"}, {"components", json::array({{{"type", "musicPlayer"}}})}},
                                         {{"name", "b"},
                                          {"components", json::array({{{"type", "AudioSource"}},
                                                                      {{"type", "musicPlayer"}, {"musicArray", json::array()}}})}}})}});
  f.seconds(1.0);
  EXPECT_TRUE(played(f).empty());
  EXPECT_TRUE(f.logs.contains("no AudioSource"));
}

}  // namespace
}  // namespace pinrova::test
