/*
 * Keeps one shared clip object per resource path in two maps, one for listed clips and one for
 * silent clips made on demand, and lookups try the listed ones first.
 */
#include "platform/audio/clip_catalogue.hpp"

#include "platform/core/log.hpp"

namespace pinrova {

ClipCatalogue::ClipCatalogue(const std::vector<GeneratedClip>& clips) {
  for (const GeneratedClip& clip : clips) add(clip.path, clip.lengthSeconds);
}

ClipCatalogue ClipCatalogue::loadGenerated(const std::filesystem::path& dir) {
  return ClipCatalogue(listGeneratedClips(dir));
}

void ClipCatalogue::add(const std::string& path, double lengthSeconds) {
  clips_[path] = std::make_shared<const AudioClip>(AudioClip{path, lengthSeconds});
  // A path lives in one map at a time. Pointers handed out before this call stay valid but keep
  // their old length.
  unknown_.erase(path);
}

std::shared_ptr<const AudioClip> ClipCatalogue::clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  if (auto it = unknown_.find(path); it != unknown_.end()) return it->second;
  log::error("audio: no clip '{}' in the clip list; it plays silently", log::printable(path));
  return unknown_.emplace(path, std::make_shared<const AudioClip>(AudioClip{path, kUnknownClipSeconds})).first->second;
}

}  // namespace pinrova
