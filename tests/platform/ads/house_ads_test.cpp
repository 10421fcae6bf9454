/*
 * Runs the advert SDK from catalogue download to tap without a network or a screen. A
 * FakeHttpClient gives prepared replies, a HeadlessAdPresenter holds what would be on screen and
 * takes the taps, and HeadlessAppServices notes the links opened. Loads and most events are
 * answered in a later frame, so a test calls sdk() first, starts a load or shows an advert, and
 * then steps frames before it looks at the result.
 */
#include "platform/ads/house_ads.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/ads/headless_ad_presenter.hpp"
#include "platform/ads/native_ad.hpp"
#include "platform/core/log.hpp"
#include "platform/net/fake_http_client.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova {
namespace {

constexpr const char* kCatalogue = "https://ads.example/catalogue.json";
// What the relative picture path in the test catalogue resolves to against kCatalogue. The fake
// client matches on the full address, so the two must agree.
constexpr const char* kPicture = "https://ads.example/pictures/shop.png";
constexpr const char* kIcon = "https://ads.example/pictures/shop_icon.png";

// Gives the bytes of a real shipped image, so the decoding in the SDK is exercised too. Binary
// mode keeps the bytes unchanged on platforms that translate line ends.
std::string shippedPicture(const std::string& name) {
  std::ifstream in(std::string(PINROVA_SOURCE_DIR) + "/assets/ads/pictures/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// An SDK on a fake network: one creative with a picture and an icon, one with neither an icon
// nor a format other than native.
class HouseAdsTest : public ::testing::Test {
 protected:
  HouseAdsTest() {
    log::setEchoToStderr(false);
    // The first creative names no formats and so suits them all; the second is limited to native.
    // Banner and full-screen loads can therefore get just the first, which makes their results
    // predictable.
    http.respondOk(kCatalogue, R"({"creatives": [
        {"id": "shop", "headline": "New balls", "body": "Unlock skins.", "callToAction": "VISIT",
         "picture": "pictures/shop.png", "icon": "pictures/shop_icon.png", "link": "https://www.pinrova.example/shop",
         "rewardType": "coins", "rewardAmount": 100},
        {"id": "plain", "formats": ["native"], "headline": "No icon", "body": "Text only.",
         "link": "https://www.pinrova.example/plain"}]})");
    http.respondOk(kPicture, shippedPicture("shop.png"));
    http.respondOk(kIcon, shippedPicture("shop_icon.png"));
  }
  ~HouseAdsTest() override { log::setEchoToStderr(true); }

  // Creates a new SDK in place of the previous one, if there was one. It must run before frames()
  // or loaded(), since ads is null until then.
  HouseAds& sdk(HouseAdsConfig config = {}) {
    if (config.catalogueUrl.empty()) config.catalogueUrl = kCatalogue;
    ads = HouseAds::create(config, http, app, presenter);
    return *ads;
  }
  // A frame: downloads, then the SDK's step.
  void frames(int count = 1, double realSeconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      // Downloads are polled before the SDK's step, so a reply that arrives in this frame can be
      // used in the same frame.
      http.poll();
      ads->update(realSeconds);
    }
  }
  template <class Ad>
  std::shared_ptr<Ad> loaded(const std::string& unitId = "unit") {
    std::shared_ptr<Ad> result;
    std::optional<AdError> failure;
    Ad::load(*ads, unitId, AdRequest{}, [&](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
      result = std::move(ad);
      failure = std::move(error);
    });
    // Enough frames for the catalogue and the pictures to arrive. The answer is written into the
    // local variables above, so it has to come before this function returns.
    frames(4);
    // The message is built just when the check fails, that is when failure holds an error to read.
    EXPECT_FALSE(failure) << failure->text();
    return result;
  }

  log::Capture logs;
  FakeHttpClient http;
  HeadlessAppServices app;
  HeadlessAdPresenter presenter;
  // Declared last and so destroyed first, while the client, services and presenter it was created
  // with still exist.
  std::shared_ptr<HouseAds> ads;
};

TEST_F(HouseAdsTest, InitialisesOnceAndAnswersEveryCallerInALaterFrame) {
  sdk();
  int answers = 0;
  ads->initialize([&](const InitializationStatus& status) {
    EXPECT_TRUE(status.ready);
    ++answers;
  });
  EXPECT_EQ(answers, 0);  // never inside the call
  frames(3);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(ads->creativeCount(), 2u);

  ads->initialize([&](const InitializationStatus&) { ++answers; });
  // Even when the SDK is ready, the answer waits for the next frame, so callers can depend on one
  // order of events.
  EXPECT_EQ(answers, 1);
  frames();
  EXPECT_EQ(answers, 2);
  // The second call used the catalogue already loaded and asked for nothing.
  EXPECT_EQ(http.requestedUrls(), std::vector<std::string>{kCatalogue});
}

