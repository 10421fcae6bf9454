/*
 * Plays clips by arithmetic alone: a voice is an entry with an end time, and it counts as playing
 * for as long as the entry exists. Time moves only in update(), so without that call no voice runs
 * out.
 */
#include <algorithm>

#include "platform/audio/audio_backend.hpp"

namespace pinrova {

std::shared_ptr<const AudioClip> HeadlessAudio::loadClip(const std::string& path) { return catalogue_.clip(path); }

VoiceId HeadlessAudio::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  const VoiceId id = nextVoice_++;
  voices_.push_back({id, clip, volume, loop, clock_ + clip->lengthSeconds});
  if (plays_.size() < kMaxPlayRecords) plays_.push_back({clip->path, volume, loop, clock_});
  return id;
}

void HeadlessAudio::stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void HeadlessAudio::setVolume(VoiceId voice, float volume) {
  for (Voice& v : voices_) {
    if (v.id == voice) v.volume = volume;
  }
}

bool HeadlessAudio::isPlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

float HeadlessAudio::volumeOf(VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return v.volume;
  }
  return 0.0f;
}

void HeadlessAudio::update(double realStepSeconds) {
  clock_ += realStepSeconds;
  // A 1.0 s clip started at clock 2.0 goes in the update that brings the clock to 3.0; a looping
  // voice stays until stop().
  std::erase_if(voices_, [&](const Voice& v) { return !v.loop && v.endsAt <= clock_; });
}

}  // namespace pinrova
