#pragma once
// A sound emitter on an object: one clip of its own (play, stop, loop, volume) plus one-shot
// plays of any clip that overlap freely.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/component.hpp"

namespace pinrova {

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Clips are written in scene files by resource path ("Sounds/strike1").
template <>
struct FieldCodec<AudioClipRef> {
  static nlohmann::json toJson(const AudioClipRef& clip);
  static bool fromJson(const nlohmann::json& j, AudioClipRef& out, FieldContext& c, std::string& error);
};

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;
  // Changes the volume of what is playing now, as well as of later plays.
  void setVolume(float newVolume);

  void onCreated() override;
  void onHidden() override { stop(); }
  void onDestroyed() override { stop(); }

 private:
  AudioBackend* backend() const;
  VoiceId voice_ = 0;
};

void registerAudioComponents();

}  // namespace pinrova
