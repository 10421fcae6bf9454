#pragma once
// The clips the game can play, by resource path, with their lengths: the list the asset
// generator writes (clips.json). Both mixers look every clip up here, so a name means the same
// clip, with the same length, in a window and headless.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/generated_assets.hpp"

namespace pinrova {

struct AudioClip {
  std::string path;       // resource path, e.g. "Sounds/strike1"
  double lengthSeconds;   // the clip's duration
};

class ClipCatalogue {
 public:
  ClipCatalogue() = default;
  explicit ClipCatalogue(const std::vector<GeneratedClip>& clips);
  // The generator's list in `dir` (a missing list is one log line and an empty catalogue).
  static ClipCatalogue loadGenerated(const std::filesystem::path& dir = generatedAssetsDir());

  void add(const std::string& path, double lengthSeconds);
  bool contains(const std::string& path) const { return clips_.contains(path); }
  std::size_t size() const { return clips_.size(); }

  // The clip at `path`; the same object on every call. A path the list does not name logs one
  // error, the first time it is asked for, and gives a silent clip of one second, so a scene
  // that names it still loads and simply plays nothing.
  std::shared_ptr<const AudioClip> clip(const std::string& path);

  static constexpr double kUnknownClipSeconds = 1.0;

 private:
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> unknown_;
};

}  // namespace pinrova
