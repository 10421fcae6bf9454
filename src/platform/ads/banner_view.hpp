#pragma once
// A banner: a strip with a house advert, kept on screen at the top or bottom from its first load
// until it is destroyed. The SDK swaps in another creative from time to time.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/house_ads.hpp"

namespace pinrova {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(HouseAds& sdk, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Loads a creative and puts it on screen; a failure is logged and leaves the screen as it was.
  void loadAd(const AdRequest& request);
  // Takes the banner off the screen for good.
  void destroy();
  // Takes the banner off the screen for a while (it keeps its creative), and puts it back.
  void hide();
  void show();

  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoaded() const { return loaded_.has_value(); }
  bool isDestroyed() const { return destroyed_; }
  bool isHidden() const { return hidden_; }
  const std::optional<HouseAds::LoadedCreative>& creative() const { return loaded_; }

  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
  std::function<void()> onAdClicked;

 private:
  friend class HouseAds;
  BannerView(std::weak_ptr<HouseAds> sdk, std::string unitId, AdSize size, AdPosition position);
  AdContent content() const;

  std::weak_ptr<HouseAds> sdk_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::optional<HouseAds::LoadedCreative> loaded_;
  bool loading_ = false;
  bool destroyed_ = false;
  bool hidden_ = false;
};

}  // namespace pinrova
