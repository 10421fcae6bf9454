/*
 * Plays clips through SDL2_mixer and keeps its own list of voices, so callers get ids with or
 * without a device. loadClip() opens the device on the first new path and caches what it loads;
 * play() accepts only clips from that cache and ties each voice to a mixer channel, the music
 * track or a silent timer. Channels are reused, so channelVoice_ and musicVoice_ record which
 * voice owns each one now, and calls on an older voice leave the newer sound alone. update()
 * advances the silent clock and drops finished voices.
 */
#include "platform/audio/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/shared_library.hpp"

namespace pinrova {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Maps 0 to 1 onto the mixer's integer range, whose top is 128: 0.5 gives 64, and 1.7 is clamped
// and gives 128.
int mixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool isMusicPath(const std::string& path) { return path.rfind("Musics/", 0) == 0; }

// SDL2_mixer, opened with the sound device rather than when the game starts (see SharedLibrary).
struct Mixer {
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_FreeMusic) freeMusic = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_HaltMusic) haltMusic = nullptr;
  decltype(&Mix_LoadMUS) loadMUS = nullptr;
  decltype(&Mix_LoadWAV) loadWAV = nullptr;
  decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
  decltype(&Mix_PlayChannel) playChannel = nullptr;
  decltype(&Mix_PlayMusic) playMusic = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
  decltype(&Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&Mix_QuerySpec) querySpec = nullptr;
  decltype(&Mix_SetPostMix) setPostMix = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
};

// Null (after a log line) when SDL2_mixer cannot be opened.
const Mixer* openMixer() {
  // The chain stops at the first symbol that does not bind, so the callback reports success only
  // when every pointer in the table is set.
  return openLibraryOnce<Mixer>("audio", {"libSDL2_mixer-2.0.so.0"}, [](SharedLibrary& l, Mixer& m) {
    return l.bind(m.allocateChannels, "Mix_AllocateChannels") &&
           l.bind(m.closeAudio, "Mix_CloseAudio") &&
           l.bind(m.freeChunk, "Mix_FreeChunk") &&
           l.bind(m.freeMusic, "Mix_FreeMusic") &&
           l.bind(m.haltChannel, "Mix_HaltChannel") &&
           l.bind(m.haltMusic, "Mix_HaltMusic") &&
           l.bind(m.loadMUS, "Mix_LoadMUS") &&
           l.bind(m.loadWAV, "Mix_LoadWAV") &&
           l.bind(m.openAudioDevice, "Mix_OpenAudioDevice") &&
           l.bind(m.playChannel, "Mix_PlayChannel") &&
           l.bind(m.playMusic, "Mix_PlayMusic") &&
           l.bind(m.playing, "Mix_Playing") &&
           l.bind(m.playingMusic, "Mix_PlayingMusic") &&
           l.bind(m.querySpec, "Mix_QuerySpec") &&
           l.bind(m.setPostMix, "Mix_SetPostMix") &&
           l.bind(m.volume, "Mix_Volume") &&
           l.bind(m.volumeMusic, "Mix_VolumeMusic");
  });
}

// Only once the device is open.
const Mixer& mix() { return *openMixer(); }

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetsDir) : SdlAudio(assetsDir, ClipCatalogue::loadGenerated(assetsDir)) {}

SdlAudio::SdlAudio(std::filesystem::path assetsDir, ClipCatalogue catalogue)
    : dir_(std::move(assetsDir)), catalogue_(std::move(catalogue)) {
  // Room for every channel's voice and the music's, so more sounds overlapping than ever before
  // does not allocate in the middle of play.
  voices_.reserve(kMaxChannels + 1);
}

void SdlAudio::openDevice() {
  if (deviceTried_) return;
  // Set before the attempt, so a failed opening is not tried again for each new clip.
  deviceTried_ = true;
  if (!openMixer()) return;  // logged; silent from here on
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info("audio: no sound device ({}); playing silently", SDL_GetError());
    return;
  }
  // Mixed in float, so a sum past full scale survives until the limiter brings it back; in mono,
  // as every clip is. No changes allowed: SDL converts to what the hardware takes, so the mix
  // (and every clip held for it) keeps this format.
  if (mix().openAudioDevice(44100, AUDIO_F32SYS, 1, 1024, nullptr, 0) != 0) {
    log::info("audio: no sound device ({}); playing silently", SDL_GetError());
    // SDL counts subsystem starts, so the successful start above has to be given back here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device_ = true;
  // Sized by the count the mixer returns, because channel numbers index this table. An entry of 0
  // means no voice has used the channel.
  channelVoice_.assign(std::size_t(mix().allocateChannels(kInitialChannels)), 0);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The limiter reads the stream as floats, so it is installed only when the open format is float.
  // The limiter and outputChannels_ are set before the hook, since the audio thread may call it
  // straight away.
  if (mix().querySpec(&rate, &format, &channels) != 0 && format == AUDIO_F32SYS) {
    limiter_ = std::make_unique<MasterLimiter>(rate);
    outputChannels_ = channels;
    mix().setPostMix(&SdlAudio::limitOutput, this);
  }
}

// Runs on SDL's audio thread, which alone touches the limiter.
void SdlAudio::limitOutput(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  // For mono, 4096 bytes / (4 bytes * 1 channel) = 1024 frames.
  const std::size_t frames = std::size_t(bytes) / (sizeof(float) * std::size_t(audio->outputChannels_));
  audio->limiter_->process(reinterpret_cast<float*>(stream), frames, audio->outputChannels_);
}

