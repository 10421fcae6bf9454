#include "ads_fixture.hpp"

#include <chrono>
#include <fstream>
#include <thread>

#include "ads/online_sdks.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_components.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

struct Ball : GrantRecorder {
  void AdsBallUnlock() { grants.push_back("AdsBallUnlock"); }
};
struct Trail : GrantRecorder {
  void AdstrailUnlock() { grants.push_back("AdstrailUnlock"); }
  void AdstrailUnlock2() { grants.push_back("AdstrailUnlock2"); }
  void AdstrailUnlock3() { grants.push_back("AdstrailUnlock3"); }
  void AdstrailUnlock4() { grants.push_back("AdstrailUnlock4"); }
  void AdstrailUnlock5() { grants.push_back("AdstrailUnlock5"); }
};
struct Controller : GrantRecorder {
  void GetReward() { grants.push_back("GetReward"); }
};

// The class registry is shared by the whole process, while a fixture is built for each test; the
// static local makes the registration run for the first one only.
void registerOnce() {
  static const bool registered = [] {
    registerEngineComponents();
    registerAdsScripts();
    ClassRegistry& registry = ClassRegistry::instance();
    // The names must be the game's own, because the scene's "type" entries refer to scripts by
    // name.
    registry.add<Ball>("ballselect").method("AdsBallUnlock", &Ball::AdsBallUnlock);
    registry.add<Trail>("trailselect")
        .method("AdstrailUnlock", &Trail::AdstrailUnlock)
        .method("AdstrailUnlock2", &Trail::AdstrailUnlock2)
        .method("AdstrailUnlock3", &Trail::AdstrailUnlock3)
        .method("AdstrailUnlock4", &Trail::AdstrailUnlock4)
        .method("AdstrailUnlock5", &Trail::AdstrailUnlock5);
    registry.add<Controller>("mainScript")
        .method("GetReward", &Controller::GetReward)
        .staticField("curScreen", &GrantRecorder::curScreen)
        .staticField("startupCounter", &GrantRecorder::startupCounter)
        .staticField("THIS_GAME_ID", &GrantRecorder::THIS_GAME_ID);
    return true;
  }();
  (void)registered;
}

// The defaults describe a plain, active element without children, so the scene below states only
// what differs.
json ui(const std::string& name, json components = json::array(), json children = json::array(), bool active = true) {
  return {
      {"name", name}, {"rect", json::object()}, {"active", active}, {"components", components}, {"children", children}};
}

// The promotion's six objects, the native panel's widgets, and the stand-in scripts.
json sceneDocument(const json& extraObjects, bool nativeIcon) {
  // This path and the ones built from it must match the object names nested below; renaming an
  // object there means changing it here too.
  const std::string native = "Canvas/NativeAdPanel/AdLoaded";
  // Without an icon view only the handler's reference is null; the Icon object itself is still in
  // the scene.
  const json iconRef = nativeIcon ? json(native + "/Icon") : json(nullptr);
  json canvas =
      ui("Canvas", json::array({{{"type", "Canvas"}}}),
         json::array({
             ui("MoreGames", json::array({{{"type", "newGamePromo"}}}),
                json::array({ui("Loading", json::array(), json::array({ui("Round"), ui("ErrorText")})),
                             ui("BGBlack", json::array(),
                                json::array({ui("ImagePlace", json::array(),
                                                json::array({ui("Image", json::array({{{"type", "RawImage"}}}))}))})),
                             ui("GoToMoreGamesStore")})),
             // Hidden, as on the game-over screen, until a test shows it.
             ui("NativeAdPanel",
                json::array({{{"type", "NativeAdHandler"},
                              {"AdIconTexture", iconRef},
                              {"AdHeadline", native + "/Headline"},
                              {"AdDescription", native + "/Body"},
                              {"AdLoaded", native}}}),
                json::array({ui("AdLoaded", json::array(),
                                json::array({ui("Icon", json::array({{{"type", "RawImage"}}})),
                                             ui("Headline", json::array({{{"type", "Text"}}})),
                                             ui("Body", json::array({{{"type", "Text"}}}))}))}),
                false),
         }));
  json objects = json::array({
      {{"name", "AdManager"}, {"components", json::array({{{"type", "GAdManager"}}})}},
      {{"name", "OnlineServices"},
       {"components",
        json::array({{{"type", "GDPRScript"}}, {{"type", "analyticsSetup"}}, {{"type", "CrashReportInit"}}})}},
      {{"name", "Shop"}, {"components", json::array({{{"type", "ballselect"}}, {{"type", "trailselect"}}})}},
      {{"name", "ball"}, {"components", json::array({{{"type", "mainScript"}}})}},
      canvas,
  });
  // Extras become top-level objects after the fixed ones.
  for (const json& extra : extraObjects) objects.push_back(extra);
  return {{"objects", objects}};
}

}  // namespace

