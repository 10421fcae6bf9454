/*
 * Runs an engine with headless backends over a temporary assets folder. The constructor registers
 * the script classes, resets their statics and fills the folder before it creates the engine that
 * reads from it. A test then starts a scene and moves time on through frames() or seconds(), and
 * looks objects up in whichever scene is active at that moment.
 */
#include "shell/boot/boot_fixture.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include <fmt/format.h>

#include "ads/g_ad_manager.hpp"
#include "match/main_script.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "shell/boot/boot_scripts.hpp"
#include "shell/boot/logo.hpp"
#include "shell/boot/music_player.hpp"

namespace pinrova::test {

namespace fs = std::filesystem;

BootFixture::BootFixture(BootOptions options) {
  static std::atomic<int> number{0};
  log::setEchoToStderr(false);
  registerEngineComponents();
  registerMatchScripts();
  registerBootScripts();
  registerAdsScripts();  // the boot scene creates the advert manager
  // Statics outlive a scene: every test starts from their launch values.
  logo::isdetailshow = false;
  musicPlayer::playNextTrack = true;
  mainScript::startupCounter = 0;
  mainScript::musicVol = 0.0f;

  // The process id keeps parallel test runs apart, and the counter keeps fixtures within one
  // process apart.
  assets_ = fs::temp_directory_path() / fmt::format("pinrova_boot_{}_{}", ::getpid(), number++);
  fs::create_directories(assets_ / "scenes");
  const fs::path shipped = fs::path(PINROVA_SOURCE_DIR) / "assets";
  for (const char* scene : {"boot.json", "Detail.json"}) fs::copy_file(shipped / "scenes" / scene, assets_ / "scenes" / scene);
  fs::copy_file(shipped / "settings.json", assets_ / "settings.json");
  std::ofstream(assets_ / "scenes" / "1.json") << R"({"objects": [{"name": "Game"}]})";

  EngineConfig config;
  config.assetsFolder = assets_;
  // A fixed seed makes runs repeatable. The music test compares the engine's generator with a
  // fresh one of the same seed, so the two must change together.
  config.seed = 7;
  EngineBackends backends;
  backends.app = std::make_unique<HeadlessAppServices>(options.region);
  backends.audio = std::move(options.audio);
  engine_ = std::make_unique<Engine>(std::move(config), std::move(backends));
  // A full-screen advert would stop the boot timeline these tests time.
  engine_->settings().apply(R"({"advertsFill": false})", "test defaults");
}

BootFixture::~BootFixture() {
  // The engine goes first, so that nothing is still using the folder when it is deleted.
  engine_.reset();
  fs::remove_all(assets_);
  log::setEchoToStderr(true);
}

void BootFixture::startScene(const std::string& sceneName) {
  if (!engine_->start(sceneName)) ADD_FAILURE() << engine_->lastError();
}

void BootFixture::startDocument(const nlohmann::json& document) {
  const fs::path file = assets_ / "scenes" / "test.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // scene is loaded from it.
  std::ofstream(file) << document.dump();
  startScene(file.string());
}

std::string BootFixture::sceneName() const {
  const Scene* active = engine_->scenes().activeScene();
  return active ? active->name() : std::string();
}

GameObject& BootFixture::object(const std::string& path) {
  Scene* active = engine_->scenes().activeScene();
  GameObject* found = active ? active->findIncludingInactive(path) : nullptr;
  // A reference has to be returned, so a missing object throws instead of recording a failure and
  // going on.
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

void BootFixture::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->tick(kFrameSeconds);
}

// Rounds to the nearest whole frame: 0.05 s is 3 frames, and 0.12 s is 7.2 and so 7 frames.
void BootFixture::seconds(double gameSeconds) { frames(static_cast<int>(gameSeconds / kFrameSeconds + 0.5)); }

}  // namespace pinrova::test
