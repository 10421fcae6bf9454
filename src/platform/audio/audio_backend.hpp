#pragma once
// Sound output as the game needs it: clips loaded by resource path, voices that play, loop, change
// volume and stop. The SDL2_mixer backend plays them; the headless backend plays nothing but keeps
// the same bookkeeping (what is playing, for how long) and a record of every play. Both take
// their clips, and the clips' lengths, from the same clip list (clip_catalogue.hpp).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/clip_catalogue.hpp"

namespace pinrova {

using VoiceId = std::uint64_t;  // 0 = none

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Loads a clip by resource path; the same clip object for the same path. A path the clip list
  // does not name logs one error and gives a silent one-second clip (never null).
  virtual std::shared_ptr<const AudioClip> loadClip(const std::string& path) = 0;
  virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Advances the backend's clock; headless voices end when their clip's length has passed.
  virtual void update(double realStepSeconds) = 0;
};

// What the headless mixer heard: one entry per play.
struct PlayRecord {
  std::string clip;
  float volume;
  bool loop;
  double atSeconds;  // the mixer's clock when it started
};

class HeadlessAudio : public AudioBackend {
 public:
  // Knows no clip until told: every clip is an unknown, silent second (one log line each).
  HeadlessAudio() = default;
  // Plays the clips of `catalogue` for their real lengths, e.g. ClipCatalogue::loadGenerated().
  explicit HeadlessAudio(ClipCatalogue catalogue) : catalogue_(std::move(catalogue)) {}

  void addClip(const std::string& path, double lengthSeconds) { catalogue_.add(path, lengthSeconds); }

  std::shared_ptr<const AudioClip> loadClip(const std::string& path) override;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void update(double realStepSeconds) override;

  // The first kMaxPlayRecords plays, for tests to check; a long headless run would otherwise
  // grow this record by every sound it ever plays.
  static constexpr std::size_t kMaxPlayRecords = 1024;
  const std::vector<PlayRecord>& plays() const { return plays_; }
  float volumeOf(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    float volume;
    bool loop;
    double endsAt;
  };
  ClipCatalogue catalogue_;
  std::vector<Voice> voices_;
  std::vector<PlayRecord> plays_;
  double clock_ = 0;
  VoiceId nextVoice_ = 1;
};

}  // namespace pinrova