// Advert state and the recorder's static fields outlive a single test, so they are reset here
// before the test can read them.
AdsFixture::AdsFixture() {
  log::setEchoToStderr(false);
  registerOnce();
  GAdManager::forgetProcessState();
  GrantRecorder::grants.clear();
  GrantRecorder::curScreen = "MainMenu";
  GrantRecorder::startupCounter = 1;  // the promotion stays away unless a test asks for it
}

AdsFixture::~AdsFixture() {
  // The engine goes first, so that nothing in its scene can touch the advert state after it has
  // been cleared.
  engine_.reset();
  GAdManager::forgetProcessState();
  log::setEchoToStderr(true);
}

void AdsFixture::start(AdsOptions options) {
  json settings = {
      {"jsonURL", server.url("/adids.json")},
      {"advertCatalogueURL", server.url("/catalogue.json")},
      {"consentConfigURL", server.url("/consent.json")},
      {"promotionHost", server.url("")},
      {"promotionAllowPlainHttp", true},  // the test server speaks plain HTTP
      {"networkTimeoutSeconds", 1.0},
      {"storeDeveloperPageURL", "market://search?q=pub:VossikGames"},
      {"regionCode", "US"},
  };
  // Replaces whole top-level keys and keeps the rest: a test that passes only
  // "networkTimeoutSeconds" still gets the server addresses above. Options that hold no JSON
  // object change nothing.
  if (options.settings.is_object()) settings.update(options.settings);
  // The folders must exist first, since an output file stream does not create them.
  std::filesystem::create_directories(dir.path() / "assets" / "scenes");
  std::filesystem::create_directories(dir.path() / "data");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the engine starts; the scene file below is written the same way.
  std::ofstream(dir.path() / "assets" / "settings.json") << settings.dump();
  std::ofstream(dir.path() / "assets" / "scenes" / "ads.json")
      << sceneDocument(options.extraObjects, options.nativeIconView).dump();

  EngineConfig config;
  config.assetsFolder = dir.path() / "assets";
  config.dataFolder = dir.path() / "data";
  config.seed = 7;
  EngineBackends backends;
  // The region is taken from the merged settings, so a test that overrides "regionCode" changes it
  // for the app services as well.
  backends.app = std::make_unique<HeadlessAppServices>(settings.value("regionCode", ""));
  engine_ = std::make_unique<Engine>(std::move(config), std::move(backends));
  // Stored before the engine starts, so scripts find it from their first callback on; 0 leaves the
  // preference unset.
  if (options.detail != 0) engine_->prefs().setInt("Detail", options.detail);
  // A failed ASSERT_TRUE leaves only this function, so the test body carries on unless it checks
  // for the failure itself.
  ASSERT_TRUE(engine_->start("ads")) << engine_->lastError();
}

// Advances game time without waiting: 60 frames make one simulated second. Work that needs real
// time, such as a download, is better awaited with runUntil().
void AdsFixture::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->tick(1.0 / 60.0);
}

// The limit counts real seconds, while each tick moves the game by 1/60 s. With the pause of 200
// microseconds, one real second holds at most 5000 ticks, or about 83 game seconds, so game timers
// can run far ahead of the clock. A condition that already holds returns true without a tick.
bool AdsFixture::runUntil(const std::function<bool()>& done, double realSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "condition not met within " << realSeconds << " s";
      return false;
    }
    engine_->tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // let loopback transfers move
  }
  return true;
}

// Throws when there is no manager, so a test that calls this before start() stops with a message
// instead of using a null pointer.
GAdManager& AdsFixture::manager() {
  if (!GAdManager::inst) throw std::runtime_error("no ad manager");
  return *GAdManager::inst;
}

GameObject* AdsFixture::object(const std::string& path) { return engine_->scenes().find(path); }

void AdsFixture::closeAdvert() {
  // Found while hidden too: during a rewarded countdown this is the player leaving early.
  GameObject* close = engine_->scenes().activeScene()->findIncludingInactive("HouseAdsOverlay/FullScreen/CloseBtn");
  // The search also returns the button of a hidden overlay, so finding it does not prove that an
  // advert is open; the second check does.
  ASSERT_TRUE(close && overlayShowing()) << "no advert on screen";
  close->getComponent<Button>()->click();
}

// Gives the names in the order the analytics store returns them. It goes through manager(), so it
// throws when there is no advert manager.
std::vector<std::string> AdsFixture::events() {
  std::vector<std::string> names;
  for (const AnalyticsEvent& e : OnlineSdks::of(manager())->analytics().storedEvents()) names.push_back(e.name);
  return names;
}

}  // namespace pinrova::test
