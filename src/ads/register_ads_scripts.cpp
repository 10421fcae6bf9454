/*
 * Publishes the scripts of this folder to the class registry under fixed names. Code that knows a
 * script only by text, such as the automation driver, finds the class by that name and then reads
 * its fields or calls its methods through the member pointers and lambdas given here. The strings
 * are therefore an interface of their own: renaming a C++ member leaves them valid, while changing
 * a string breaks whoever looks it up.
 */
#include "ads/g_ad_manager.hpp"
#include "ads/native_ad_handler.hpp"
#include "ads/new_game_promo.hpp"
#include "ads/startup_scripts.hpp"
#include "platform/scene/class_registry.hpp"

namespace pinrova {

// Has to run before the first lookup by name, since a class that is not yet added is simply not
// found.
void registerAdsScripts() {
  ClassRegistry& registry = ClassRegistry::instance();
  // The static "inst" has a special role: the automation driver uses it to pick the running ad
  // manager when a target names only the class. The handle properties test for null before asking
  // the advert, so they read false when no advert is held.
  registry.add<GAdManager>("GAdManager")
      .staticField("inst", &GAdManager::inst)
      .staticField("created", &GAdManager::created)
      .field("BannerID", &GAdManager::BannerID)
      .field("InterID", &GAdManager::InterID)
      .field("AppOpenID", &GAdManager::AppOpenID)
      .field("RewardID", &GAdManager::RewardID)
      .field("NativeID", &GAdManager::NativeID)
      .field("jsonURL", &GAdManager::jsonURL)
      .field("rewardno", &GAdManager::rewardno)
      .field("ShowNo", &GAdManager::ShowNo)
      // Read-only views of the SDK handles, for tests and automation scripts.
      .property<bool>("sdkReady", [](const GAdManager& m) { return m.sdkReady(); }, {})
      .property<bool>("interstitialReady",
                      [](const GAdManager& m) { return m._interstitialAd && m._interstitialAd->canShowAd(); }, {})
      .property<bool>("rewardedReady", [](const GAdManager& m) { return m._rewardedAd && m._rewardedAd->canShowAd(); },
                      {})
      .property<bool>("bannerLoaded", [](const GAdManager& m) { return m._bannerView && m._bannerView->isLoaded(); },
                      {})
      .property<bool>("IsAdAvailable", [](const GAdManager& m) { return m.IsAdAvailable(); }, {})
      .method("LoadBannerAd", &GAdManager::LoadBannerAd)
      .method("RequestBannerAd", &GAdManager::RequestBannerAd)
      .method("DestroyBannerAd", &GAdManager::DestroyBannerAd)
      .method("LoadInterstitialAd", &GAdManager::LoadInterstitialAd)
      .method("ShowInterstitialAd", &GAdManager::ShowInterstitialAd)
      .method("LoadRewardedAd", &GAdManager::LoadRewardedAd)
      .method("Reward", &GAdManager::Reward)
      .method("LoadAppOpenAd", &GAdManager::LoadAppOpenAd)
      .method("ShowAppOpenAd", &GAdManager::ShowAppOpenAd);

  registry.add<NativeAdHandler>("NativeAdHandler")
      .field("AdIconTexture", &NativeAdHandler::AdIconTexture)
      .field("AdHeadline", &NativeAdHandler::AdHeadline)
      .field("AdDescription", &NativeAdHandler::AdDescription)
      .field("AdLoaded", &NativeAdHandler::AdLoaded)
      .property<bool>("hasAdvert", [](const NativeAdHandler& h) { return h.hasAdvert(); }, {});

  // promoActive is registered as static and can be read with no promotion object alive.
  registry.add<newGamePromo>("newGamePromo")
      .staticField("promoActive", &newGamePromo::promoActive)
      .field("MoreGamesDataArray", &newGamePromo::MoreGamesDataArray)
      .method("onClickMoreGamesImage", &newGamePromo::onClickMoreGamesImage)
      .method("onClickMoreGamesClose", &newGamePromo::onClickMoreGamesClose)
      .method("onClickGMGBtn", &newGamePromo::onClickGMGBtn)
      .method("goToMoreGamesStore", &newGamePromo::goToMoreGamesStore);

  registry.add<GDPRScript>("GDPRScript");
  // Turns true once the dependency check has passed and the script has stored the application
  // instance.
  registry.add<analyticsSetup>("analyticsSetup")
      .property<bool>("ready", [](const analyticsSetup& s) { return s.application() != nullptr; }, {});
  registry.add<CrashReportInit>("CrashReportInit");
}

}  // namespace pinrova
