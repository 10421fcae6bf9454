// The native panel, the more-games promotion and the consent, analytics and crash-report
// start-up, against the test server.

#include <gtest/gtest.h>

#include "ads/native_ad_handler.hpp"
#include "ads/new_game_promo.hpp"
#include "ads/online_sdks.hpp"
#include "ads/startup_scripts.hpp"
#include "ads_fixture.hpp"
#include "platform/crash/crash_reporter.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/text.hpp"

namespace pinrova::test {
namespace {

using nlohmann::json;

// [SECTION] Native advert panel
class NativePanelTest : public AdsFixture {
 protected:
  // One creative, so every format gets it whatever the rotation.
  NativePanelTest() {
    // Runs in the constructor, so it is in place before any test calls start(). A test that needs
    // another catalogue calls setBody on the same path again before its own start().
    server.setBody("/catalogue.json", R"({"creatives": [{"id": "shop", "headline": "New balls in the shop",
        "body": "Unlock skins and trails.", "picture": "pictures/shop.png", "icon": "pictures/shop_icon.png",
        "link": "https://www.pinrova.example/shop"}]})");
  }
  // Shows the panel once the ids are in, as the game-over screen would.
  NativeAdHandler& showPanel() {
    // The wait comes before the activation: a panel that starts without ids logs an error and
    // stays hidden even after they arrive. EXPECT is used because ASSERT's bare return does not
    // compile in a function that returns a reference.
    EXPECT_TRUE(runUntil([&] { return GAdManager::inst && manager().sdkReady(); }));
    GameObject* panel = engine().scenes().activeScene()->findIncludingInactive("Canvas/NativeAdPanel");
    panel->setActive(true);
    return *panel->getComponent<NativeAdHandler>();
  }
  // Null while the holder is hidden, so the tests read this pointer as "is it on show".
  GameObject* holder() { return object("Canvas/NativeAdPanel/AdLoaded"); }
};

TEST_F(NativePanelTest, FillsItsWidgetsAndShowsTheHolderOnceAnAdvertArrives) {
  start();
  NativeAdHandler& handler = showPanel();
  frames(1);  // the panel's first frame hides the holder
  EXPECT_FALSE(holder());
  ASSERT_TRUE(runUntil([&] { return handler.hasAdvert(); }));
  ASSERT_TRUE(holder());
  EXPECT_EQ(handler.AdHeadline->text(), "New balls in the shop");
  EXPECT_EQ(handler.AdDescription->text(), "Unlock skins and trails.");
  EXPECT_FALSE(handler.AdIconTexture->texture.empty());
  EXPECT_TRUE(logs.contains("Loadnative", log::Level::Info));
  EXPECT_TRUE(logs.contains("notnull", log::Level::Info));
  // The registered views open the advert's link, through the safe service.
  handler.AdHeadline->gameObject().getComponent<Button>()->click();
  // The whole list is compared, so the click must open the link exactly once.
  EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"https://www.pinrova.example/shop"});
}

TEST_F(NativePanelTest, AnAdvertWithoutAnIconStillShowsItsTexts) {
  // Replaces the fixture's catalogue with a creative that has neither picture nor icon. A missing
  // icon is accepted, unlike one that is listed but does not decode, which fails the whole load.
  server.setBody("/catalogue.json",
                 R"({"creatives": [{"id": "plain", "headline": "Chase the 300", "body": "Twelve strikes.",
                                       "link": "https://www.pinrova.example/300"}]})");
  start();
  NativeAdHandler& handler = showPanel();
  ASSERT_TRUE(runUntil([&] { return handler.hasAdvert(); }));
  EXPECT_TRUE(holder());
  EXPECT_TRUE(handler.AdIconTexture->texture.empty());
  EXPECT_EQ(handler.AdHeadline->text(), "Chase the 300");
  EXPECT_TRUE(logs.contains("null", log::Level::Info));
}

TEST_F(NativePanelTest, AFailedRegistrationIsLoggedAndTheAdvertStillShows) {
  // With the icon field unset only that view's registration fails: the headline logs no error, and
  // the holder still comes up.
  start({.settings = {}, .extraObjects = json::array(), .detail = 0, .nativeIconView = false});
  NativeAdHandler& handler = showPanel();
  ASSERT_TRUE(runUntil([&] { return handler.hasAdvert(); }));
  EXPECT_TRUE(logs.contains("error registering icon", log::Level::Info));
  EXPECT_FALSE(logs.contains("error registering headline", log::Level::Info));
  EXPECT_TRUE(holder());
}

