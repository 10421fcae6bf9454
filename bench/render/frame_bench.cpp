// Frame time of the windowed game at 540 × 960: a ball rolled down the lane and ten seconds of
// game time drawn, frame by frame. Reports medians of: frames per second (the frame finished on
// the GPU, as llvmpipe rasterises on other threads), the game's own CPU time per frame (the tick
// without drawing), the time spent in renderFrame (render_cpu_ms: it waits where a pass reads
// what an earlier one drew) and the main thread's CPU time in it (render_thread_cpu_ms), and the
// CPU time of the whole process per frame (process_cpu_ms: rasteriser threads included). Needs a
// display: run it under xvfb-run.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/render/render_bench
//
// Also counts the calls of operator new during the drawn frames (the whole process, driver
// included): in steady state a frame allocates nothing.
//
// For comparing settings: PINROVA_MSAA=N (samples, 0 = off), PINROVA_SMOOTH=0 (no edge filter),
// PINROVA_SHADOW=N (shadow map side), PINROVA_LANE_TAPS=N (samples of the lane's wood),
// PINROVA_SCALE=F (the scene's resolution against the window's), PINROVA_RT_SCALE=F (the mirror's),
// PINROVA_FRAMES=N (fewer frames), PINROVA_SCREENSHOT=file.png (saves the middle frame) and PINROVA_PROFILE=1 (adds each phase's time, finishing the
// GPU between phases). PINROVA_TRACE_ALLOCATIONS=1 writes the call stack of every allocation in
// the second half of the measured frames to stderr (resolve with addr2line -e render_bench).
//
// On a busy machine the frame rate says more about the other programs than about ours: compare
// process_cpu_ms_median (all threads' CPU time per frame), or count instructions, which do not
// depend on the load at all:
//
//   LP_NUM_THREADS=0 PINROVA_FRAMES=6 xvfb-run -a -s "-screen 0 1280x1024x24"
//       valgrind --tool=callgrind --instr-atstart=no render_bench --benchmark_filter=Roll
//
// (only the measured frames are counted; with no rasteriser threads their work is included).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <epoxy/gl.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "allocation_counter.hpp"
#include "app/automation_driver.hpp"
#include "app/run.hpp"
#include "platform/audio/sdl/sdl_audio.hpp"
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

// CPU time of every thread of the process: the game's and the rasteriser's work together, which
// unlike the frame time does not depend on how busy the rest of the machine is.
double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double processCpuSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The calling thread's CPU time: the renderer's own work on the main thread, without its waits.
double threadCpuSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Resident memory of the process now, in megabytes.
double residentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A window without vsync, so frames are timed as fast as they draw; none (the benchmark skipped
// with the reason) when it cannot open.
std::unique_ptr<SdlWindow> openWindow(benchmark::State& state) {
  WindowConfig wc;
  wc.vsync = false;
  std::string error;
  auto window = SdlWindow::open(wc, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

// The windowed game's own services, text and sound, as the game makes them.
EngineBackends windowedBackends(SdlWindow& window, FontLibrary& fonts) {
  EngineBackends backends;
  auto app = std::make_unique<DesktopAppServices>();
  app->setWindow(window.handle());
  backends.app = std::move(app);
  backends.text = std::make_unique<FreeTypeTextMeasurer>(fonts);
  backends.audio = std::make_unique<SdlAudio>();
  return backends;
}

void registerScriptsOnce() {
  static bool registered = false;
  if (registered) return;
  registerEngineComponents();
  registerGameScripts();
  registered = true;
}

// Ten seconds of game time, or PINROVA_FRAMES frames for a quicker look.
int framesToMeasure() {
  const char* frames = std::getenv("PINROVA_FRAMES");
  return frames && std::atoi(frames) > 0 ? std::atoi(frames) : 595;
}

constexpr const char* kRollScript = R"({"steps": [
  {"do": "waitUntil", "screen": "MainMenu", "timeout": 20},
  {"do": "setActive", "path": "Canvas/MoreGames", "active": false},
  {"do": "wait", "seconds": 1.5},
  {"do": "tap", "path": "Canvas/MainMenu/PlayBtn"},
  {"do": "waitUntil", "screen": "ModeSelect", "timeout": 10},
  {"do": "wait", "seconds": 1.2},
  {"do": "tap", "path": "Canvas/ModeSelect/SinglePlayerBtn"},
  {"do": "waitUntil", "screen": "EnterName", "timeout": 10},
  {"do": "waitUntil", "object": "Canvas/EnterName/Containpanel/Box/OkBtn", "active": true, "timeout": 10},
  {"do": "tap", "path": "Canvas/EnterName/Containpanel/Box/OkBtn"},
  {"do": "waitUntil", "object": "Canvas/EnterName/Containpanel", "active": false, "timeout": 5},
  {"do": "call", "target": "mainScript", "method": "startGame"},
  {"do": "waitUntil", "screen": "Help", "timeout": 10},
  {"do": "tap", "at": [270, 750]},
  {"do": "waitUntil", "screen": "InGame", "timeout": 10},
  {"do": "wait", "seconds": 0.5},
  {"do": "swipe", "from": [275, 75], "to": [282, 450], "seconds": 0.2}
]})";