SdlAudio::~SdlAudio() {
  if (device_) {
    // The hook goes first because it uses this object's limiter from the audio thread. Playback is
    // then halted, and the clips are freed while the mixer is still open.
    mix().setPostMix(nullptr, nullptr);
    mix().haltChannel(-1);
    mix().haltMusic();
  }
  for (auto& [path, clip] : clips_) {
    // Only clips loaded with an open device hold a pointer, so mix() is not reached here when the
    // library could not be opened.
    if (clip.chunk) mix().freeChunk(clip.chunk);
    if (clip.music) mix().freeMusic(clip.music);
  }
  if (device_) {
    mix().closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

std::shared_ptr<const AudioClip> SdlAudio::loadClip(const std::string& path) {
  // This also finds clips that failed to load, so their file is not tried again and the error is
  // logged once.
  if (auto it = clips_.find(path); it != clips_.end()) return it->second.info;
  openDevice();
  Clip clip;
  clip.info = catalogue_.clip(path);  // an unlisted path has been logged there
  clip.isMusic = isMusicPath(path);
  if (device_ && catalogue_.contains(path)) {
    const std::filesystem::path file = dir_ / (path + ".wav");
    if (clip.isMusic) {
      clip.music = mix().loadMUS(file.c_str());
    } else {
      clip.chunk = mix().loadWAV(file.c_str());
    }
    if (!clip.audible()) log::error("audio: cannot read '{}' ({}); it plays silently", file.string(), SDL_GetError());
  }
  return clips_.emplace(path, std::move(clip)).first->second.info;
}

// Starts a chunk on the first free channel (-1), repeating forever when the loop count is -1. When
// all are busy the channel count doubles, 16, 32, 64, 128, 256, and at the limit the result is
// negative, which play() reports.
int SdlAudio::startChunk(Mix_Chunk* chunk, bool loop) {
  int channel = mix().playChannel(-1, chunk, loop ? -1 : 0);
  // Every channel busy: make more, so one-shots keep overlapping.
  while (channel < 0 && int(channelVoice_.size()) < kMaxChannels) {
    // The table grows together with the mixer's channels, since play() and stop() index it by
    // channel number.
    channelVoice_.resize(std::size_t(mix().allocateChannels(int(channelVoice_.size()) * 2)), 0);
    channel = mix().playChannel(-1, chunk, loop ? -1 : 0);
  }
  return channel;
}

VoiceId SdlAudio::play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  const auto it = clips_.find(clip->path);
  // A matching path is not enough: the clip must be the very object loadClip() returned, so one
  // built elsewhere with the same path is refused.
  if (it == clips_.end() || it->second.info != clip) {
    log::error("audio: clip '{}' was not loaded by this mixer", clip->path);
    return 0;
  }
  const Clip& data = it->second;
  const VoiceId id = nextVoice_++;
  if (!data.audible()) {
    // A silent voice is timed by the clock: a 2 s clip played at clock 10 ends at 12.
    voices_.push_back({id, kSilent, loop, clock_ + clip->lengthSeconds});
    return id;
  }
  if (data.isMusic) {
    // Stopping the old track clears musicVoice_ and removes its entry, so no stale owner is left
    // if the new track fails to start.
    if (musicVoice_) stop(musicVoice_);
    mix().volumeMusic(mixerVolume(volume));
    if (mix().playMusic(data.music, loop ? -1 : 0) != 0) {
      log::error("audio: cannot play '{}': {}", clip->path, SDL_GetError());
      return 0;
    }
    musicVoice_ = id;
    voices_.push_back({id, kMusicChannel, loop, 0});
    return id;
  }
  const int channel = startChunk(data.chunk, loop);
  if (channel < 0) {
    log::error("audio: no free channel for '{}'", clip->path);
    return 0;
  }
  mix().volume(channel, mixerVolume(volume));
  // Takes the channel over from its previous voice, which from now on does not count as sounding
  // and is removed by the next update().
  channelVoice_[std::size_t(channel)] = id;
  voices_.push_back({id, channel, loop, 0});
  return id;
}

const SdlAudio::Voice* SdlAudio::find(VoiceId voice) const {
  for (const Voice& v : voices_) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

void SdlAudio::stop(VoiceId voice) {
  const Voice* v = find(voice);
  if (!v) return;
  // Ownership is checked before halting. If voice 5 finished on channel 3 and voice 9 now plays
  // there, stop(5) removes only its own entry and voice 9 goes on.
  if (v->channel == kMusicChannel && musicVoice_ == voice) {
    mix().haltMusic();
    musicVoice_ = 0;
  } else if (v->channel >= 0 && channelVoice_[std::size_t(v->channel)] == voice) {
    mix().haltChannel(v->channel);
  }
  std::erase_if(voices_, [&](const Voice& each) { return each.id == voice; });
}

void SdlAudio::setVolume(VoiceId voice, float volume) {
  const Voice* v = find(voice);
  if (!v) return;
  if (v->channel == kMusicChannel && musicVoice_ == voice) {
    mix().volumeMusic(mixerVolume(volume));
  } else if (v->channel >= 0 && channelVoice_[std::size_t(v->channel)] == voice) {
    mix().volume(v->channel, mixerVolume(volume));
  }
}

bool SdlAudio::sounding(const Voice& v) const {
  switch (v.channel) {
    case kSilent: return v.loop || clock_ < v.endsAt;
    case kMusicChannel: return musicVoice_ == v.id && mix().playingMusic() != 0;
    default: return channelVoice_[std::size_t(v.channel)] == v.id && mix().playing(v.channel) != 0;
  }
}

bool SdlAudio::isPlaying(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && sounding(*v);
}

void SdlAudio::update(double realStepSeconds) {
  clock_ += realStepSeconds;
  std::erase_if(voices_, [&](const Voice& v) { return !sounding(v); });
  // A track that ended by itself has just lost its entry, so its id is cleared too.
  if (musicVoice_ && !find(musicVoice_)) musicVoice_ = 0;
}

}  // namespace pinrova