TEST_F(NativePanelTest, NoIdOrAFailedLoadLeavesTheHolderHidden) {
  // A panel that starts before the ids have arrived.
  start();
  // showPanel() cannot be used here, since it waits for the ids first. The panel is activated
  // straight after start(), before runUntil has given the request time to finish.
  GameObject* panel = engine().scenes().activeScene()->findIncludingInactive("Canvas/NativeAdPanel");
  panel->setActive(true);
  frames(1);
  EXPECT_TRUE(logs.contains("Native AdIds null to load properly!"));
  // The ids arriving later do not revive a panel that has already started: half a second of frames
  // afterwards the holder is still hidden.
  ASSERT_TRUE(runUntil([&] { return manager().sdkReady(); }));
  frames(30);
  EXPECT_FALSE(holder());

  // A load that fails: the icon does not decode.
  GAdManager::forgetProcessState();
  // Only the icon is corrupt; the catalogue and the main picture are still served well. One
  // undecodable image is enough to fail the native load.
  server.serve("/pictures/shop_icon.png", ServeMode::CorruptPicture);
  start();
  showPanel();
  ASSERT_TRUE(runUntil([&] { return logs.contains("Native ad failed to load: Internal error", log::Level::Info); }));
  frames(10);
  EXPECT_FALSE(holder());
}

// [SECTION] More-games promotion
class PromotionTest : public AdsFixture {
 protected:
  newGamePromo& promo() {
    return *engine().scenes().activeScene()->findIncludingInactive("Canvas/MoreGames")->getComponent<newGamePromo>();
  }
  bool overlayUp() { return object("Canvas/MoreGames/BGBlack") != nullptr; }
  // The error text on and the spinner off: what a failed download leaves.
  bool errorTextOn() {
    Scene& scene = *engine().scenes().activeScene();
    // activeSelf reads each object's own switch, not its parents'. The text can therefore count as
    // on while the Loading object above it is hidden, which is the state the failure test expects.
    return scene.findIncludingInactive("Canvas/MoreGames/Loading/ErrorText")->activeSelf() &&
           !scene.findIncludingInactive("Canvas/MoreGames/Loading/Round")->activeSelf();
  }
  void startSecondLaunch(json settings = json::object()) {
    // These are statics, which outlive the engine, so they are set before start(). The counter
    // must be past 1 or the promotion asks for nothing, and a promoActive left true by an earlier
    // run would end a wait on it at once.
    GrantRecorder::startupCounter = 2;
    newGamePromo::promoActive = false;
    start({.settings = std::move(settings)});
  }
};

TEST_F(PromotionTest, TheFirstStartAsksForNothing) {
  GrantRecorder::startupCounter = 1;
  start();
  frames(60);
  EXPECT_EQ(server.requestCount("/gmg/pxng-promo.php"), 0);
  EXPECT_FALSE(overlayUp());
}

TEST_F(PromotionTest, ARecordAndItsPictureCoverTheMainMenuAndPauseTheGameUntilTapped) {
  startSecondLaunch();
  ASSERT_TRUE(runUntil([&] { return newGamePromo::promoActive; }));
  EXPECT_EQ(server.lastQuery("/gmg/pxng-promo.php"), "id=29");
  EXPECT_TRUE(overlayUp());
  EXPECT_EQ(engine().time().timeScale(), 0.0);
  EXPECT_FALSE(promo().MoreGamesImageComp->texture.empty());
  // The record is split at its commas: the first field is the picture's address and the third,
  // index 2, is the link that a tap opens.
  EXPECT_EQ(promo().MoreGamesDataArray.size(), 3u);
  promo().onClickMoreGamesImage();
  EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"https://www.pinrova.example/new-game"});
  EXPECT_FALSE(newGamePromo::promoActive);
  EXPECT_FALSE(overlayUp());
  EXPECT_EQ(engine().time().timeScale(), 1.0);
}

