#pragma once
// [SECTION] The engine: owns every service, runs one frame per call to tick().
//
// One frame, in this order (the order scripts may rely on):
//   1. input      – events pushed since the last frame become this frame's edges
//   2. downloads  – finished HTTP requests call back
//   3. clocks     – real and game time advance; the number of physics steps is decided
//   4. first frames – scripts that have not yet run get onFirstFrame
//   5. physics steps, each: first frames of scripts made since, onFixedUpdate of every live
//      script, teleports pushed into the world, the world steps 0.02 s, poses pulled back, then
//      trigger enters, trigger exits and collision enters in the order the world reported them
//   6. interface  – layout if dirty, pointer hit testing, button/toggle/slider bindings
//   7. onUpdate of every live script (first frames of scripts made since step 4 run first)
//   8. due deferred calls, then routines whose waits are over
//   9. end-of-frame routine waits
//  10. destruction of what was marked, then a pending scene change
//  11. preferences written behind the frame; audio clock advanced
//  12. render (windowed builds only)
// The host calls tick() once per frame and never blocks inside it, so a browser build can drive it too.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/random.hpp"
#include "platform/core/settings.hpp"
#include "platform/input/input_state.hpp"
#include "platform/net/http_client.hpp"
#include "platform/physics_scene/physics_system.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/services.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/scheduler.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova {

struct EngineConfig {
  std::filesystem::path assetsFolder;  // holds scenes/ and settings.json
  std::filesystem::path dataFolder;    // the player's files; empty = nothing saved to disk
  std::uint64_t seed = 0;              // 0 = a fresh seed each run
};

// The pieces that differ between a window and a headless run. Null members get headless defaults.
struct EngineBackends {
  std::unique_ptr<AudioBackend> audio;
  std::unique_ptr<HttpClient> http;
  std::unique_ptr<AppServices> app;
  std::unique_ptr<TextMeasurer> text;
};

// Registers the engine's own components (audio, physics, interface) in the binding table.
void registerEngineComponents();

class Engine {
 public:
  Engine(EngineConfig config, EngineBackends backends);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads the first scene. False when its file is broken (the message is in lastError()).
  bool start(std::string_view sceneName);
  // Runs one frame covering `realStepSeconds` of wall-clock time.
  void tick(double realStepSeconds);

  // True once the game asked to quit, or a scene file turned out broken.
  bool shouldStop() const;
  // Why the run must stop, when it is an error; empty otherwise.
  const std::string& lastError() const { return scenes_.lastError(); }

  // Windowed builds draw here, after the frame's work.
  void setRenderer(std::function<void()> render) { render_ = std::move(render); }
  // Windowed builds save the last drawn frame as a PNG; false when there is no window.
  void setScreenshotter(std::function<bool(const std::string&)> save) { screenshot_ = std::move(save); }
  bool takeScreenshot(const std::string& file) { return screenshot_ && screenshot_(file); }

  const Services& services() const { return services_; }
  GameTime& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  InputState& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  PhysicsSystem& physics() { return physics_; }
  UiSystem& ui() { return ui_; }
  AudioBackend& audio() { return *backends_.audio; }
  HttpClient& http() { return *backends_.http; }
  AppServices& app() { return *backends_.app; }
  PreferenceStore& prefs() { return *prefs_; }
  Settings& settings() { return settings_; }
  Random& random() { return random_; }
  glm::ivec2 screenSize() const;

 private:
  void runFirstFrames();
  void forEachLiveBehaviour(const std::function<void(Behaviour&)>& fn);
  bool callDeferred(InstanceId instance, const std::string& method);

  EngineConfig config_;
  EngineBackends backends_;
  Services services_;
  GameTime time_;
  Scheduler scheduler_;
  InputState input_;
  Random random_;
  Settings settings_;
  std::unique_ptr<PreferenceStore> prefs_;
  PhysicsSystem physics_;
  UiSystem ui_;
  SceneManager scenes_;
  std::function<void()> render_;
  std::function<bool(const std::string&)> screenshot_;
  std::vector<Behaviour*> frameList_;  // reused every frame: no allocation in steady state
};

}  // namespace pinrova
