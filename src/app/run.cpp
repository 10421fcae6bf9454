#include "app/run.hpp"

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <utility>

#include <SDL.h>

#include "ads/g_ad_manager.hpp"
#include "app/automation_driver.hpp"
#include "app/first_screen_pictures.hpp"
#include "match/main_script.hpp"
#include "platform/audio/sdl/sdl_audio.hpp"
#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/crash/crash_reporter.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/gl_text_renderer.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/desktop_app_services.hpp"
#include "platform/services/headless_app_services.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/window/sdl_input.hpp"
#include "platform/window/sdl_window.hpp"
#include "shell/boot/boot_scripts.hpp"
#include "shell/widgets/widget_scripts.hpp"
#include "shop/decor/decor_scripts.hpp"
#include "shop/decor/screenshot_capture.hpp"
#include "shop/store/store_scripts.hpp"

namespace pinrova {

void registerGameScripts() {
  registerMatchScripts();
  registerBootScripts();
  registerWidgetScripts();
  registerAdsScripts();
  registerStoreScripts();
  registerDecorScripts();
}

namespace {

// Reads the automation script, if any; false, with the reason on stderr, when it is broken.
bool loadScript(const CommandLine& cl, AutomationDriver& driver) {
  if (!cl.script.empty() && !driver.load(cl.script)) {
    std::fprintf(stderr, "pinrova: %s\n", driver.error().c_str());
    return false;
  }
  return true;
}

// Gives the engine the script's settings and loads the first scene; false, with the reason on
// stderr, when the scene is broken.
bool startEngine(const CommandLine& cl, Engine& engine, const AutomationDriver& driver) {
  if (!cl.script.empty()) driver.applySettings(engine.settings());
  if (!engine.start(cl.scene)) {
    std::fprintf(stderr, "pinrova: %s\n", engine.lastError().c_str());
    return false;
  }
  return true;
}

EngineConfig engineConfig(const CommandLine& cl) {
  EngineConfig config;
  config.assetsFolder = assetsDir();
  config.dataFolder = prepareDataDir(cl.dataDir);
  if (!config.dataFolder.empty()) CrashReporter::install(config.dataFolder / "crash-reports", HeadlessAppServices().versionText());
  config.seed = cl.seed;
  return config;
}

// The "regionCode" setting, which the app services need before the engine has read its settings:
// the shipped file, the data folder's file, then the script's settings, as the engine reads them.
// The read is quiet: the engine reads the same again and reports whatever is wrong in them.
std::string regionSetting(const EngineConfig& config, const CommandLine& cl, const AutomationDriver& driver) {
  log::setEchoToStderr(false);
  Settings settings;
  settings.loadFiles(config.assetsFolder / "settings.json",
                     config.dataFolder.empty() ? std::filesystem::path() : config.dataFolder / "settings.json");
  if (!cl.script.empty()) driver.applySettings(settings);
  log::setEchoToStderr(true);
  return settings.getString("regionCode");
}

// Runs the automation step before a frame; false (with the exit code set) when the run must end.
bool scriptStep(AutomationDriver& driver, Engine& engine, int& exitCode) {
  driver.beforeFrame(engine);
  if (driver.failed()) {
    std::fprintf(stderr, "pinrova: %s\n", driver.error().c_str());
    exitCode = kExitScriptFailed;
    return false;
  }
  return !driver.finished();
}

int runHeadless(const CommandLine& cl) {
  AutomationDriver driver;
  const bool scripted = !cl.script.empty();
  if (!loadScript(cl, driver)) return kExitBadInput;
  const EngineConfig config = engineConfig(cl);
  EngineBackends backends;
  auto app = std::make_unique<HeadlessAppServices>(regionSetting(config, cl, driver));
  app->setScreenSize({cl.screenWidth, cl.screenHeight});
  backends.app = std::move(app);
  // Silent, but with the clips' real lengths, so what plays ends when it would in a window.
  backends.audio = std::make_unique<HeadlessAudio>(ClipCatalogue::loadGenerated());
  Engine engine(config, std::move(backends));
  if (!startEngine(cl, engine, driver)) return kExitBadInput;

  // Headless frames are a fixed 1/60 s, so a seeded run plays out the same every time; without
  // --fast the loop sleeps to keep to real time.
  constexpr double kFrameSeconds = 1.0 / 60.0;
  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  double simulatedSeconds = 0;
  while (true) {
    if (scripted) {
      int exitCode = kExitOk;
      if (!scriptStep(driver, engine, exitCode)) {
        if (exitCode != kExitOk) return exitCode;
        break;
      }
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

// One frame of the windowed game: events, the engine's tick (which draws and presents), the
// stop conditions. Kept as one call that never blocks, so a browser host can drive it too.
class WindowedFrame {
 public:
  WindowedFrame(const CommandLine& cl, Engine& engine, SdlWindow& window, AutomationDriver* driver)
      : cl_(cl), engine_(engine), window_(window), driver_(driver), router_(engine.input(), engine.ui()) {
    router_.onQuit = [this] { engine_.app().quit(); };
    router_.onFocusLost = [this] { pauseMatchOnFocusLost(engine_.scenes().activeScene()); };
    router_.onToggleFullscreen = [this] { window_.toggleFullscreen(); };
    lastCounter_ = SDL_GetPerformanceCounter();
  }

  // False once the run should end; `exitCode()` then says how.
  bool step() {
    SDL_Event event;
    const glm::ivec2 points = window_.windowSize(), pixels = window_.drawableSize();
    while (SDL_PollEvent(&event)) router_.handle(event, points, pixels);
    router_.syncTextInput();

    if (driver_ && !scriptStep(*driver_, engine_, exitCode_)) return false;

    // Scripted runs step a fixed 1/60 s so they replay the same; play uses the real time between frames.
    const Uint64 now = SDL_GetPerformanceCounter();
    const double realStep = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    const double step = driver_ ? 1.0 / 60.0 : realStep;
    engine_.tick(step);
    simulatedSeconds_ += step;

    if (engine_.shouldStop()) {
      if (!engine_.lastError().empty()) {
        std::fprintf(stderr, "pinrova: %s\n", engine_.lastError().c_str());
        exitCode_ = kExitBadInput;
      }
      return false;
    }
    return !(cl_.maxSeconds > 0 && simulatedSeconds_ >= cl_.maxSeconds);
  }

  int exitCode() const { return exitCode_; }

 private:
  const CommandLine& cl_;
  Engine& engine_;
  SdlWindow& window_;
  AutomationDriver* driver_;
  SdlInputRouter router_;
  Uint64 lastCounter_ = 0;
  double simulatedSeconds_ = 0;
  int exitCode_ = kExitOk;
};

int runWindowed(const CommandLine& cl) {
  const GlDriverPreload glDriver;  // while the script is read and the display starts
  AutomationDriver driver;
  const bool scripted = !cl.script.empty();
  if (!loadScript(cl, driver)) return kExitBadInput;

  std::string error;
  if (!SdlWindow::startVideo(error)) {
    std::fprintf(stderr, "pinrova: %s (try --headless)\n", error.c_str());
    return kExitNoDisplay;
  }
  // Read while the window and the GL driver open (after the display has started: see
  // startVideo); the boot screen's pictures are well under a million pixels.
  constexpr std::size_t kReadAheadPixels = 2'000'000;
  std::future<std::vector<NamedPicture>> firstPictures =
      std::async(std::launch::async, readFirstScreenPictures, sceneFileFor(assetsDir() / "scenes", cl.scene), kReadAheadPixels);

  WindowConfig windowConfig;
  windowConfig.width = cl.windowWidth;
  windowConfig.height = cl.windowHeight;
  windowConfig.fullscreen = cl.fullscreen;
  std::unique_ptr<SdlWindow> window = SdlWindow::open(windowConfig, error);
  if (!window) {
    std::fprintf(stderr, "pinrova: %s (try --headless)\n", error.c_str());
    return kExitNoDisplay;
  }
  GlRenderer renderer;
  if (!renderer.init(error)) {
    std::fprintf(stderr, "pinrova: %s\n", error.c_str());
    return kExitNoDisplay;
  }

  for (auto& [name, picture] : firstPictures.get()) renderer.sprites().provide(std::move(name), std::move(picture));

  // Fonts first: the engine's measurer and the renderer's text both read them until the end.
  FontLibrary fonts;
  GlTextRenderer text(fonts);
  renderer.setTextRenderer(&text);

  const EngineConfig config = engineConfig(cl);
  EngineBackends backends;
  auto app = std::make_unique<DesktopAppServices>(regionSetting(config, cl, driver));
  app->setWindow(window->handle());
  backends.app = std::move(app);
  backends.text = std::make_unique<FreeTypeTextMeasurer>(fonts);
  auto sound = std::make_unique<SdlAudio>();
  SdlAudio& soundDevice = *sound;
  backends.audio = std::move(sound);
  Engine engine(config, std::move(backends));
  renderer.setTextMeasurer(engine.services().text);

  engine.setRenderer([&] {
    const glm::ivec2 pixels = window->drawableSize();
    renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), pixels, engine.time().realTimeSinceStartup(),
                         FrameTarget::Window);
    window->swap();
  });
  // The shown frame is gone once swapped: a screenshot draws the same moment again, off the window.
  engine.setScreenshotter([&](const std::string& file) {
    renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), window->drawableSize(), engine.time().realTimeSinceStartup());
    return renderer.saveScreenshot(file);
  });
  // The screenshot key draws the frame once more at its own size, off the window, into the data folder.
  ScreenshotCapture::setCaptureHandler([&](const std::string& fileName, int width, int height) {
    if (config.dataFolder.empty()) {
      log::error("no data folder: screenshot {} not saved", fileName);
      return false;
    }
    renderer.renderFrame(engine.scenes().activeScene(), engine.ui(), {width, height}, engine.time().realTimeSinceStartup());
    return renderer.saveScreenshot(config.dataFolder / fileName);
  });
  struct CaptureHandlerReset {
    ~CaptureHandlerReset() { ScreenshotCapture::setCaptureHandler({}); }
  } captureHandlerReset;

