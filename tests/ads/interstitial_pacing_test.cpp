// The per-throw interstitial rule of the match controller with the real ad manager and the
// embedded advert-id document and catalogue (no network): ShowNo 3, 0 and 1, and the throw at
// which no interstitial is ready.

#include <gtest/gtest.h>

#include "ads/g_ad_manager.hpp"
#include "ads/online_sdks.hpp"
#include "match/controller/controller_fixture.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"

namespace pinrova::test {
namespace {

class InterstitialPacingTest : public ::testing::Test {
 protected:
  InterstitialPacingTest() {
    GAdManager::forgetProcessState();
    ControllerOptions options;
    options.adverts = true;
    options.scene["objects"].push_back({{"name", "AdManager"}, {"components", {{{"type", "GAdManager"}}}}});
    fixture = std::make_unique<ControllerFixture>(options);
    // The app-open advert comes first; the player closes it.
    EXPECT_TRUE(framesUntil([&] { return shown(); }));
    close();
    EXPECT_TRUE(framesUntil([&] { return ads().interstitialReadyNow(); }));
    // No consent script in this scene: the answer is given here, so events are stored.
    OnlineSdks::of(*GAdManager::inst)->analytics().setCollectionAllowed(true);
    fixture->beginMatch(1);
  }
  ~InterstitialPacingTest() override {
    fixture.reset();
    GAdManager::forgetProcessState();
  }

  struct Ads {
    GAdManager& m;
    bool interstitialReadyNow() const { return m._interstitialAd && m._interstitialAd->canShowAd(); }
  };
  Ads ads() { return {*GAdManager::inst}; }
  bool framesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) fixture->frames(1);
    return done();
  }
  bool shown() { return fixture->engine().scenes().find("HouseAdsOverlay/FullScreen") != nullptr; }
  void close() {
    GameObject* button = fixture->engine().scenes().find("HouseAdsOverlay/FullScreen/CloseBtn");
    ASSERT_TRUE(button);
    button->getComponent<Button>()->click();
    ASSERT_TRUE(framesUntil([&] { return ads().interstitialReadyNow(); }));
  }
  // One throw; true when it brought up an interstitial.
  bool throwShows() {
    fixture->bowl(3);
    return shown();
  }
  int interShowEvents() {
    int count = 0;
    for (const AnalyticsEvent& e : OnlineSdks::of(*GAdManager::inst)->analytics().storedEvents())
      count += e.name == "InterShow";
    return count;
  }

  std::unique_ptr<ControllerFixture> fixture;
};

TEST_F(InterstitialPacingTest, TheEmbeddedDocumentShowsOneAfterEveryThirdThrow) {
  EXPECT_EQ(GAdManager::inst->ShowNo, 3);
  std::vector<int> showingThrows;
  for (int t = 1; t <= 7; ++t) {
    if (throwShows()) {
      showingThrows.push_back(t);
      EXPECT_EQ(fixture->ms().count, 0);
      close();
    }
  }
  EXPECT_EQ(showingThrows, (std::vector<int>{3, 6}));
  EXPECT_EQ(interShowEvents(), 2);
}

TEST_F(InterstitialPacingTest, ShowNoZeroNeverShowsOneAfterAThrow) {
  GAdManager::inst->ShowNo = 0;
  for (int t = 1; t <= 6; ++t) EXPECT_FALSE(throwShows()) << t;
  EXPECT_EQ(fixture->ms().count, 6);
}

TEST_F(InterstitialPacingTest, ShowNoOneShowsAfterEveryThrowUntilOneFindsNoneReady) {
  GAdManager& m = *GAdManager::inst;
  m.ShowNo = 1;
  EXPECT_TRUE(throwShows());
  close();
  EXPECT_TRUE(throwShows());
  close();
  // No interstitial at the next throw: the counter runs past ShowNo and the rule goes quiet.
  m._interstitialAd->destroy();
  m._interstitialAd.reset();
  EXPECT_FALSE(throwShows());
  m.LoadInterstitialAd();
  ASSERT_TRUE(framesUntil([&] { return ads().interstitialReadyNow(); }));
  EXPECT_FALSE(throwShows());
  EXPECT_FALSE(throwShows());
  EXPECT_EQ(fixture->ms().count, 3);
  // Until the counter is set back to 0 (a match start, game over or a confirmed message box).
  fixture->ms().count = 0;
  EXPECT_TRUE(throwShows());
}

TEST_F(InterstitialPacingTest, TheGameOverCallShowsOneWhateverTheCounter) {
  GAdManager::inst->ShowNo = 0;
  fixture->ms().ShowInterstitialInvoke();
  EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace pinrova::test