TEST_F(PromotionTest, AFailedRecordOrPictureSwitchesOnTheHiddenErrorTextAndShowsNothing) {
  struct Case {
    const char* path;
    ServeMode mode;
  };
  // The first two cases fail the record itself, the last three the picture that a good record
  // names. Both stages must end in the same state.
  for (const Case& c : {Case{"/gmg/pxng-promo.php", ServeMode::NotFound}, Case{"/gmg/pxng-promo.php", ServeMode::Slow},
                        Case{"/promo.png", ServeMode::ServerError}, Case{"/promo.png", ServeMode::CorruptPicture},
                        Case{"/promo.png", ServeMode::Oversized}}) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(static_cast<int>(c.mode)));
    GAdManager::forgetProcessState();
    server.serve(c.path, c.mode);
    startSecondLaunch();
    // Four seconds of wall time, because the slow case fails only once the request has timed out.
    ASSERT_TRUE(runUntil([&] { return errorTextOn(); }, 4));
    EXPECT_FALSE(object("Canvas/MoreGames/Loading"));  // its holder is hidden: the player sees nothing
    EXPECT_FALSE(overlayUp());
    EXPECT_FALSE(newGamePromo::promoActive);
    // Puts the path back for the next case. Without it a record still failing from the second case
    // would keep the picture cases from ever asking for the picture.
    server.serve(c.path, ServeMode::Good);
  }
}

TEST_F(PromotionTest, ABlankRecordClosesTheOverlayAndSetsTheTimeScaleBack) {
  server.setBody("/gmg/pxng-promo.php", " \r\n\t ", "text/plain");
  startSecondLaunch();
  // Stopping the clock makes the reset visible: at a scale of 1.0 the wait below could end on the
  // request alone, before the blank answer had been handled.
  engine().time().setTimeScale(0.0);  // the player has paused a match by then
  ASSERT_TRUE(
      runUntil([&] { return server.requestCount("/gmg/pxng-promo.php") == 1 && engine().time().timeScale() == 1.0; }));
  EXPECT_EQ(server.requestCount("/promo.png"), 0);
  EXPECT_FALSE(overlayUp());
}

TEST_F(PromotionTest, ARecordOfOneFieldStillShowsThePictureButItsTapOpensNothing) {
  // No comma, so the array holds just the picture's address and there is no index 2 to open. The
  // tap still has to close the overlay.
  server.setBody("/gmg/pxng-promo.php", server.url("/promo.png"), "text/plain");
  startSecondLaunch();
  ASSERT_TRUE(runUntil([&] { return newGamePromo::promoActive; }));
  promo().onClickMoreGamesImage();
  EXPECT_TRUE(app().openedUrls().empty());
  EXPECT_FALSE(overlayUp());
}

TEST_F(PromotionTest, ALineBreakAtTheEndStaysInTheLinkWhichIsThenRefused) {
  // Fields are not trimmed, so the line break stays on the third one. The picture's address comes
  // first and is unaffected, which is why the promotion still appears.
  server.setBody("/gmg/pxng-promo.php", server.url("/promo.png") + ",x,https://www.pinrova.example/new\n",
                 "text/plain");
  startSecondLaunch();
  ASSERT_TRUE(runUntil([&] { return newGamePromo::promoActive; }));
  EXPECT_EQ(promo().MoreGamesDataArray[2], "https://www.pinrova.example/new\n");
  promo().onClickMoreGamesImage();
  EXPECT_TRUE(app().openedUrls().empty());
  EXPECT_TRUE(logs.contains("refused to open"));
}

TEST_F(PromotionTest, APictureThatArrivesAwayFromTheMainMenuIsDropped) {
  GrantRecorder::curScreen = "InGame";
  // No advert fills: an app-open advert arriving within the frames below would pause the game
  // by itself, on a loaded machine only.
  startSecondLaunch({{"advertsFill", false}});
  // The count shows that the picture was asked for, not that it has arrived; the frames that
  // follow give it time to land and be dropped.
  ASSERT_TRUE(runUntil([&] { return server.requestCount("/promo.png") == 1; }));
  frames(30);
  EXPECT_FALSE(newGamePromo::promoActive);
  EXPECT_FALSE(overlayUp());
  EXPECT_EQ(engine().time().timeScale(), 1.0);
}

TEST(PromotionAddresses, UseHttpsUnlessPlainHttpIsAllowed) {
  struct Case {
    const char* host;
    bool plain;
    const char* expected;
  };
  // Plain http is upgraded unless allowed, a missing scheme becomes https, and a trailing slash on
  // the host is not doubled. Another scheme or an empty host gives an empty address.
  for (const Case& c : {Case{"http://promo.example", false, "https://promo.example/gmg/pxng-promo.php?id=29"},
                        Case{"http://promo.example/", true, "http://promo.example/gmg/pxng-promo.php?id=29"},
                        Case{"promo.example", false, "https://promo.example/gmg/pxng-promo.php?id=29"},
                        Case{"file:///etc", false, ""}, Case{"", false, ""}}) {
    EXPECT_EQ(newGamePromo::promotionUrl(c.host, 29, c.plain), c.expected) << c.host;
  }
  EXPECT_EQ(newGamePromo::secureUrl("http://cdn.example/p.png", false), "https://cdn.example/p.png");
  EXPECT_EQ(newGamePromo::secureUrl("file:///p.png", true), "");
  // Empty fields are kept so that later ones hold their index: in "a,,c,d" the link position, 2,
  // is still "c". Only a record that is blank throughout gives no fields.
  EXPECT_EQ(newGamePromo::splitRecord("a,,c,d"), (std::vector<std::string>{"a", "", "c", "d"}));
  EXPECT_EQ(newGamePromo::splitRecord(" a , b"), (std::vector<std::string>{" a ", " b"}));
  EXPECT_TRUE(newGamePromo::splitRecord("  \n").empty());
}