// Where the time to the first frame goes inside the process, step by step as the game starts
// (loading the program and its libraries comes before and is left out: startup_bench has the
// whole). Run first, so nothing is warm yet.
void BM_FirstFramePhases(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  log::setEchoToStderr(false);
  for (auto _ : state) {
    auto mark = Clock::now();
    // The time since the last lap, and the resident memory after it under `<name>_mb`.
    auto lap = [&mark, &state](const char* name) {
      const auto now = Clock::now();
      const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
      mark = now;
      state.counters[std::string(name) + "_mb"] = residentMegabytes();
      return ms;
    };
    registerScriptsOnce();
    state.counters["register_ms"] = lap("register");
    auto window = openWindow(state);
    if (!window) return;
    std::string error;
    state.counters["window_ms"] = lap("window");
    GlRenderer renderer;
    if (!renderer.init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.counters["renderer_ms"] = lap("renderer");
    FontLibrary fonts;
    GlTextRenderer text(fonts);
    renderer.setTextRenderer(&text);
    state.counters["fonts_ms"] = lap("fonts");
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("pinrova_first_frame_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    EngineConfig config;
    config.assetsFolder = assetsDir();
    config.dataFolder = prepareDataDir(data);
    Engine engine(std::move(config), windowedBackends(*window, fonts));
    renderer.setTextMeasurer(engine.services().text);
    engine.setRenderer([&] {
      renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), window->drawableSize(),
                           engine.time().realTimeSinceStartup(), FrameTarget::Window);
      window->swap();
      glFinish();
    });
    state.counters["engine_ms"] = lap("engine");
    if (!engine.start("boot")) {
      state.SkipWithError("the boot scene did not load");
      return;
    }
    state.counters["scene_ms"] = lap("scene");
    engine.tick(1.0 / 60.0);
    state.counters["first_frame_ms"] = lap("first_frame");
    engine.tick(1.0 / 60.0);
    state.counters["second_frame_ms"] = lap("second_frame");
    std::filesystem::remove_all(data);
  }
  log::setEchoToStderr(true);
}
BENCHMARK(BM_FirstFramePhases)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowedRoll(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  log::setEchoToStderr(false);
  registerScriptsOnce();
  auto window = openWindow(state);
  if (!window) return;
  std::string error;
  RendererConfig rc;
  if (const char* m = std::getenv("PINROVA_MSAA")) rc.msaaSamples = std::atoi(m);
  if (const char* m = std::getenv("PINROVA_SHADOW")) rc.shadowMapSize = std::atoi(m);
  if (const char* m = std::getenv("PINROVA_LANE_TAPS")) rc.laneTaps = std::atoi(m);
  if (const char* m = std::getenv("PINROVA_SMOOTH")) rc.smoothEdges = std::atoi(m) != 0;
  if (const char* m = std::getenv("PINROVA_SCALE")) rc.renderScale = static_cast<float>(std::atof(m));
  if (const char* m = std::getenv("PINROVA_RT_SCALE")) rc.renderTextureScale = static_cast<float>(std::atof(m));
  rc.profilePhases = std::getenv("PINROVA_PROFILE") != nullptr;
  GlRenderer renderer(rc);
  if (!renderer.init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  FontLibrary fonts;
  GlTextRenderer text(fonts);
  renderer.setTextRenderer(&text);

  // A fresh data folder, as a first run of the game has.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("pinrova_render_bench_" + std::to_string(::getpid()));
  for (auto _ : state) {
    EngineConfig config;
    config.assetsFolder = assetsDir();
    std::filesystem::remove_all(data);
    config.dataFolder = prepareDataDir(data);
    config.seed = 7;
    Engine engine(std::move(config), windowedBackends(*window, fonts));
    renderer.setTextMeasurer(engine.services().text);
    double renderSeconds = 0.0, renderThreadSeconds = 0.0, callbackSeconds = 0.0;
    bool drawing = false;
    engine.setRenderer([&] {
      if (!drawing) return;
      const auto t0 = Clock::now();
      const double thread0 = threadCpuSeconds();
      renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), window->drawableSize(),
                           engine.time().realTimeSinceStartup(), FrameTarget::Window);
      renderSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
      renderThreadSeconds = threadCpuSeconds() - thread0;
      window->swap();
      glFinish();
      callbackSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    });
    AutomationDriver driver;
    if (!driver.loadText(kRollScript, "roll")) {
      state.SkipWithError("the roll script did not load");
      return;
    }
    driver.applySettings(engine.settings());  // as the game does for a scripted run: no adverts over the lane
    if (!engine.start("1")) {
      state.SkipWithError("the game scene did not load");
      return;
    }
    // The way to the throw is not measured, so it is not drawn either; menu animations run on
    // real time, so it keeps to real time.
    while (!driver.finished() && !driver.failed()) {
      driver.beforeFrame(engine);
      engine.tick(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    drawing = true;
    if (driver.failed()) {
      state.SkipWithError(driver.error().c_str());
      return;
    }
    for (int i = 0; i < 5; ++i) engine.tick(1.0 / 60.0);  // load meshes and textures first
    const int kFrames = framesToMeasure();
    std::vector<double> frameMs, gameMs, renderMs, renderThreadMs, processCpuMs, shadowMs, camerasMs, resolveMs, interfaceMs;
    for (auto* v : {&frameMs, &gameMs, &renderMs, &renderThreadMs, &processCpuMs, &shadowMs, &camerasMs, &resolveMs, &interfaceMs}) {
      v->reserve(static_cast<std::size_t>(kFrames));
    }
    std::uint64_t allocations = 0;
    int allocatingFrames = 0;
    // Under callgrind only the measured frames are counted: instructions per frame do not depend
    // on how busy the machine is (with LP_NUM_THREADS=0 the rasteriser's work is included).
    CALLGRIND_START_INSTRUMENTATION;  // with --instr-atstart=no the way to the throw runs faster
    CALLGRIND_ZERO_STATS;
    const bool trace = std::getenv("PINROVA_TRACE_ALLOCATIONS") != nullptr;
    const char* screenshot = std::getenv("PINROVA_SCREENSHOT");
    for (int i = 0; i < kFrames; ++i) {
      if (trace && i == kFrames / 2) bench::traceAllocations(true);
      const std::uint64_t allocationsBefore = bench::allocationCount();
      const double cpu0 = processCpuSeconds();
      const auto t0 = Clock::now();
      engine.tick(1.0 / 60.0);
      const double total = std::chrono::duration<double>(Clock::now() - t0).count();
      processCpuMs.push_back((processCpuSeconds() - cpu0) * 1000.0);
      const std::uint64_t made = bench::allocationCount() - allocationsBefore;
      allocations += made;
      allocatingFrames += made > 0 ? 1 : 0;
      frameMs.push_back(total * 1000.0);
      renderMs.push_back(renderSeconds * 1000.0);
      renderThreadMs.push_back(renderThreadSeconds * 1000.0);
      shadowMs.push_back(renderer.stats().shadowMs);
      camerasMs.push_back(renderer.stats().camerasMs);
      resolveMs.push_back(renderer.stats().resolveMs);
      interfaceMs.push_back(renderer.stats().interfaceMs);
      if (screenshot && i == kFrames / 2) {  // the shown frame is swapped away: drawn again off the window
        renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), window->drawableSize(),
                             engine.time().realTimeSinceStartup());
        renderer.saveScreenshot(screenshot);
      }
      // The game's own share: the tick without the render callback (drawing, presenting, waiting).
      gameMs.push_back((total - callbackSeconds) * 1000.0);
    }
    CALLGRIND_DUMP_STATS_AT("measured frames");
    bench::traceAllocations(false);
    state.counters["fps_median"] = 1000.0 / median(frameMs);
    state.counters["frame_ms_median"] = median(frameMs);
    state.counters["game_cpu_ms_median"] = median(gameMs);
    state.counters["render_cpu_ms_median"] = median(renderMs);
    state.counters["render_thread_cpu_ms_median"] = median(renderThreadMs);
    state.counters["process_cpu_ms_median"] = median(processCpuMs);
    if (std::getenv("PINROVA_PROFILE")) {
      state.counters["shadow_ms"] = median(shadowMs);
      state.counters["cameras_ms"] = median(camerasMs);
      state.counters["resolve_ms"] = median(resolveMs);
      state.counters["interface_ms"] = median(interfaceMs);
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(kFrames);
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["cameras"] = renderer.stats().cameras;
  }
  std::filesystem::remove_all(data);
  log::setEchoToStderr(true);
}
BENCHMARK(BM_WindowedRoll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pinrova

BENCHMARK_MAIN();
