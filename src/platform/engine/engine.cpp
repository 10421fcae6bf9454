/*
 * Builds the services the game runs on and advances them one frame at a time. The constructor
 * fills in absent backends and publishes borrowed pointers through services_; start loads a scene,
 * and tick then runs input, fixed steps, UI, script updates, scheduled calls and cleanup in a
 * fixed order. The script passes share frameList_ as scratch space, so no callback may start
 * another pass from inside one.
 */
#include "platform/engine/engine.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/scene_components.hpp"
#include "platform/ui/ui_components.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova {

void registerEngineComponents() {
  registerSceneComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  registerUiComponents();
  registerRenderComponents();
}

namespace {
std::unique_ptr<PreferenceStore> openPreferences(const std::filesystem::path& dataFolder) {
  // An empty folder is caught here because joining it to the file name would give a relative path,
  // and so a file in the working directory.
  if (dataFolder.empty()) return PreferenceStore::open({});
  return PreferenceStore::open(dataFolder / "preferences.sqlite");
}
}  // namespace

// A seed of 0 asks for a fresh one. scenes_ is given the address of services_ while its pointers
// are still unset; the body fills them before start can load a scene.
Engine::Engine(EngineConfig config, EngineBackends backends)
    : config_(std::move(config)),
      backends_(std::move(backends)),
      random_(config_.seed != 0 ? config_.seed : Random::freshSeed()),
      prefs_(openPreferences(config_.dataFolder)),
      scenes_(config_.assetsFolder / "scenes", &services_) {
  if (!config_.dataFolder.empty()) log::setLogFile(config_.dataFolder / "pinrova.log");
  settings_.loadFiles(config_.assetsFolder / "settings.json",
                      config_.dataFolder.empty() ? std::filesystem::path() : config_.dataFolder / "settings.json");
  // Only backends the caller left null are replaced. Audio, app and text fall back to headless
  // versions, but http falls back to the curl client.
  if (!backends_.audio) backends_.audio = std::make_unique<HeadlessAudio>();
  if (!backends_.http) backends_.http = std::make_unique<CurlHttpClient>();
  // Reads a setting, so the settings files must be loaded before this.
  if (!backends_.app) backends_.app = std::make_unique<HeadlessAppServices>(settings_.getString("regionCode"));
  if (!backends_.text) backends_.text = std::make_unique<HeadlessTextMeasurer>();

  services_.time = &time_;
  services_.scheduler = &scheduler_;
  services_.physics = &physics_;
  services_.input = &input_;
  services_.audio = backends_.audio.get();
  services_.prefs = prefs_.get();
  services_.http = backends_.http.get();
  services_.app = backends_.app.get();
  services_.random = &random_;
  services_.settings = &settings_;
  services_.scenes = &scenes_;
  services_.text = backends_.text.get();
  services_.ui = &ui_;

  scenes_.setOnActivated([this](Scene&) { time_.markSceneLoaded(); });
  // Passing this number back as the configured seed repeats the random sequence of a run that
  // chose its own.
  log::info("seed {}", random_.seed());
}

Engine::~Engine() {
  if (prefs_) prefs_->flush();
}

bool Engine::start(std::string_view sceneName) { return scenes_.loadNow(sceneName); }

// An error left by the scenes ends the run just as a quit request does.
bool Engine::shouldStop() const { return backends_.app->quitRequested() || !scenes_.lastError().empty(); }

glm::ivec2 Engine::screenSize() const {
  const ScreenSize size = backends_.app->screenSize();
  return {size.width, size.height};
}

void Engine::forEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
  // The walk uses a copy because a callback may add or remove scripts, which would disturb
  // iteration over the scene's own list. That list may hold null entries.
  frameList_.clear();
  if (Scene* active = scenes_.activeScene()) {
    for (Behaviour* b : active->behaviours()) {
      if (b) frameList_.push_back(b);
    }
  }
  for (Behaviour* b : scenes_.persistentScene().behaviours()) {
    if (b) frameList_.push_back(b);
  }
  // Scripts added during the walk wait for the next pass; destroyed ones stay valid until the frame ends.
  const std::size_t count = frameList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = frameList_[i];
    // Checked right before the call, since an earlier callback in this pass may have destroyed or
    // disabled the script.
    if (b->gameObject().isDestroyed() || !b->isActiveAndEnabled()) continue;
    fn(*b);
  }
}

void Engine::runFirstFrames() {
  // Runs several times a frame and almost never finds a script waiting: the flag is looked at
  // before the costlier liveness check, and only waiting scripts are copied.
  frameList_.clear();
  const auto collectWaiting = [this](const Scene& scene) {
    for (Behaviour* b : scene.behaviours()) {
      if (b && !b->firstFrameDone_) frameList_.push_back(b);
    }
  };
  if (Scene* active = scenes_.activeScene()) collectWaiting(*active);
  collectWaiting(scenes_.persistentScene());
  // Scripts made by these first frames wait for the next pass.
  const std::size_t count = frameList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = frameList_[i];
    // A script that is inactive now keeps its flag unset and gets its first frame in a later pass,
    // once it is active.
    if (b->firstFrameDone_ || b->gameObject().isDestroyed() || !b->isActiveAndEnabled()) continue;
    // Set before the call, so the script is not offered a first frame again even if the callback
    // throws.
    b->firstFrameDone_ = true;
    b->onFirstFrame();
  }
}

bool Engine::callDeferred(InstanceId instance, const std::string& method) {
  // The target is looked up by id because it may have gone since the call was scheduled; false
  // reports that nothing was called.
  Component* component = scenes_.findComponent(instance);
  if (!component || component->gameObject().isDestroyed()) return false;
  ClassRegistry::instance().callMethod(*component, method, std::monostate{});
  return true;
}

void Engine::tick(double realStepSeconds) {
  input_.beginFrame();
  backends_.http->poll();

  // May give no step or several, so onFixedUpdate is not tied to one call a frame.
  const int fixedSteps = time_.beginFrame(realStepSeconds);
  scheduler_.setNow(time_.time());
  runFirstFrames();

  for (int i = 0; i < fixedSteps; ++i) {
    time_.beginFixedStep();
    scheduler_.setNow(time_.time());
    runFirstFrames();  // scripts made by the previous step's callbacks
    // Runs before the physics step, so what scripts change here counts in the same step.
    forEachLiveBehaviour([](Behaviour& b) { b.onFixedUpdate(); });
    physics_.step(static_cast<float>(GameTime::kFixedStepSeconds));
    time_.endFixedStep();
  }
  scheduler_.setNow(time_.time());

  if (Scene* active = scenes_.activeScene()) {
    // Layout comes first so that the pointer is tested against this frame's positions. Both look
    // at the active scene, not the persistent one.
    ui_.layout(*active, screenSize());
    ui_.processPointer(*active, input_, screenSize());
  }

  // Catches scripts made by the last fixed step or by a UI callback, so their first frame comes
  // before their first onUpdate.
  runFirstFrames();
  forEachLiveBehaviour([](Behaviour& b) { b.onUpdate(); });

  const double now = time_.time();
  scheduler_.runDueCalls(now, [this](InstanceId id, const std::string& method) { return callDeferred(id, method); });
  scheduler_.resumeRoutines(now);
  scheduler_.resumeEndOfFrame();

  // Kept after the last script callback, because the passes above rely on destroyed scripts
  // staying valid until here.
  scenes_.endOfFrame();
  prefs_->writeBehind();
  backends_.audio->update(time_.unscaledDeltaTime());

  // Drawing is optional: without a render function the rest of the tick still runs.
  if (render_) render_();
}

}  // namespace pinrova