  if (!startEngine(cl, engine, driver)) return kExitBadInput;

  WindowedFrame frame(cl, engine, *window, scripted ? &driver : nullptr);
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 frameStart = SDL_GetPerformanceCounter();
  bool firstFrame = true;
  while (frame.step()) {
    if (std::exchange(firstFrame, false)) {
      log::info("window: first frame presented");
      renderer.sprites().dropReadAhead();
    }
    // Once the first frame is up (a scene that loads a clip opens it sooner): probing the sound
    // drivers can wait out a tenth of a second of timeouts.
    soundDevice.openDevice();
    // Vsync paces the loop where the display offers it; elsewhere (or for a lower target) wait
    // out the rest of the frame. --fast never waits.
    const int target = engine.time().targetFrameRate();
    const bool vsyncPaces = window->vsyncActive() && (target <= 0 || target >= window->refreshRate());
    if (!cl.fast && target > 0 && !vsyncPaces) {
      const Uint64 frameTicks = frequency / static_cast<Uint64>(target);
      const Uint64 elapsed = SDL_GetPerformanceCounter() - frameStart;
      if (elapsed < frameTicks) SDL_Delay(static_cast<Uint32>((frameTicks - elapsed) * 1000 / frequency));
    }
    frameStart = SDL_GetPerformanceCounter();
  }
  if (scripted && frame.exitCode() == kExitOk) log::info("automation: {} finished", cl.script);
  return frame.exitCode();
}

}  // namespace

void pauseMatchOnFocusLost(Scene* scene) {
  if (!scene) return;
  const ClassRegistry& registry = ClassRegistry::instance();
  for (Behaviour* script : scene->behaviours()) {
    if (!script || script->className() != "mainScript") continue;
    const ClassInfo& controller = *script->classInfo();
    const bool inPlay = registry.readField(controller, script, "curScreen") == "InGame" &&
                        registry.readField(controller, script, "bGamePaused") == false;
    if (!inPlay) return;
    log::info("window lost focus: pausing the match");
    registry.callMethod(*script, "backButtonFunctions", MethodArg{});
    return;
  }
}

int runGame(const CommandLine& cl) {
  if (cl.version) {
    std::printf("pinrova %s\n", HeadlessAppServices().versionText().c_str());
    return kExitOk;
  }
  registerEngineComponents();
  registerGameScripts();
  const int code = cl.headless ? runHeadless(cl) : runWindowed(cl);
  // Closing every subsystem still leaves SDL's own global state; SDL_Quit releases it.
  SDL_Quit();
  return code;
}

}  // namespace pinrova
