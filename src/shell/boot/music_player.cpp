/*
 * Keeps music going by polling: the first frame loads the clips and seeds the shuffle, and each
 * update starts a random clip if the source is idle and music is wanted.
 */
#include "shell/boot/music_player.hpp"

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

void musicPlayer::onFirstFrame() {
  thisAudioSource = gameObject().getComponent<AudioSource>();
  if (!thisAudioSource) log::error("musicPlayer on '{}': no AudioSource; no music plays", gameObject().path());
  // The XOR gives the shuffle a different seed from the game's own.
  if (services().random) shuffle_.reseed(services().random->seed() ^ 0x6d75736963ull);  // "music"
  AudioBackend* audio = services().audio;
  clips_.clear();
  for (const std::string& track : musicArray) clips_.push_back(audio ? audio->loadClip("Musics/" + track) : nullptr);
}

void musicPlayer::onUpdate() {
  // Clearing `playNextTrack` or the volume here only prevents the next start; a track already
  // playing is not stopped by this check.
  if (!(mainScript::musicVol > 0.0f) || !playNextTrack || !thisAudioSource || thisAudioSource->isPlaying()) return;
  if (clips_.empty()) return;
  const int pick = shuffle_.range(0, static_cast<int>(clips_.size()));
  // A missing track plays nothing; the next frame draws again.
  thisAudioSource->clip = clips_[static_cast<std::size_t>(pick)];
  thisAudioSource->loop = false;
  thisAudioSource->play();
}

void registerMusicPlayer() {
  ClassRegistry::instance()
      .add<musicPlayer>("musicPlayer")
      .field("musicArray", &musicPlayer::musicArray)
      .staticField("playNextTrack", &musicPlayer::playNextTrack)
      .field("thisAudioSource", &musicPlayer::thisAudioSource);
}

}  // namespace pinrova
