#pragma once
// A headless engine on an empty scene, for the lane mirror and the decorative scripts: objects are
// made in code, frames are ticked at 60 per second of real time.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "shop/decor/decor_scripts.hpp"

namespace pinrova::testing {

class DecorFixture : public ::testing::Test {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  DecorFixture() {
    static const bool registered = [] {
      registerEngineComponents();
      registerDecorScripts();
      return true;
    }();
    (void)registered;
    log::setEchoToStderr(false);
    std::filesystem::create_directories(dir.path() / "scenes");
    dir.write("settings.json", "{}");
    dir.write("scenes/empty.json", R"({"objects": []})");
    engine = std::make_unique<Engine>(EngineConfig{dir.path(), {}, 7}, EngineBackends{});
    EXPECT_TRUE(engine->start("empty"));
  }
  ~DecorFixture() override {
    engine.reset();
    log::setEchoToStderr(true);
  }

  Scene& scene() { return *engine->scenes().activeScene(); }
  GameObject& object(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition(position);
    return o;
  }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->tick(kFrameSeconds);
  }
  // Ticks until `seconds` of game time have passed since the call.
  void runFor(double seconds) {
    const double end = engine->time().time() + seconds - 1e-9;
    while (engine->time().time() < end) tick();
  }

  int errorLines() const {
    int n = 0;
    for (const auto& line : logs.lines()) n += line.level == log::Level::Error ? 1 : 0;
    return n;
  }

  log::Capture logs;
  test::TempDir dir;
  std::unique_ptr<Engine> engine;
};

}  // namespace pinrova::testing
