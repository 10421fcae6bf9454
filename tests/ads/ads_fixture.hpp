#pragma once
// A whole engine on a small scene with the ad manager and the online start-up scripts, talking
// over real HTTP to the adverts' test server. Stand-ins for the shop entries and the match
// controller record the grants the manager makes by name, and carry the controller's statics the
// promotion reads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ad_test_server.hpp"
#include "ads/g_ad_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova::test {

// Registered as "ballselect", "trailselect" and "mainScript": every grant method adds its name.
class GrantRecorder : public Behaviour {
 public:
  static inline std::vector<std::string> grants;
  static inline std::string curScreen = "MainMenu";
  static inline int startupCounter = 1;
  static inline int THIS_GAME_ID = 29;
};

struct AdsOptions {
  nlohmann::json settings = nlohmann::json::object();  // on top of the fixture's own
  nlohmann::json extraObjects = nlohmann::json::array();
  int detail = 0;              // the preference "Detail": 1 once the first-run notice was acknowledged
  bool nativeIconView = true;  // false leaves the native panel's icon field unset
};

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture();
  ~AdsFixture() override;

  // Starts the engine on the scene; call once per test after setting the server's modes.
  void start(AdsOptions options = {});
  // Ticks 1/60 s frames until `done` holds, failing the test after `realSeconds` of wall time.
  bool runUntil(const std::function<bool()>& done, double realSeconds = 5.0);
  void frames(int count);
  // The live manager (GAdManager::inst); fails the test when there is none.
  GAdManager& manager();
  GameObject* object(const std::string& path);
  bool overlayShowing() { return object("HouseAdsOverlay/FullScreen") != nullptr; }
  // The close control, clicked as the player would; before a rewarded advert's countdown is over
  // this is the player leaving it early.
  void closeAdvert();
  // Analytics events stored so far.
  std::vector<std::string> events();
  HeadlessAppServices& app() { return static_cast<HeadlessAppServices&>(engine_->app()); }
  Engine& engine() { return *engine_; }

  AdTestServer server;
  log::Capture logs;
  TempDir dir;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace pinrova::test