TEST_F(HouseAdsTest, AnInterstitialShowsOnceAndReportsOpenedAndClosed) {
  sdk();
  auto ad = loaded<InterstitialAd>();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->canShowAd());
  std::vector<std::string> events;
  ad->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
  ad->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };
  ad->onAdFullScreenContentFailed = [&](const AdError& e) { events.push_back("failed " + e.message); };

  ad->show();
  ASSERT_TRUE(presenter.fullScreen());
  EXPECT_EQ(presenter.fullScreen()->headline, "New balls");
  EXPECT_FALSE(presenter.fullScreen()->picture.empty());
  EXPECT_EQ(presenter.countdown(), 0);  // an interstitial can be closed at once
  // The advert is used up as soon as it is shown, not when it is closed.
  EXPECT_FALSE(ad->canShowAd());
  frames();
  presenter.tapFullScreen();  // the advert itself opens its link, through the safe service
  presenter.tapClose();
  EXPECT_FALSE(presenter.fullScreen());
  frames();
  // A second show puts nothing on screen and arrives as a failed event in a later frame, which is
  // why frames() follows before the events are compared.
  ad->show();
  frames();
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed", "failed The ad has already been shown."}));
  EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"https://www.pinrova.example/shop"});
}

TEST_F(HouseAdsTest, ARewardedAdvertPaysWhenItsCountdownIsOverAndOnlyThenCanClose) {
  sdk();
  auto ad = loaded<RewardedAd>();
  ASSERT_TRUE(ad);
  std::optional<Reward> paid;
  bool closed = false;
  ad->onAdFullScreenContentClosed = [&] { closed = true; };
  ad->show([&](const Reward& reward) { paid = reward; });
  EXPECT_EQ(presenter.countdown(), 5);
  // 49 steps of 0.1 s leave 0.1 s of the 5. The countdown rounds up, so it still shows 1 and the
  // reward is not yet due.
  frames(49, 0.1);  // 4.9 s, counted in real time
  EXPECT_FALSE(paid);
  EXPECT_EQ(presenter.countdown(), 1);
  // Two steps reach 5.1 s. After one step the sum would be right at 5, where rounding could leave
  // it just short.
  frames(2, 0.1);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->type, "coins");
  EXPECT_DOUBLE_EQ(paid->amount, 100);
  EXPECT_EQ(presenter.countdown(), 0);
  EXPECT_FALSE(closed);
  presenter.tapClose();
  frames();
  EXPECT_TRUE(closed);
}

TEST_F(HouseAdsTest, ARewardedAdvertClosedBeforeTheEndPaysNothing) {
  sdk();
  auto ad = loaded<RewardedAd>();
  ASSERT_TRUE(ad);
  bool paid = false, closed = false;
  ad->onAdFullScreenContentClosed = [&] { closed = true; };
  ad->show([&](const Reward&) { paid = true; });
  frames(10, 0.1);
  presenter.tapClose();
  // One second had passed before closing. Eight more go well beyond the five-second mark, which
  // shows that the countdown does not run on and pay after the close.
  frames(80, 0.1);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(paid);
}

TEST_F(HouseAdsTest, LoadsThatCannotFillAnswerWithTheSdkError) {
  struct Case {
    const char* what;
    HouseAdsConfig config;
    std::string unitId;
    std::function<void(FakeHttpClient&)> network;
    AdErrorCode code;
  };
  // The failed download and the damaged image are kept apart by their codes: a 404 is a
  // NetworkError, while a picture that arrives but is cut to its first 300 bytes cannot be decoded
  // and is an InternalError.
  const auto noPicture = [](FakeHttpClient& h) { h.respond(kPicture, {false, 404, {}, "HTTP 404"}); };
  const auto corruptPicture = [](FakeHttpClient& h) {
    h.respondOk(kPicture, shippedPicture("shop.png").substr(0, 300));
  };
  HouseAdsConfig noFill;
  noFill.fill = false;
  for (const Case& c : {Case{"empty unit id", {}, "", {}, AdErrorCode::InvalidRequest},
                        Case{"fill switched off", noFill, "unit", {}, AdErrorCode::NoFill},
                        Case{"picture missing", {}, "unit", noPicture, AdErrorCode::NetworkError},
                        Case{"picture corrupt", {}, "unit", corruptPicture, AdErrorCode::InternalError}}) {
    SCOPED_TRACE(c.what);
    // Changes the reply before the new SDK is created, so the load meets it. Cases without a
    // network step hold an empty std::function, which would throw if called.
    if (c.network) c.network(http);
    sdk(c.config);
    std::optional<AdError> failure;
    bool delivered = false;
    InterstitialAd::load(*ads, c.unitId, AdRequest{},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
                           delivered = ad != nullptr;
                           failure = e;
                         });
    frames(4);
    EXPECT_FALSE(delivered);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, c.code) << failure->text();
    // Puts the good picture back, so a broken reply does not leak into the next case.
    http.respondOk(kPicture, shippedPicture("shop.png"));
  }
}

