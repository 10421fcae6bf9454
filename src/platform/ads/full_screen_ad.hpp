#pragma once
// Full-screen house adverts: interstitial, rewarded and app-open. Each is loaded for a unit id,
// shown once, and then spent: a new one is loaded for the next showing.
//
//   InterstitialAd::load(sdk, unitId, AdRequest{}, [](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)
//   {...}); if (ad->canShowAd()) ad->show();
//
// The events run inside HouseAds::update(); none runs after destroy().

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/house_ads.hpp"

namespace pinrova {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat format() const { return format_; }
  // Loaded, not yet shown, not destroyed, its SDK alive, nothing else on show, and (app-open)
  // not expired.
  bool canShowAd() const;
  // Frees the advert; it cannot show and sends no more events.
  void destroy();
  bool isDestroyed() const { return destroyed_; }
  const AdCreative& creative() const { return loaded_.creative; }
  // The picture's runtime texture name.
  const std::string& picture() const { return loaded_.image; }

  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;
  std::function<void()> onAdClicked;

 protected:
  FullScreenAd(std::weak_ptr<HouseAds> sdk, AdFormat format, HouseAds::LoadedCreative loaded);
  // Shows the advert; `onReward` (rewarded adverts only) runs once the countdown is over.
  void showAd(std::function<void(const Reward&)> onReward);

  template <class Ad>
  static void loadAd(HouseAds& sdk, AdFormat format, const std::string& unitId,
                     std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> onDone) {
    std::weak_ptr<HouseAds> weakSdk = sdk.weak_from_this();
    sdk.loadCreative(format, unitId,
                     [weakSdk, format, onDone = std::move(onDone)](std::optional<HouseAds::LoadedCreative> loaded,
                                                                   std::optional<AdError> error) {
                       if (!onDone) return;
                       if (!loaded) {
                         onDone(nullptr, std::move(error));
                         return;
                       }
                       std::shared_ptr<Ad> ad(new Ad(weakSdk, format, std::move(*loaded)));
                       if (auto live = weakSdk.lock()) ad->loadedAt_ = live->now();
                       onDone(std::move(ad), std::nullopt);
                     });
  }

 private:
  friend class HouseAds;
  AdContent content() const;
  // What HouseAds reports; each runs the matching event unless the advert was destroyed.
  void notify(const std::function<void()>& event) const;
  void notifyFailed(const AdError& error) const;
  void payReward();

  std::weak_ptr<HouseAds> sdk_;
  AdFormat format_;
  HouseAds::LoadedCreative loaded_;
  double loadedAt_ = 0;
  bool shown_ = false;
  bool destroyed_ = false;
  std::function<void(const Reward&)> onReward_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void load(HouseAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback onDone) {
    loadAd<InterstitialAd>(sdk, AdFormat::Interstitial, unitId, std::move(onDone));
  }
  void show() { showAd({}); }

 private:
  friend class FullScreenAd;
  using FullScreenAd::FullScreenAd;
};

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void load(HouseAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback onDone) {
    loadAd<RewardedAd>(sdk, AdFormat::Rewarded, unitId, std::move(onDone));
  }
  // `onUserEarnedReward` runs when the countdown is over, before the advert can be closed.
  void show(std::function<void(const Reward&)> onUserEarnedReward) { showAd(std::move(onUserEarnedReward)); }

 private:
  friend class FullScreenAd;
  using FullScreenAd::FullScreenAd;
};

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void load(HouseAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback onDone) {
    loadAd<AppOpenAd>(sdk, AdFormat::AppOpen, unitId, std::move(onDone));
  }
  void show() { showAd({}); }
  // Which creative answered, for the log.
  std::string responseInfo() const;

 private:
  friend class FullScreenAd;
  using FullScreenAd::FullScreenAd;
};

}  // namespace pinrova
