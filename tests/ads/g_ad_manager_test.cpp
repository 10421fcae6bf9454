// The ad manager against the test server: every row of its failure table, the banner decisions,
// the rewarded grants, and a second manager object.

#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "platform/net/http_client.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

class GAdManagerTest : public AdsFixture {
 protected:
  // Waits for the ids, the SDK and the loads: the app-open advert comes up first and is closed.
  void startReady(AdsOptions options = {}) {
    start(std::move(options));
    ASSERT_TRUE(runUntil([&] { return GAdManager::inst && manager().sdkReady() && overlayShowing(); }));
    closeAdvert();
    ASSERT_TRUE(runUntil([&] { return manager()._interstitialAd && manager()._rewardedAd; }));
  }
  // A rewarded advert watched to the end (its countdown is 5 s of real time) and closed.
  void watchRewarded(int rewardNumber) {
    manager().Reward(rewardNumber);
    ASSERT_TRUE(runUntil([&] { return object("HouseAdsOverlay/FullScreen/CloseBtn") != nullptr; }, 10));
    closeAdvert();
    ASSERT_TRUE(runUntil([&] { return manager()._rewardedAd && manager()._rewardedAd->canShowAd(); }));
  }
};

TEST_F(GAdManagerTest, AGoodDocumentGivesEveryFormatAndTheAppOpenAdvertOnce) {
  start();
  ASSERT_TRUE(runUntil([&] { return GAdManager::inst && overlayShowing(); }));
  GAdManager& m = manager();
  EXPECT_EQ(m.BannerID, "test-banner");
  EXPECT_EQ(m.InterID, "test-interstitial");
  EXPECT_EQ(m.NativeID, "test-native");
  EXPECT_EQ(m.AppOpenID, "test-appopen");
  EXPECT_EQ(m.RewardID, "test-rewarded");
  EXPECT_EQ(m.ShowNo, 3);
  EXPECT_TRUE(m.IsAdAvailable());
  EXPECT_TRUE(logs.contains("App open ad loaded with response : ", log::Level::Info));
  EXPECT_EQ(engine().time().timeScale(), 0.0);  // the game waits behind a full-screen advert
  closeAdvert();
  ASSERT_TRUE(runUntil([&] { return m._interstitialAd && m._rewardedAd; }));
  EXPECT_EQ(engine().time().timeScale(), 1.0);
  EXPECT_FALSE(m.appOpenAd->canShowAd());  // shown once, never loaded again
  EXPECT_EQ(server.requestCount("/adids.json"), 1);
  // The analytics layer becomes ready on its own thread, so the event may land a few frames later.
  ASSERT_TRUE(runUntil([&] { return !events().empty(); }));
  EXPECT_EQ(events(), std::vector<std::string>{"GameOpen"});
  // The manager's object outlives the scene.
  EXPECT_EQ(&m.gameObject().scene(), &engine().scenes().persistentScene());
}

TEST_F(GAdManagerTest, AFailedDocumentRequestEndsQuietlyAndTheGameRunsWithoutAdverts) {
  for (ServeMode mode : {ServeMode::NotFound, ServeMode::ServerError, ServeMode::Slow, ServeMode::Oversized}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GAdManager::forgetProcessState();
    server.serve("/adids.json", mode);
    log::Capture capture;
    start();
    frames(150);  // 2.5 s of frames; the slow answer takes 3 s and the timeout is 1 s
    ASSERT_TRUE(runUntil([&] { return capture.contains("HTTP GET"); }, 3));
    frames(10);
    GAdManager& m = manager();
    EXPECT_FALSE(m.sdkReady());
    EXPECT_TRUE(m.BannerID.empty());
    EXPECT_FALSE(capture.contains("JSON response is empty."));
    EXPECT_FALSE(capture.contains("AdIds failed to load properly"));
    m.Reward(7);
    m.ShowInterstitialAd();
    frames(5);
    EXPECT_FALSE(overlayShowing());
    EXPECT_TRUE(GrantRecorder::grants.empty());
    EXPECT_GE(server.requestCount("/adids.json"), 1);
  }
}

