// Frame time of the windowed game at 540 × 960: a ball rolled down the lane and ten seconds of
// game time drawn, frame by frame. Reports the median frames per second (the frame finished on
// the GPU, as llvmpipe rasterises on other threads), the game's own CPU time per frame (the tick
// without drawing) and the renderer's CPU time (building and submitting the frame, without
// waiting for the rasteriser). Needs a display: run it under xvfb-run.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/render/render_bench
//
// For comparing settings: PINROVA_MSAA=N (samples, 0 = off), PINROVA_SHADOW=N (shadow map side)
// and PINROVA_PROFILE=1 (adds each phase's time, finishing the GPU between phases).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <epoxy/gl.h>

#include "app/automation_driver.hpp"
#include "app/run.hpp"
#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/gl_text_renderer.hpp"
#include "platform/services/desktop_app_services.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/window/sdl_window.hpp"

namespace pinrova {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

constexpr const char* kRollScript = R"({"steps": [
  {"do": "waitUntil", "screen": "MainMenu", "timeout": 20},
  {"do": "setActive", "path": "Canvas/MoreGames", "active": false},
  {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
  {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
  {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
  {"do": "call", "target": "mainScript", "method": "startGame"},
  {"do": "waitUntil", "screen": "Help", "timeout": 10},
  {"do": "tap", "at": [270, 750]},
  {"do": "waitUntil", "screen": "InGame", "timeout": 10},
  {"do": "wait", "seconds": 0.5},
  {"do": "swipe", "from": [275, 75], "to": [282, 450], "seconds": 0.2}
]})";

void BM_WindowedRoll(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  log::setEchoToStderr(false);
  static bool registered = false;
  if (!registered) {
    registerEngineComponents();
    registerGameScripts();
    registered = true;
  }
  WindowConfig wc;
  wc.vsync = false;
  std::string error;
  auto window = SdlWindow::open(wc, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  RendererConfig rc;
  if (const char* m = std::getenv("PINROVA_MSAA")) rc.msaaSamples = std::atoi(m);
  if (const char* m = std::getenv("PINROVA_SHADOW")) rc.shadowMapSize = std::atoi(m);
  rc.profilePhases = std::getenv("PINROVA_PROFILE") != nullptr;
  GlRenderer renderer(rc);
  if (!renderer.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  FontLibrary fonts;
  GlTextRenderer text(fonts);
  renderer.setTextRenderer(&text);

  for (auto _ : state) {
    EngineConfig config;
    config.assetsFolder = assetsDir();
    config.seed = 7;
    EngineBackends backends;
    auto app = std::make_unique<DesktopAppServices>();
    app->setWindow(window->handle());
    backends.app = std::move(app);
    backends.text = std::make_unique<FreeTypeTextMeasurer>(fonts);
    Engine engine(std::move(config), std::move(backends));
    renderer.setTextMeasurer(engine.services().text);
    double renderSeconds = 0.0, callbackSeconds = 0.0;
    bool drawing = false;  // getting to the throw is not measured, so it is not drawn either
    engine.setRenderer([&] {
      if (!drawing) return;
      const auto t0 = Clock::now();
      renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), window->drawableSize(),
                           engine.time().realTimeSinceStartup());
      renderSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
      renderer.present(window->drawableSize());
      window->swap();
      glFinish();
      callbackSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    });
    AutomationDriver driver;
    if (!driver.loadText(kRollScript, "roll") || !engine.start("1")) {
      state.SkipWithError("the game scene or the roll script did not load");
      return;
    }
    while (!driver.finished() && !driver.failed()) {
      driver.beforeFrame(engine);
      engine.tick(1.0 / 60.0);
    }
    if (driver.failed()) {
      state.SkipWithError(driver.error().c_str());
      return;
    }
    drawing = true;
    for (int i = 0; i < 5; ++i) engine.tick(1.0 / 60.0);  // load meshes and textures first
    std::vector<double> frameMs, gameMs, renderMs, shadowMs, camerasMs, resolveMs, interfaceMs;
    for (int i = 0; i < 595; ++i) {  // ten seconds of game time
      const auto t0 = Clock::now();
      engine.tick(1.0 / 60.0);
      const double total = std::chrono::duration<double>(Clock::now() - t0).count();
      frameMs.push_back(total * 1000.0);
      renderMs.push_back(renderSeconds * 1000.0);
      shadowMs.push_back(renderer.stats().shadowMs);
      camerasMs.push_back(renderer.stats().camerasMs);
      resolveMs.push_back(renderer.stats().resolveMs);
      interfaceMs.push_back(renderer.stats().interfaceMs);
      // The game's own share: the tick without the render callback (drawing, presenting, waiting).
      gameMs.push_back((total - callbackSeconds) * 1000.0);
    }
    state.counters["fps_median"] = 1000.0 / median(frameMs);
    state.counters["frame_ms_median"] = median(frameMs);
    state.counters["game_cpu_ms_median"] = median(gameMs);
    state.counters["render_cpu_ms_median"] = median(renderMs);
    if (std::getenv("PINROVA_PROFILE")) {
      state.counters["shadow_ms"] = median(shadowMs);
      state.counters["cameras_ms"] = median(camerasMs);
      state.counters["resolve_ms"] = median(resolveMs);
      state.counters["interface_ms"] = median(interfaceMs);
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["cameras"] = renderer.stats().cameras;
  }
  log::setEchoToStderr(true);
}
BENCHMARK(BM_WindowedRoll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinrova

BENCHMARK_MAIN();
