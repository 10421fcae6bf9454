#pragma once
// Native house adverts: the assets (icon, headline, body) that the game lays out with its own
// widgets. An AdLoader asks for one; the widgets that show the assets are registered with the
// advert so that tapping them opens its link.
//
//   auto loader = std::make_shared<AdLoader>(sdk, unitId);
//   loader->onNativeAdLoaded = [](std::shared_ptr<NativeAd> ad) {...};
//   loader->onAdFailedToLoad = [](const AdError& error) {...};
//   loader->loadAd(AdRequest{});

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/house_ads.hpp"

namespace pinrova {

class GameObject;

class NativeAd : public std::enable_shared_from_this<NativeAd> {
 public:
  NativeAd(std::weak_ptr<HouseAds> sdk, HouseAds::LoadedCreative loaded)
      : sdk_(std::move(sdk)), loaded_(std::move(loaded)) {}

  // The icon's runtime texture name; empty when the creative has no icon (assets may be missing).
  const std::string& iconTexture() const { return loaded_.image; }
  const std::string& headlineText() const { return loaded_.creative.headline; }
  const std::string& bodyText() const { return loaded_.creative.body; }
  const std::string& callToActionText() const { return loaded_.creative.callToAction; }
  const std::string& advertiserText() const { return loaded_.creative.advertiser; }

  // Make a tap on `object` open the advert. Each needs an interface element with a graphic (an
  // image, raw image or text) and answers false, changing nothing, for anything else.
  bool registerIconImageGameObject(GameObject& object) { return registerView(object); }
  bool registerHeadlineTextGameObject(GameObject& object) { return registerView(object); }
  bool registerBodyTextGameObject(GameObject& object) { return registerView(object); }

  std::function<void()> onAdClicked;

 private:
  bool registerView(GameObject& object);
  void click();

  std::weak_ptr<HouseAds> sdk_;
  HouseAds::LoadedCreative loaded_;
};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
 public:
  AdLoader(HouseAds& sdk, std::string unitId) : sdk_(sdk.weak_from_this()), unitId_(std::move(unitId)) {}

  // Only native adverts are served, so this only says so; kept for the builder's shape.
  AdLoader& forNativeAd() { return *this; }
  // Exactly one of the two events runs, in a later HouseAds::update().
  void loadAd(const AdRequest& request);
  const std::string& unitId() const { return unitId_; }

  std::function<void(std::shared_ptr<NativeAd>)> onNativeAdLoaded;
  std::function<void(const AdError&)> onAdFailedToLoad;

 private:
  std::weak_ptr<HouseAds> sdk_;
  std::string unitId_;
};

}  // namespace pinrova