TEST_F(HouseAdsTest, ACatalogueThatDoesNotArriveLeavesAReadySdkWithNoFill) {
  HouseAdsConfig config;
  // No reply is registered for this address, so the download fails.
  config.catalogueUrl = "https://ads.example/missing.json";
  sdk(config);
  std::optional<AdError> failure;
  RewardedAd::load(*ads, "unit", AdRequest{},
                   [&](std::shared_ptr<RewardedAd>, std::optional<AdError> e) { failure = e; });
  frames(4);
  // A failed catalogue still ends the initialisation, so callers waiting for it are answered; the
  // lack of creatives then shows as NoFill on each load.
  EXPECT_TRUE(ads->isInitialized());
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, AdErrorCode::NoFill);
  EXPECT_TRUE(logs.contains("catalogue https://ads.example/missing.json not used"));
}

TEST_F(HouseAdsTest, OneFullScreenAdvertAtATimeAndAnAppOpenAdvertExpires) {
  sdk();
  auto first = loaded<InterstitialAd>();
  auto second = loaded<AppOpenAd>();
  ASSERT_TRUE(first && second);
  std::optional<AdError> failure;
  second->onAdFullScreenContentFailed = [&](const AdError& e) { failure = e; };
  first->show();
  EXPECT_FALSE(second->canShowAd());
  // The second advert does not replace or queue behind the first; it reports AnotherAdShowing
  // through its failed event.
  second->show();
  frames();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, AdErrorCode::AnotherAdShowing);
  presenter.tapClose();

  auto stale = loaded<AppOpenAd>();
  ASSERT_TRUE(stale);
  EXPECT_TRUE(stale->canShowAd());
  // A single frame of 14401 s, one second more than four hours, takes the loaded advert past its
  // lifetime.
  frames(1, 4 * 3600 + 1);
  EXPECT_FALSE(stale->canShowAd());
  EXPECT_NE(stale->responseInfo().find("\"creative\": \"shop\""), std::string::npos);
}

TEST_F(HouseAdsTest, ABannerStaysUpUntilDestroyedAndItsTapOpensTheLink) {
  sdk();
  auto banner = BannerView::create(*ads, "unit", AdSize::banner(), AdPosition::Bottom);
  banner->loadAd(AdRequest{});
  EXPECT_FALSE(presenter.banner());
  frames(4);
  ASSERT_TRUE(presenter.banner());
  EXPECT_EQ(presenter.bannerPosition(), AdPosition::Bottom);
  EXPECT_EQ(presenter.banner()->headline, "New balls");
  presenter.tapBanner();
  EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"https://www.pinrova.example/shop"});

  // Hidden for a match and back after it, with the creative it had.
  banner->hide();
  EXPECT_FALSE(presenter.banner());
  // Shown again without a frame in between, so the banner uses the creative it kept and does not
  // load anew.
  banner->show();
  ASSERT_TRUE(presenter.banner());
  EXPECT_EQ(presenter.banner()->headline, "New balls");
  banner->destroy();
  EXPECT_FALSE(presenter.banner());

  // An empty unit id never shows a banner; the log says why.
  auto unnamed = BannerView::create(*ads, "", AdSize::banner(), AdPosition::Bottom);
  unnamed->loadAd(AdRequest{});
  frames(4);
  EXPECT_FALSE(presenter.banner());
  EXPECT_TRUE(logs.contains("banner \"\" did not load: Code: 1", log::Level::Info));
}

TEST_F(HouseAdsTest, NativeAdvertsCarryTheirAssetsAndMayLackAnIcon) {
  sdk();
  std::vector<std::shared_ptr<NativeAd>> adverts;
  auto loader = std::make_shared<AdLoader>(*ads, "unit");
  loader->forNativeAd().onNativeAdLoaded = [&](std::shared_ptr<NativeAd> ad) { adverts.push_back(std::move(ad)); };
  loader->onAdFailedToLoad = [](const AdError& e) { ADD_FAILURE() << e.text(); };
  loader->loadAd(AdRequest{});
  frames(4);
  // The first load took the shop creative, which suits native as well, so the second gets the one
  // without an icon.
  loader->loadAd(AdRequest{});  // the rotation's next native creative
  frames(4);
  ASSERT_EQ(adverts.size(), 2u);
  EXPECT_EQ(adverts[0]->headlineText(), "New balls");
  EXPECT_EQ(adverts[0]->bodyText(), "Unlock skins.");
  EXPECT_FALSE(adverts[0]->iconTexture().empty());
  EXPECT_EQ(adverts[1]->headlineText(), "No icon");
  // A missing icon gives an empty texture and not a failed load, so code that shows native adverts
  // has to check for it.
  EXPECT_TRUE(adverts[1]->iconTexture().empty());
}

TEST_F(HouseAdsTest, AnAdvertThatOutlivesItsSdkDoesNothing) {
  sdk();
  auto ad = loaded<InterstitialAd>();
  ASSERT_TRUE(ad);
  // Drops the fixture's pointer to the SDK while the advert is still held. The advert must notice
  // that the SDK is gone, refuse to show and leave the presenter alone.
  ads.reset();
  EXPECT_FALSE(ad->canShowAd());
  ad->show();
  EXPECT_FALSE(presenter.fullScreen());
}

}  // namespace
}  // namespace pinrova
