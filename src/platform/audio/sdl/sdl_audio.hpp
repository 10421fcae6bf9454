#pragma once
// Sound through SDL2_mixer. Clips are those of the clip list (clip_catalogue.hpp), read from the
// generated WAV files ("<assets>/<resource path>.wav") once per path. The device opens on first
// use (or openDevice()): probing the sound drivers can wait out timeouts, which the first frame
// should not. The mix is mono, as every generated clip is (a stereo file would be mixed down):
// each effect held in memory takes half the room a stereo mix would give it. Effects play on mixer
// channels, as many overlapping as asked for; clips under "Musics/" stream from disk as the one
// music track (a new one replaces the old) and loop only when asked. Without a sound device it
// logs one line and goes on silently, keeping the same bookkeeping (the clips' real lengths,
// voices that end when their length has passed). A clip that is not listed, or whose file cannot
// be read, is one log line and plays silently.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/generated_assets.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/clip_catalogue.hpp"
#include "platform/audio/master_limiter.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pinrova {

class SdlAudio : public AudioBackend {
 public:
  // The clips are those of the clip list in `assetsDir`. Opens nothing yet.
  explicit SdlAudio(std::filesystem::path assetsDir = generatedAssetsDir());
  SdlAudio(std::filesystem::path assetsDir, ClipCatalogue catalogue);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Starts SDL's audio subsystem and opens the device (44.1 kHz mono float), once; the first
  // loadClip() does it too. Never fails: without a device (or with SDL_AUDIODRIVER naming none
  // that works) it logs one line and everything plays silently.
  void openDevice();
  // True when sound really comes out (false until the device is open).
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
    bool audible() const { return chunk || music; }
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
  static void limitOutput(void* self, std::uint8_t* stream, int bytes);

  std::filesystem::path dir_;
  ClipCatalogue catalogue_;
  bool deviceTried_ = false;
  bool device_ = false;
  std::unique_ptr<MasterLimiter> limiter_;  // on the mixed output, when it is float
  int outputChannels_ = 1;
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<VoiceId> channelVoice_;  // the voice each mixer channel was last started for
  VoiceId musicVoice_ = 0;
  double clock_ = 0;
  VoiceId nextVoice_ = 1;
};

}  // namespace pinrova
