#include "platform/assets/generated_assets.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/assets/wav_file.hpp"
#include "platform/core/log.hpp"

namespace pinrova {

std::filesystem::path generatedAssetsDir() {
  const char* fromEnvironment = std::getenv("PINROVA_GENERATED_ASSETS");
  if (fromEnvironment && *fromEnvironment) return std::filesystem::path(fromEnvironment);
  return std::filesystem::path(PINROVA_GENERATED_ASSETS_DIR);
}

std::filesystem::path generatedAssetFile(std::string_view resourcePath, std::string_view extension) {
  std::string name(resourcePath);
  name += extension;
  return generatedAssetsDir() / name;
}

std::vector<GeneratedClip> listGeneratedClips(const std::filesystem::path& dir) {
  std::vector<GeneratedClip> clips;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    log::error("assets: no generated-assets folder at '{}'", dir.string());
    return clips;
  }
  for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".wav") continue;
    const auto info = readWavInfo(it->path());
    if (!info) continue;
    std::filesystem::path relative = it->path().lexically_relative(dir);
    relative.replace_extension();
    clips.push_back({relative.generic_string(), info->lengthSeconds()});
  }
  if (ec) log::error("assets: listing '{}' stopped: {}", dir.string(), ec.message());
  std::sort(clips.begin(), clips.end(), [](const GeneratedClip& a, const GeneratedClip& b) { return a.path < b.path; });
  return clips;
}

}  // namespace pinrova
