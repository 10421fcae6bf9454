/*
 * Turns a component's clip, volume and loop settings into calls on the scene's audio backend, and
 * reads and writes clip references as resource paths. The component remembers one voice, the last
 * that play() started, and stop(), isPlaying() and setVolume() act on that voice alone. The
 * backend is looked up anew on each call; without one, nothing starts and nothing counts as
 * playing.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/core/log.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

nlohmann::json FieldCodec<AudioClipRef>::toJson(const AudioClipRef& clip) {
  return clip ? nlohmann::json(clip->path) : nlohmann::json(nullptr);
}

bool FieldCodec<AudioClipRef>::fromJson(const nlohmann::json& j, AudioClipRef& out, FieldContext& c,
                                        std::string& error) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) {
    error = "expected a clip's resource path";
    return false;
  }
  AudioBackend* audio = c.scene ? c.scene->services().audio : nullptr;
  if (!audio) {
    // With no audio service the path is still kept, in a clip given a length of one second, so
    // toJson() can write it back.
    out = std::make_shared<const AudioClip>(AudioClip{j.get<std::string>(), 1.0});
    return true;
  }
  out = audio->loadClip(j.get<std::string>());
  if (!out) {
    error = "no audio clip '" + j.get<std::string>() + "'";
    return false;
  }
  return true;
}

AudioBackend* AudioSource::backend() const { return attached() ? services().audio : nullptr; }

void AudioSource::onCreated() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  AudioBackend* audio = backend();
  if (!audio || !clip) return;
  // End the old voice before its id is overwritten; a looping one could not be stopped from here
  // afterwards.
  if (voice_) audio->stop(voice_);
  voice_ = audio->play(clip, volume, loop);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
  AudioBackend* audio = backend();
  if (!audio || !oneShot) return;
  // The id is not kept, so stop() and setVolume() do not reach a one-shot. Volume 0.5 with scale
  // 0.5 plays at 0.25.
  audio->play(oneShot, volume * volumeScale, false);
}

void AudioSource::stop() {
  AudioBackend* audio = backend();
  if (audio && voice_) audio->stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioBackend* audio = backend();
  return audio && voice_ && audio->isPlaying(voice_);
}

void AudioSource::setVolume(float newVolume) {
  volume = newVolume;
  if (AudioBackend* audio = backend(); audio && voice_) audio->setVolume(voice_, volume);
}

void registerAudioComponents() {
  ClassRegistry::instance()
      .add<AudioSource>("AudioSource", false)
      .field("clip", &AudioSource::clip)
      .property<float>("volume", [](const AudioSource& s) { return s.volume; },
                       [](AudioSource& s, float v) { s.setVolume(v); })
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .property<bool>("isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, {})
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop);
}

}  // namespace pinrova
