/*
 * Requests a native advert at the first frame and, when one arrives, copies its icon and texts
 * into the panel's widgets before showing the holder. The request goes out through an AdLoader
 * built on the shared OnlineSdks object, and the answer returns through a LiveRef, so a panel
 * destroyed in the meantime is skipped. Advert and loader are kept as members, which holds both
 * beyond the method that received or made them.
 */
#include "ads/native_ad_handler.hpp"

#include "ads/g_ad_manager.hpp"
#include "ads/live_ref.hpp"
#include "ads/online_sdks.hpp"
#include "platform/core/log.hpp"

namespace pinrova {

void NativeAdHandler::onFirstFrame() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (sdks) sdks->ads().initialize({});
  if (AdLoaded) AdLoaded->setActive(false);
  // With no ad manager the id is an empty string, so a missing manager and a missing id end in the
  // same error, with the holder still hidden.
  const std::string nativeId = GAdManager::inst ? GAdManager::inst->NativeID : std::string();
  if (nativeId.empty()) {
    log::error("Native AdIds null to load properly!");
    return;
  }
  if (!sdks) return;
  log::info("Loadnative");
  loader_ = std::make_shared<AdLoader>(sdks->ads(), nativeId);
  loader_->forNativeAd();
  LiveRef<NativeAdHandler> self(*this);
  loader_->onNativeAdLoaded = [self](std::shared_ptr<NativeAd> ad) {
    if (NativeAdHandler* handler = self.get()) handler->onNativeAdLoaded(std::move(ad));
  };
  loader_->onAdFailedToLoad = [](const AdError& error) { log::info("Native ad failed to load: {}", error.message); };
  loader_->loadAd(AdRequest{});
}

void NativeAdHandler::onNativeAdLoaded(std::shared_ptr<NativeAd> ad) {
  log::info("Native ad loaded.");
  nativeAd = std::move(ad);
  log::info("{}", nativeAd->iconTexture().empty() ? "null" : "notnull");
  if (AdIconTexture) AdIconTexture->texture = nativeAd->iconTexture();
  if (AdHeadline) AdHeadline->setText(nativeAd->headlineText());
  if (AdDescription) AdDescription->setText(nativeAd->bodyText());
  // A widget that is not set counts as a failed registration; a failure is only logged, and the
  // panel is still shown.
  if (!AdIconTexture || !nativeAd->registerIconImageGameObject(AdIconTexture->gameObject()))
    log::info("error registering icon");
  if (!AdHeadline || !nativeAd->registerHeadlineTextGameObject(AdHeadline->gameObject()))
    log::info("error registering headline");
  if (!AdDescription || !nativeAd->registerBodyTextGameObject(AdDescription->gameObject())) {
    log::info("error registering description");
  }
  if (AdLoaded) AdLoaded->setActive(true);
}

}  // namespace pinrova
