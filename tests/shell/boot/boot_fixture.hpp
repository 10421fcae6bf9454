#pragma once
// A headless engine for the shell's start-up scripts. Its assets folder holds the game's own boot
// and notice scenes beside a stand-in game scene "1" (one object, "Game"), so a test can follow a
// launch from the logo to the game without building the lane. Tests may also start a small scene
// of their own, given as JSON.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova::test {

struct BootOptions {
  std::string region = "US";  // the device's region code
  std::unique_ptr<HeadlessAudio> audio;  // null: every clip exists and lasts 1 s
};

class BootFixture {
 public:
  explicit BootFixture(BootOptions options = {});
  ~BootFixture();
  BootFixture(const BootFixture&) = delete;
  BootFixture& operator=(const BootFixture&) = delete;

  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // Starts a scene of the assets folder ("boot", "Detail", "1") or the scene `document`.
  void startScene(const std::string& sceneName);
  void startDocument(const nlohmann::json& document);

  Engine& engine() { return *engine_; }
  PreferenceStore& prefs() { return engine_->prefs(); }
  HeadlessAppServices& app() { return static_cast<HeadlessAppServices&>(engine_->app()); }
  HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine_->audio()); }
  std::string sceneName() const;
  GameObject& object(const std::string& path);
  template <class T>
  T& component(const std::string& path) {
    T* found = object(path).template getComponent<T>();
    if (!found) throw std::runtime_error("no such component on " + path);
    return *found;
  }

  void frames(int count = 1);
  void seconds(double gameSeconds);

  log::Capture logs;

 private:
  std::filesystem::path assets_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace pinrova::test