TEST_F(GAdManagerTest, AnUnusableDocumentIsLoggedAndNothingLoads) {
  struct Case {
    ServeMode mode;
    const char* message;
  };
  for (const Case& c : {Case{ServeMode::EmptyBody, "JSON response is empty."},
                        Case{ServeMode::InvalidJson, "is not usable: not valid JSON"},
                        Case{ServeMode::AllIdsEmpty, "AdIds failed to load properly! JSON might be incorrect."}}) {
    SCOPED_TRACE(c.message);
    GAdManager::forgetProcessState();
    server.serve("/adids.json", c.mode);
    log::Capture capture;
    start();
    ASSERT_TRUE(runUntil([&] { return capture.contains(c.message); }));
    frames(30);
    EXPECT_FALSE(manager().sdkReady());
    EXPECT_FALSE(manager()._interstitialAd);
    EXPECT_FALSE(overlayShowing());
  }
  // A document that is a JSON array is as unusable as one that does not parse.
  GAdManager::forgetProcessState();
  server.setBody("/adids.json", "[1, 2, 3]");
  server.serve("/adids.json", ServeMode::Good);
  start();
  ASSERT_TRUE(runUntil([&] { return logs.contains("is not usable: document is not a JSON object"); }));
}

TEST_F(GAdManagerTest, OneEmptyIdSilencesOnlyItsFormatEachTimeItsLoadIsAsked) {
  server.serve("/adids.json", ServeMode::OneIdEmpty);
  start();
  ASSERT_TRUE(runUntil([&] { return GAdManager::inst && manager().sdkReady() && overlayShowing(); }));
  closeAdvert();
  ASSERT_TRUE(runUntil([&] { return manager()._rewardedAd != nullptr; }));
  EXPECT_FALSE(manager()._interstitialAd);
  manager().LoadInterstitialAd();
  int guards = 0;
  for (const auto& line : logs.lines()) guards += line.text == "Inter AdIds failed to load properly!";
  EXPECT_EQ(guards, 2);
  manager().ShowInterstitialAd();  // nothing to show: nothing happens
  frames(3);
  EXPECT_FALSE(overlayShowing());
}

TEST_F(GAdManagerTest, ADocumentWithOnlyTheNativeIdStartsTheSdkAndGuardsTheOtherFormats) {
  server.setBody("/adids.json", R"({"nativeid": "test-native", "showno": 2})");
  start({.settings = {}, .extraObjects = json::array(), .detail = 1});
  ASSERT_TRUE(runUntil([&] { return GAdManager::inst && manager().sdkReady(); }));
  frames(30);
  EXPECT_EQ(manager().NativeID, "test-native");
  for (const char* guard : {"Inter AdIds failed to load properly!", "Rewa AdIds failed to load properly!",
                            "App open AdIds failed to load properly!"}) {
    EXPECT_TRUE(logs.contains(guard)) << guard;
  }
  // The banner has no guard: it is made with an empty unit id, which the SDK does not fill.
  ASSERT_TRUE(manager()._bannerView);
  EXPECT_FALSE(manager()._bannerView->isLoaded());
  EXPECT_TRUE(logs.contains("banner \"\" did not load", log::Level::Info));
}

TEST_F(GAdManagerTest, AFormatWhoseLoadFailsStaysEmptyAndOnlyTheAppOpenFailureIsLogged) {
  for (const char* picture : {"/pictures/shop.png", "/pictures/versus.png"})
    server.serve(picture, ServeMode::CorruptPicture);
  start();
  ASSERT_TRUE(runUntil([&] { return logs.contains("app open ad failed to load an ad with error : Code: 0"); }));
  frames(60);
  EXPECT_FALSE(manager()._interstitialAd);
  EXPECT_FALSE(manager()._rewardedAd);
  EXPECT_FALSE(overlayShowing());
  EXPECT_EQ(server.requestCount("/adids.json"), 1);  // no retry of anything
}

TEST_F(GAdManagerTest, TheBannerFollowsTheFirstRunNoticeAndWaitsForTheIds) {
  struct Case {
    const char* what;
    int detail;
    bool askEarly;  // the notice's continue button pressed before the ids arrive
    bool banner;
  };
  for (const Case& c : {Case{"notice not yet acknowledged", 0, false, false},
                        Case{"acknowledged on an earlier run, boot scene gone", 1, false, true},
                        Case{"continue pressed before the ids", 0, true, true}}) {
    SCOPED_TRACE(c.what);
    GAdManager::forgetProcessState();
    start({.settings = {}, .extraObjects = json::array(), .detail = c.detail});
    if (c.askEarly) {
      manager().LoadBannerAd();
      EXPECT_FALSE(manager()._bannerView);
    }
    ASSERT_TRUE(runUntil([&] { return manager().sdkReady() && overlayShowing(); }));
    closeAdvert();
    if (c.banner) {
      ASSERT_TRUE(runUntil([&] { return manager()._bannerView && manager()._bannerView->isLoaded(); }));
    } else {
      frames(60);
      EXPECT_FALSE(manager()._bannerView);
    }
    EXPECT_EQ(object("HouseAdsOverlay/Banner") != nullptr, c.banner);
  }
}