// [SECTION] Consent, analytics and crash-report start-up
class StartupScriptsTest : public AdsFixture {};

TEST_F(StartupScriptsTest, WhereConsentIsNotRequiredTheFormIsNeverShown) {
  start();
  ASSERT_TRUE(
      runUntil([&] { return OnlineSdks::of(manager())->consent().consentStatus() == ConsentStatus::NotRequired; }));
  frames(30);
  EXPECT_FALSE(object("ConsentFormOverlay"));
  EXPECT_EQ(OnlineSdks::of(manager())->analytics().collectionAllowed(), true);
}

TEST_F(StartupScriptsTest, WhereConsentIsRequiredTheFormAsksUntilThePlayerAnswers) {
  // The region setting is what makes the form necessary here; the test above starts without it and
  // sees no form.
  start({.settings = {{"regionCode", "DE"}}});
  ASSERT_TRUE(runUntil([&] { return object("ConsentFormOverlay") != nullptr; }));
  Analytics& analytics = OnlineSdks::of(manager())->analytics();
  EXPECT_FALSE(analytics.collectionAllowed());  // GameOpen waits for the answer
  EXPECT_TRUE(analytics.storedEvents().empty());
  object("ConsentFormOverlay/Shade/Card/DoNotConsentBtn")->getComponent<Button>()->click();
  frames(30);
  EXPECT_FALSE(object("ConsentFormOverlay"));  // answered: not shown again
  EXPECT_EQ(analytics.collectionAllowed(), false);
  // The status says only that the question was answered, so a refusal also counts as "obtained";
  // the answer itself is kept under consent.choice.
  EXPECT_EQ(engine().prefs().getString("consent.status"), "obtained");
  EXPECT_EQ(engine().prefs().getString("consent.choice"), "denied");
  // The opening event held back during the question is not stored after a refusal.
  EXPECT_TRUE(analytics.storedEvents().empty());
}

TEST_F(StartupScriptsTest, WithNoConsentConfigurationTheErrorIsLoggedAndTheGameGoesOn) {
  // The region would require the form, but without its configuration there is none to show, and
  // the failure must end in a log line.
  server.serve("/consent.json", ServeMode::NotFound);
  start({.settings = {{"regionCode", "DE"}}});
  ASSERT_TRUE(runUntil([&] { return logs.contains("FormError(code: 2, message: Error making request"); }));
  frames(30);
  EXPECT_FALSE(object("ConsentFormOverlay"));
}

TEST_F(StartupScriptsTest, TheDependencyCheckNamesAFailingStatusAndPassesOnceTheCrashLayerIsIn) {
  start();
  // The half without crash handlers has to run first, because installing them affects the whole
  // process and would let the check pass.
  ASSERT_TRUE(
      runUntil([&] { return logs.contains("Could not resolve all analytics dependencies: UnavailableOther"); }));
  auto* setup = engine().scenes().find("OnlineServices")->getComponent<analyticsSetup>();
  EXPECT_FALSE(setup->application());
  EXPECT_FALSE(CrashReporter::reportsUncaughtExceptionsAsFatal());

  // With the crash handlers in place (as the game installs them at start) both scripts pass.
  ASSERT_TRUE(CrashReporter::install(dir.path() / "crash-reports", "test"));
  GAdManager::forgetProcessState();
  start();
  // The capture spans both starts and still holds the earlier failure line, so success is
  // recognised by a message that the first start did not wait for.
  ASSERT_TRUE(runUntil([&] { return logs.contains("apSdkApp [DEFAULT]", log::Level::Info); }));
  EXPECT_TRUE(CrashReporter::reportsUncaughtExceptionsAsFatal());
}

}  // namespace
}  // namespace pinrova::test
