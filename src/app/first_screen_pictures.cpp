/*
 * Loads the pictures named by the active objects of a scene file, in the order the scene lists
 * them, until a pixel budget is used up. A recursive walk first gathers sprite names, then a
 * second pass drops repeats and loads the files. A scene that can't be read gives an empty list,
 * and a missing or unloadable picture is skipped.
 */
#include "app/first_screen_pictures.hpp"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/assets/generated_assets.hpp"
#include "platform/scene/scene_loader.hpp"

namespace pinrova {

namespace {

void collectActiveSprites(const nlohmann::json& object, std::vector<std::string>& names) {
  if (!object.is_object()) return;
  // An inactive object hides its whole subtree, so its children are not visited either. A missing
  // or non-boolean "active" counts as active.
  if (const auto active = object.find("active"); active != object.end() && active->is_boolean() && !active->get<bool>()) return;
  if (const auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const nlohmann::json& component : *components) {
      if (!component.is_object()) continue;
      const auto sprite = component.find("sprite");
      if (sprite != component.end() && sprite->is_string() && !sprite->get_ref<const std::string&>().empty()) {
        names.push_back(sprite->get<std::string>());
      }
    }
  }
  if (const auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) collectActiveSprites(child, names);
  }
}

}  // namespace

std::vector<NamedPicture> readFirstScreenPictures(const std::filesystem::path& sceneFile, std::size_t pixelBudget) {
  nlohmann::json document;
  SceneLoadError error;
  if (!readSceneDocument(sceneFile, document, error) || !document.is_object()) return {};
  std::vector<std::string> names;
  if (const auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
    for (const nlohmann::json& object : *objects) collectActiveSprites(object, names);
  }

  std::vector<NamedPicture> pictures;
  std::set<std::string> seen;
  std::size_t pixels = 0;
  for (const std::string& name : names) {
    // Checked before loading, so the last picture may overshoot: with a budget of 1000 and 900
    // pixels used, a 500-pixel picture still loads.
    if (pixels >= pixelBudget) break;
    if (!seen.insert(name).second) continue;
    const std::filesystem::path file = generatedAssetFile(name, ".png");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    std::optional<RgbaImage> image = loadImageFile(file);
    if (!image) continue;
    pixels += static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height);
    pictures.emplace_back(name, std::move(*image));
  }
  return pictures;
}

}  // namespace pinrova
