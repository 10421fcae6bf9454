#pragma once
// Sound through SDL2_mixer. Clips are the generated WAV files ("<assets>/<resource path>.wav"),
// loaded once per path; effects play on mixer channels, as many overlapping as asked for; clips
// under "Musics/" stream from disk as the one music track (a new one replaces the old) and loop
// only when asked. Without a sound device it logs one line and goes on silently, keeping the same
// bookkeeping (clip lengths from the files, voices that end when their length has passed).

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/generated_assets.hpp"
#include "platform/audio/audio_backend.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pinrova {

class SdlAudio : public AudioBackend {
 public:
  // Starts SDL's audio subsystem and opens the device (44.1 kHz stereo). Never fails: without a
  // device (or with SDL_AUDIODRIVER naming none that works) everything plays silently.
  explicit SdlAudio(std::filesystem::path assetsDir = generatedAssetsDir());
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // True when sound really comes out.
  bool hasDevice() const { return device_; }

  std::shared_ptr<const AudioClip> loadClip(const std::string& path) override;
  VoiceId play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  void update(double realStepSeconds) override;

 private:
  struct Clip {
    std::shared_ptr<const AudioClip> info;
    Mix_Chunk* chunk = nullptr;  // effects
    Mix_Music* music = nullptr;  // "Musics/..."
    bool isMusic = false;
  };
  static constexpr int kMusicChannel = -1;
  static constexpr int kSilent = -2;
  struct Voice {
    VoiceId id;
    int channel;     // mixer channel, kMusicChannel or kSilent
    bool loop;
    double endsAt;   // on the silent clock
  };

  const Voice* find(VoiceId voice) const;
  bool sounding(const Voice& v) const;
  int startChunk(Mix_Chunk* chunk, bool loop);

  std::filesystem::path dir_;
  bool device_ = false;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<VoiceId> channelVoice_;  // the voice each mixer channel was last started for
  VoiceId musicVoice_ = 0;
  double clock_ = 0;
  VoiceId nextVoice_ = 1;
};

}  // namespace pinrova
