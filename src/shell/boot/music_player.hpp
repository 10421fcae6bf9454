#pragma once
// The menu music: whenever the music source is silent, the music is on and a new track is wanted,
// a track picked at random from `musicArray` starts (repeats allowed). Tracks do not loop, so the
// end of one starts the next. Game over clears `playNextTrack` so only its own music plays.

#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/random.hpp"
#include "platform/scene/behaviour.hpp"

namespace pinrova {

class musicPlayer : public Behaviour {
 public:
  std::vector<std::string> musicArray = {"Jamaican Roots", "Jamaican Roots"};  // names under "Musics/"
  static inline bool playNextTrack = true;
  AudioSource* thisAudioSource = nullptr;

  void onFirstFrame() override;
  void onUpdate() override;

 private:
  // One clip per entry of `musicArray`, loaded at the first frame (null for a missing track), so
  // the frame loop never loads and a missing track is reported once.
  std::vector<AudioClipRef> clips_;
  // The shuffle draws from its own sequence, seeded from the game's seed, so that when tracks end
  // (which depends on the sound device) never changes the match's random numbers.
  Random shuffle_;
};

void registerMusicPlayer();

}  // namespace pinrova
