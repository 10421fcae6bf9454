/*
 * Holds one banner's creative and its hidden and destroyed flags, and asks the SDK to draw the
 * banner or take it down. loadAd() sends a request and returns; the answer comes in a later SDK
 * update, is stored in loaded_ and is drawn unless the banner is hidden. The SDK is held weakly,
 * so once it is gone loads and shows do nothing.
 */
#include "platform/ads/banner_view.hpp"

#include "platform/core/log.hpp"

namespace pinrova {

std::shared_ptr<BannerView> BannerView::create(HouseAds& sdk, std::string unitId, AdSize size, AdPosition position) {
  // Plain new, because std::make_shared cannot reach the private constructor. The SDK must itself
  // be owned by a shared_ptr, or the weak reference is empty and the banner never loads.
  return std::shared_ptr<BannerView>(new BannerView(sdk.weak_from_this(), std::move(unitId), size, position));
}

BannerView::BannerView(std::weak_ptr<HouseAds> sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(std::move(sdk)), unitId_(std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
  if (auto sdk = sdk_.lock()) sdk->hideBanner(*this);
}

void BannerView::loadAd(const AdRequest&) {
  auto sdk = sdk_.lock();
  // A call made while a load is in flight is dropped, and no event reports it.
  if (!sdk || destroyed_ || loading_) return;
  loading_ = true;
  std::weak_ptr<BannerView> self = weak_from_this();
  sdk->loadCreative(AdFormat::Banner, unitId_,
                    [self](std::optional<HouseAds::LoadedCreative> loaded, std::optional<AdError> error) {
                      auto banner = self.lock();
                      if (!banner || banner->destroyed_) return;
                      banner->loading_ = false;
                      auto live = banner->sdk_.lock();
                      if (!live) return;
                      if (!loaded) {
                        // Nobody in the game listens to banner events: the log is where this shows.
                        log::info("adverts: banner \"{}\" did not load: {}", log::printable(banner->unitId_),
                                  error ? error->text() : std::string("no reason given"));
                        if (banner->onBannerAdLoadFailed && error) banner->onBannerAdLoadFailed(*error);
                        return;
                      }
                      banner->loaded_ = std::move(*loaded);
                      // A hidden banner still takes the new creative; show() draws it later.
                      if (!banner->hidden_) live->showBanner(banner);
                      if (banner->onBannerAdLoaded) banner->onBannerAdLoaded();
                    });
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (auto sdk = sdk_.lock()) sdk->hideBanner(*this);
}

void BannerView::hide() {
  if (hidden_ || destroyed_) return;
  hidden_ = true;
  if (auto sdk = sdk_.lock()) sdk->hideBanner(*this);
}

void BannerView::show() {
  if (!hidden_ || destroyed_) return;
  hidden_ = false;
  // Nothing has loaded yet. With hidden_ cleared, the callback of a load in flight draws the
  // banner when it arrives.
  if (!loaded_) return;
  if (auto sdk = sdk_.lock()) sdk->showBanner(shared_from_this());
}

AdContent BannerView::content() const {
  if (!loaded_) return {AdFormat::Banner, {}, {}, {}, {}, {}};
  const AdCreative& c = loaded_->creative;
  return {AdFormat::Banner, c.headline, c.body, c.callToAction, c.advertiser, loaded_->image};
}

}  // namespace pinrova
