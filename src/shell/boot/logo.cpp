/*
 * Runs the boot sequence as a chain of timed steps beside a per-frame animation. onFirstFrame
 * reads the preference, finds the scene objects and schedules startLoading, which begins the
 * background load and a repeating check. That check, loadLevelInvoke, waits for the smoothed bar
 * value that onUpdate advances, then starts the fade-out and schedules activateLoadedScene. The
 * steps are scheduled by name, so those strings must match the names given in registerLogo.
 */
#include "shell/boot/logo.hpp"

#include "platform/core/log.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"

namespace pinrova {

namespace {

constexpr float kLoadingSmoothSeconds = 0.6f;
// A held-back load reports 0.9; this stretch makes 0.9 fill the bar.
constexpr float kProgressStretch = 1.11f;
// Just under the 0.999 that a held-back load gives (0.9 × 1.11), because smoothing only creeps
// towards its target. The test passes once the smoothed value reaches about 0.8991; a threshold of
// 1 would not be met.
constexpr double kBarFullAt = 0.998;
constexpr float kSpinnerDegreesPerSecond = -350.0f;
constexpr float kLogoFullyShown = 0.97f;
constexpr float kLogoGrowthPerSecond = 0.02f;

GameObject* findLogged(Scene& scene, std::string_view path) {
  GameObject* object = scene.find(path);
  if (!object) log::error("logo: the boot scene has no '{}'", path);
  return object;
}

}  // namespace

void logo::onFirstFrame() {
  // A missing preference reads as 0, so a first run goes to the notice scene.
  isdetailshow = services().prefs->getInt("Detail", 0) == 1;
  log::info("Detail{}", isdetailshow ? "True" : "False");

  services().time->setTimeScale(1.0);
  services().time->setTargetFrameRate(60);

  Scene& s = scene();
  if (GameObject* spinner = findLogged(s, "Canvas/Parent/LoadingGroup/LoadingRound")) loadingRoundObjTransform = &spinner->transform();
  if (GameObject* fill = findLogged(s, "Canvas/Parent/LoadingGroup/LoadingBack/LoadingProgress")) {
    loadingProgressImageComponenet = fill->getComponent<Image>();
    if (!loadingProgressImageComponenet) log::error("logo: the loading bar has no Image");
  }
  if (GameObject* picture = findLogged(s, "Canvas/Parent/Logo")) logoTransform = &picture->transform();
  if (GameObject* cover = findLogged(s, "Canvas/Parent/BlackFade")) {
    blackFade = cover->getComponent<CanvasGroup>();
    if (!blackFade) log::error("logo: the black cover has no CanvasGroup");
  }
  loadingGroup = findLogged(s, "Canvas/Parent/LoadingGroup");

  invoke("startLoading", logoSeconds);
}

void logo::onUpdate() {
  const float dt = static_cast<float>(services().time->deltaTime());
  if (logoTransform) {
    const glm::vec3 scale = logoTransform->localScale();
    // The size runs from 0.75 at value 0 to 1 at value 1, so 0.5 gives 0.875. Beyond 0.97 the
    // extra growth is added, 0.1 after five seconds.
    float size = 0.75f + 0.25f * logoAnimValue;
    if (logoAnimValue > kLogoFullyShown) {
      logoScaleExtraVal += dt * kLogoGrowthPerSecond;
      size += logoScaleExtraVal;
    }
    // The slow growth sets the scale even after it has stopped following the value.
    if (logoAnimScale || logoAnimValue > kLogoFullyShown) logoTransform->setLocalScale({size, size, scale.z});
  }
  if (blackFade) blackFade->setAlpha(1.0f - logoAnimValue);
  // Advanced after it is used, so the first frame still draws value 0: a fully opaque cover.
  logoAnimValue = smoothDamp(logoAnimValue, logoAnimTarget, logoAnimVel, logoAnimTime, dt);

  if (loadingRoundObjTransform) {
    glm::vec3 angles = loadingRoundObjTransform->localEulerAngles();
    angles.z += kSpinnerDegreesPerSecond * dt;
    loadingRoundObjTransform->setLocalEulerAngles(angles);
  }
  if (loading && asyncLoading) {
    loadingSmoothValue = smoothDamp(loadingSmoothValue, asyncLoading->progress, loadingSmoothVel, kLoadingSmoothSeconds, dt);
    if (loadingProgressImageComponenet) loadingProgressImageComponenet->setFillAmount(loadingSmoothValue * kProgressStretch);
  }
}

void logo::startLoading() {
  loading = true;
  loadLevelActivate();
}

void logo::loadLevelActivate() {
  asyncLoading = services().scenes->loadSceneAsync(isdetailshow ? "1" : "Detail");
  if (!asyncLoading) return;  // refused (another load runs) and logged
  // Holds the loaded scene back; otherwise it could take over before the bar is full and the logo
  // has faded.
  asyncLoading->allowSceneActivation = false;
  invokeRepeating("loadLevelInvoke", 0.1, 0.05);
}

void logo::loadLevelInvoke() {
  if (static_cast<double>(loadingSmoothValue) * static_cast<double>(kProgressStretch) < kBarFullAt) return;
  // Stops the logo from shrinking back towards 0.75 while the value falls to 0 in the fade-out.
  logoAnimScale = false;
  loading = false;
  logoAnimTarget = 0.0f;
  logoAnimTime = 0.2f;
  if (loadingGroup) loadingGroup->setActive(false);
  // The check repeats until cancelled; left running, it would pass again and schedule further
  // activations.
  cancelInvoke("loadLevelInvoke");
  // The 0.7 s leave the fade, now smoothed over 0.2 s, time to turn the screen black before the
  // scenes change.
  invoke("activateLoadedScene", 0.7);
}

void logo::activateLoadedScene() {
  if (asyncLoading) asyncLoading->allowSceneActivation = true;
}

void registerLogo() {
  ClassRegistry::instance()
      .add<logo>("logo")
      .staticField("isdetailshow", &logo::isdetailshow)
      .field("loading", &logo::loading)
      .field("loadingSmoothValue", &logo::loadingSmoothValue)
      .field("loadingSmoothVel", &logo::loadingSmoothVel)
      .field("logoAnimValue", &logo::logoAnimValue)
      .field("logoAnimVel", &logo::logoAnimVel)
      .field("logoAnimTarget", &logo::logoAnimTarget)
      .field("logoAnimTime", &logo::logoAnimTime)
      .field("logoAnimScale", &logo::logoAnimScale)
      .field("logoScaleExtraVal", &logo::logoScaleExtraVal)
      .method("startLoading", &logo::startLoading)
      .method("loadLevelActivate", &logo::loadLevelActivate)
      .method("loadLevelInvoke", &logo::loadLevelInvoke)
      .method("activateLoadedScene", &logo::activateLoadedScene);
}

}  // namespace pinrova
