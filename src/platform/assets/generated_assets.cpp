/*
 * Finds generated asset files by resource path, and writes and reads the JSON list of sound clips.
 * Parsing is all or nothing: one bad entry rejects the whole list, and listGeneratedClips turns
 * that into a log line and an empty result. Callers of it therefore can't tell a broken list from
 * one without clips, except by the log.
 */
#include "platform/assets/generated_assets.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"

namespace pinrova {

std::filesystem::path generatedAssetsDir() {
  const char* fromEnvironment = std::getenv("PINROVA_GENERATED_ASSETS");
  // A variable that is set but empty counts as not set.
  if (fromEnvironment && *fromEnvironment) return std::filesystem::path(fromEnvironment);
  return std::filesystem::path(PINROVA_GENERATED_ASSETS_DIR);
}

std::filesystem::path generatedAssetFile(std::string_view resourcePath, std::string_view extension) {
  std::string name(resourcePath);
  // Appended as text, not through replace_extension, so a dot within the resource name survives.
  name += extension;
  return generatedAssetsDir() / name;
}

std::string clipListJson(const std::vector<GeneratedClip>& clips) {
  nlohmann::json list = nlohmann::json::array();
  for (const GeneratedClip& clip : clips) list.push_back({{"name", clip.path}, {"lengthSeconds", clip.lengthSeconds}});
  // One clip a line, so a change to the set reads well in a diff.
  std::string text = "{\"clips\": [\n";
  // Each entry but the last gets a comma, as JSON allows no trailing one; an empty list still
  // gives valid JSON.
  for (std::size_t i = 0; i < list.size(); ++i) text += "  " + list[i].dump() + (i + 1 < list.size() ? ",\n" : "\n");
  return text + "]}\n";
}

std::optional<std::vector<GeneratedClip>> parseClipList(std::string_view text, std::string& error) {
  // The false argument turns exceptions off; broken text gives a discarded value, which is tested
  // next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
    error = "expected {\"clips\": [...]}";
    return std::nullopt;
  }
  std::vector<GeneratedClip> clips;
  for (const nlohmann::json& entry : doc["clips"]) {
    // The order matters: each key is looked up only once it is known to exist and converted only
    // once its type is known, because get throws on a wrong type.
    const bool good = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                      !entry["name"].get<std::string>().empty() && entry.contains("lengthSeconds") &&
                      entry["lengthSeconds"].is_number() && std::isfinite(entry["lengthSeconds"].get<double>()) &&
                      entry["lengthSeconds"].get<double>() >= 0;
    if (!good) {
      // One clip is added per good entry, so the size is the zero-based position of the bad one: a
      // faulty third entry is reported as clip 2.
      error = fmt::format("clip {}: needs a name and a length of zero seconds or more", clips.size());
      return std::nullopt;
    }
    clips.push_back({entry["name"].get<std::string>(), entry["lengthSeconds"].get<double>()});
  }
  return clips;
}

std::vector<GeneratedClip> listGeneratedClips(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kClipListFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("assets: no clip list at '{}'", file.string());
    return {};
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string error;
  auto clips = parseClipList(text, error);
  if (!clips) {
    log::error("assets: '{}' ignored: {}", file.string(), error);
    return {};
  }
  // The move is spelled out because the vector inside the optional would otherwise be copied.
  return std::move(*clips);
}

}  // namespace pinrova
