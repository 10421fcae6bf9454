#include "app/run.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/automation_driver.hpp"
#include "match/main_script.hpp"
#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova {

void registerGameScripts() { registerMatchScripts(); }

int runGame(const CommandLine& cl) {
  registerEngineComponents();
  registerGameScripts();

  if (!cl.headless) log::info("this build has no window yet; running headless");

  EngineConfig config;
  config.assetsFolder = assetsDir();
  config.dataFolder = prepareDataDir(cl.dataDir);
  config.seed = cl.seed;

  EngineBackends backends;
  auto app = std::make_unique<HeadlessAppServices>();
  app->setScreenSize({cl.screenWidth, cl.screenHeight});
  backends.app = std::move(app);
  Engine engine(std::move(config), std::move(backends));

  AutomationDriver driver;
  const bool scripted = !cl.script.empty();
  if (scripted && !driver.load(cl.script)) {
    std::fprintf(stderr, "pinrova: %s\n", driver.error().c_str());
    return kExitBadInput;
  }
  if (!engine.start(cl.scene)) {
    std::fprintf(stderr, "pinrova: %s\n", engine.lastError().c_str());
    return kExitBadInput;
  }

  // Headless frames are a fixed 1/60 s, so a seeded run plays out the same every time; without
  // --fast the loop sleeps to keep to real time.
  constexpr double kFrameSeconds = 1.0 / 60.0;
  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  double simulatedSeconds = 0;
  while (true) {
    if (scripted) {
      driver.beforeFrame(engine);
      if (driver.failed()) {
        std::fprintf(stderr, "pinrova: %s\n", driver.error().c_str());
        return kExitScriptFailed;
      }
      if (driver.finished()) break;
    }
    engine.tick(kFrameSeconds);
    simulatedSeconds += kFrameSeconds;
    if (engine.shouldStop()) {
      if (!engine.lastError().empty()) {
        std::fprintf(stderr, "pinrova: %s\n", engine.lastError().c_str());
        return kExitBadInput;
      }
      break;
    }
    if (cl.maxSeconds > 0 && simulatedSeconds >= cl.maxSeconds) break;
    if (!cl.fast) {
      nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
      std::this_thread::sleep_until(nextFrame);
    }
  }
  if (scripted) log::info("automation: {} finished", cl.script);
  return kExitOk;
}

}  // namespace pinrova
