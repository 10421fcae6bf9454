/*
 * Applies a numbered theme to the scene and remembers the choice. Start-up and a selection share
 * one path: `themeno` is set, applyTheme() copies that theme's entries into the materials, camera,
 * light and render settings, and Activebtn() marks its image. The number of images in `activeimg`,
 * not the length of the look lists, decides which theme numbers are accepted.
 */
#include "shop/store/theme_manager.hpp"

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/ui/image.hpp"

namespace pinrova {

namespace {

constexpr const char* kThemeKey = "SelectedTheme";
constexpr int kFirstTheme = 1;  // a new install's

// Entry `theme` - 1 of `values`, when the list has one.
template <class T>
const T* themeValue(const std::vector<T>& values, int theme) {
  // With three entries, theme 3 gives entry 2, while themes 0 and 4 give null, which makes
  // applyTheme() skip that part. The pointer leads into the list itself, so it must not be kept
  // once the list changes.
  return theme >= 1 && theme <= static_cast<int>(values.size()) ? &values[static_cast<std::size_t>(theme - 1)] : nullptr;
}

}  // namespace

void ThemeManager::onCreated() {
  const int stored = services().prefs->getInt(kThemeKey, kFirstTheme);
  // 0 passes here, unlike in SelectThemebtn(): it finds no entry in the look lists and marks no
  // image, so the scene keeps its own look.
  if (stored < 0 || stored > static_cast<int>(activeimg.size())) {
    log::error("ThemeManager: stored theme {} is not one of the {} themes; the alley keeps its own look", stored,
               activeimg.size());
    return;
  }
  themeno = stored;
  applyTheme();
  Activebtn();
}

// Only asks for the advert, passing `no` on as the reward number; the current theme and the stored
// one stay as they are.
void ThemeManager::WatchThemebtn(int no) {
  log::info("{}", no);
  mainScript::requestRewardedAd(*this, no);
}

void ThemeManager::SelectThemebtn(int select) {
  // Checked before anything is written, so a bad number leaves the current and the stored theme
  // untouched.
  if (select < 1 || select > static_cast<int>(activeimg.size())) {
    log::error("ThemeManager: no theme {}", select);
    return;
  }
  themeno = select;
  services().prefs->setInt(kThemeKey, themeno);
  applyTheme();
  Activebtn();
}

void ThemeManager::Activebtn() {
  // All images are rewritten, not just the new one, so that the mark also leaves the theme chosen
  // before. Image 0 belongs to theme 1.
  for (std::size_t i = 0; i < activeimg.size(); ++i) {
    if (activeimg[i]) activeimg[i]->sprite = static_cast<int>(i) + 1 == themeno ? sp : defalutsp;
  }
}

void ThemeManager::applyTheme() {
  // Each part changes only when the theme has a value for it and its scene reference is set. A
  // part without a value keeps what it wears now, which after a switch is the previous theme's
  // look and not the scene's own.
  if (const glm::vec4* tint = themeValue(laneTints, themeno); tint && lane) lane->material().color = *tint;
  if (const glm::vec4* tint = themeValue(roomTints, themeno); tint && room) room->material().color = *tint;
  // The background's alpha means something to the lane's mirror: only the colour changes.
  if (const glm::vec3* sky = themeValue(skyColors, themeno); sky && camera) {
    camera->backgroundColor = glm::vec4(*sky, camera->backgroundColor.a);
  }
  if (const glm::vec3* colour = themeValue(lightColors, themeno); colour && keyLight) keyLight->color = *colour;
  if (const float* strength = themeValue(lightIntensities, themeno); strength && keyLight) keyLight->intensity = *strength;
  if (const glm::vec3* ambient = themeValue(ambientColors, themeno); ambient && renderSettings) {
    renderSettings->ambientSkyColor = *ambient;
  }
  if (lane) lane->material().touch();
  if (room) room->material().touch();
}

void registerThemeManager() {
  ClassRegistry::instance()
      .add<ThemeManager>("ThemeManager")
      .field("activeimg", &ThemeManager::activeimg)
      .field("sp", &ThemeManager::sp)
      .field("defalutsp", &ThemeManager::defalutsp)
      .field("themeno", &ThemeManager::themeno)
      .field("lane", &ThemeManager::lane)
      .field("room", &ThemeManager::room)
      .field("keyLight", &ThemeManager::keyLight)
      .field("camera", &ThemeManager::camera)
      .field("renderSettings", &ThemeManager::renderSettings)
      .field("laneTints", &ThemeManager::laneTints)
      .field("roomTints", &ThemeManager::roomTints)
      .field("skyColors", &ThemeManager::skyColors)
      .field("lightColors", &ThemeManager::lightColors)
      .field("ambientColors", &ThemeManager::ambientColors)
      .field("lightIntensities", &ThemeManager::lightIntensities)
      .method("WatchThemebtn", &ThemeManager::WatchThemebtn)
      .method("SelectThemebtn", &ThemeManager::SelectThemebtn)
      .method("Activebtn", &ThemeManager::Activebtn);
}

}  // namespace pinrova
