#pragma once
// The alley themes: each theme gives the lane a tint, the key light a colour and strength, and the
// room and the sky behind the pins their colours. The chosen theme (1-based `themeno`, 0 = the
// scene's own look) is stored under "SelectedTheme" and applied again when the game scene starts;
// its image on the theme screen is marked with `sp`, the others with `defalutsp`. A new install
// wears the first theme, so one theme is always marked.
//
// Theme t uses entry t - 1 of every look list; a list shorter than that leaves its part as it is.

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Camera;
class Image;
class Light;
class MeshRenderer;
class RenderSettings;

class ThemeManager : public Behaviour {
 public:
  std::vector<Image*> activeimg;  // one image per theme
  std::string sp, defalutsp;      // sprites of the active theme's image and of the others
  int themeno = 0;

  // What a theme changes (scene references) and each theme's values.
  MeshRenderer* lane = nullptr;
  MeshRenderer* room = nullptr;
  Light* keyLight = nullptr;
  Camera* camera = nullptr;
  RenderSettings* renderSettings = nullptr;
  std::vector<glm::vec4> laneTints, roomTints;
  std::vector<glm::vec3> skyColors, lightColors, ambientColors;  // the sky keeps the camera's own alpha
  std::vector<float> lightIntensities;

  void onCreated() override;

  void WatchThemebtn(int no);
  void SelectThemebtn(int select);
  void Activebtn();

 private:
  void applyTheme();
};

void registerThemeManager();

}  // namespace pinrova