TEST_F(GAdManagerTest, EachRewardNumberGrantsItsTableEntryAndOthersGrantNothing) {
  startReady();
  // The start's own event is stored behind the frame too: counted from before it, it would look
  // like a second event from the first reward.
  ASSERT_TRUE(runUntil([&] { return !events().empty(); }));
  struct Case {
    int number;
    std::vector<std::string> grants;
    const char* event;
  };
  const std::vector<Case> cases = {{1, {"AdsBallUnlock"}, "RewardBallUnlock"},
                                   {2, {"AdstrailUnlock"}, "RewardTrailUnlock"},
                                   {5, {"AdstrailUnlock2"}, "RewardTrailUnlock"},
                                   {7, {"GetReward"}, "RewardTrailUnlock"},
                                   {8, {"AdstrailUnlock3"}, "RewardTrailUnlock"},
                                   {11, {"AdstrailUnlock4"}, "RewardTrailUnlock"},
                                   {14, {"AdstrailUnlock5"}, "RewardTrailUnlock"},
                                   {99, {}, nullptr},
                                   {0, {}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    GrantRecorder::grants.clear();
    const std::size_t eventsBefore = events().size();
    watchRewarded(c.number);
    EXPECT_EQ(GrantRecorder::grants, c.grants);
    // The event is stored behind the frame: give it a moment on a loaded machine.
    if (c.event) runUntil([&] { return events().size() > eventsBefore; });
    const auto after = events();
    ASSERT_EQ(after.size(), eventsBefore + (c.event ? 1 : 0));
    if (c.event) {
      EXPECT_EQ(after.back(), c.event);
    }
  }
  EXPECT_TRUE(logs.contains("Rewarded ad rewarded the user. Type: Reward, amount: 1.", log::Level::Info));
}

TEST_F(GAdManagerTest, ARewardedAdvertClosedBeforeItsEndGrantsNothingAndTheNextOneLoads) {
  startReady();
  manager().Reward(7);
  frames(60);  // one of its five seconds
  closeAdvert();
  ASSERT_TRUE(runUntil([&] { return manager()._rewardedAd && manager()._rewardedAd->canShowAd(); }));
  EXPECT_TRUE(GrantRecorder::grants.empty());
  EXPECT_FALSE(logs.contains("Rewarded ad rewarded the user", log::Level::Info));
}

TEST_F(GAdManagerTest, AnInterstitialIsCountedShownAndReplaced) {
  startReady();
  // Events are held until the consent answer is in; the game's opening event says it is.
  ASSERT_TRUE(runUntil([&] { return !events().empty(); }));
  auto first = manager()._interstitialAd;
  manager().ShowInterstitialAd();
  EXPECT_TRUE(overlayShowing());
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back(), "InterShow");
  manager().ShowInterstitialAd();  // already on show: not sent again
  EXPECT_EQ(events().size(), 2u);
  closeAdvert();
  ASSERT_TRUE(runUntil([&] { return manager()._interstitialAd && manager()._interstitialAd != first; }));
  EXPECT_TRUE(manager()._interstitialAd->canShowAd());
}

TEST_F(GAdManagerTest, ASecondManagerObjectFetchesNothingAndLeavesTheFirstInCharge) {
  startReady();
  GAdManager& first = manager();
  Scene& scene = *engine().scenes().activeScene();
  GAdManager& second = scene.createObject("AdManager").addComponent<GAdManager>();
  frames(30);
  EXPECT_EQ(GAdManager::inst, &first);
  EXPECT_EQ(server.requestCount("/adids.json"), 1);
  ASSERT_TRUE(runUntil([&] { return !events().empty(); }));  // held until the consent answer is in
  EXPECT_EQ(events(), std::vector<std::string>{"GameOpen"});
  EXPECT_FALSE(second.sdkReady());
  EXPECT_EQ(&second.gameObject().scene(), &scene);  // it does not outlive its scene
}

}  // namespace
}  // namespace pinrova::test
