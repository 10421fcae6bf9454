#pragma once
// A whole engine running a small lane scene with the match controller on its ball: the objects the
// controller looks up, box pins standing on a box lane, a fall volume above each pin, the end and
// gutter triggers, and the screens as plain interface objects. Tests push pointer input, tick
// frames and read the controller's state.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "match/main_script.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"

namespace pinrova::test {

// The fixture scene's lane: pins stand from z = 85, the end trigger lies across z = 100.
inline constexpr float kHeadPinZ = 85.0f;
inline constexpr float kEndTriggerZ = 100.0f;
inline constexpr float kGutterX = 6.5f;  // the lane is 11 wide; the gutters run beside it

// The scene as a JSON document; tests may change it before the engine starts.
nlohmann::json laneSceneDocument();

struct ControllerOptions {
  nlohmann::json scene = laneSceneDocument();
  std::string sceneName;  // a scene of the game's assets ("1") instead of `scene`
  std::filesystem::path dataFolder;  // empty: preferences in memory only
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::uint64_t seed = 7;
  bool adverts = false;  // house adverts fill (they cover the screen a test taps while shown)
};

class ControllerFixture {
 public:
  explicit ControllerFixture(ControllerOptions options = {});
  ~ControllerFixture();
  ControllerFixture(const ControllerFixture&) = delete;
  ControllerFixture& operator=(const ControllerFixture&) = delete;

  static constexpr double kFrameSeconds = 1.0 / 60.0;

  Engine& engine() { return *engine_; }
  mainScript& ms() { return *controller_; }
  Scene& scene() { return *engine_->scenes().activeScene(); }
  GameObject& object(const std::string& path);
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine_->audio()); }

  void frames(int count = 1);
  void seconds(double gameSeconds);
  // A match of `players` people ready for its first ball on the "InGame" screen.
  void beginMatch(int players);
  // Presses at `from`, moves in `steps` even frames to `to`, then releases there (if `release`).
  void swipe(glm::vec2 from, glm::vec2 to, int steps, bool release = true);
  // Clips played since the test began (their resource paths), in order.
  std::vector<std::string> playedClips() const;
  // One ball: `pins` of the standing pins counted as down (lowest indices first), then resolved.
  void bowl(int pins);

  log::Capture logs;

 private:
  std::unique_ptr<Engine> engine_;
  mainScript* controller_ = nullptr;
  std::filesystem::path sceneFile_;
};

}  // namespace pinrova::test
