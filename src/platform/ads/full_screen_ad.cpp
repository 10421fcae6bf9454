/*
 * Takes a full-screen advert through its single showing and delivers its events. showAd() checks
 * the advert's own state, then hands it to HouseAds::presentFullScreen(), which keeps it alive
 * while on screen and queues the calls to notify() and payReward(). shown_ blocks a second
 * showing, and destroyed_ silences the events and the reward.
 */
#include "platform/ads/full_screen_ad.hpp"

#include <fmt/format.h>

namespace pinrova {

FullScreenAd::FullScreenAd(std::weak_ptr<HouseAds> sdk, AdFormat format, HouseAds::LoadedCreative loaded)
    : sdk_(std::move(sdk)), format_(format), loaded_(std::move(loaded)) {}

bool FullScreenAd::canShowAd() const {
  const auto sdk = sdk_.lock();
  if (!sdk || destroyed_ || shown_ || sdk->isShowingFullScreen()) return false;
  // Age is measured on the SDK's update() clock, and the limit itself still passes: with a
  // lifetime of 14400 and loadedAt_ at 100, the advert can show up to now() = 14500 and not
  // beyond.
  if (format_ == AdFormat::AppOpen && sdk->now() - loadedAt_ > sdk->config().appOpenLifetimeSeconds) return false;
  return true;
}

void FullScreenAd::destroy() {
  destroyed_ = true;
  onReward_ = nullptr;
}

void FullScreenAd::showAd(std::function<void(const Reward&)> onReward) {
  auto sdk = sdk_.lock();
  if (!sdk || destroyed_) return;
  // The SDK holds the advert while it is on show, whoever else lets go of it. A show that cannot
  // happen is reported through the failed event.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  AdError whyNot;
  if (shown_) {
    whyNot = {AdErrorCode::AlreadyShown, "The ad has already been shown."};
  } else if (format_ == AdFormat::AppOpen && sdk->now() - loadedAt_ > sdk->config().appOpenLifetimeSeconds) {
    whyNot = {AdErrorCode::NotReady, "The ad has expired."};
  } else {
    // Undone below if the SDK refuses, so an advert turned away because another is on show can be
    // tried again.
    shown_ = true;
    onReward_ = std::move(onReward);
    if (sdk->presentFullScreen(self, whyNot)) return;
    shown_ = false;
    onReward_ = nullptr;
  }
  sdk->post([self, whyNot] { self->notifyFailed(whyNot); });
}

AdContent FullScreenAd::content() const {
  const AdCreative& c = loaded_.creative;
  return {format_, c.headline, c.body, c.callToAction, c.advertiser, loaded_.image};
}

void FullScreenAd::notify(const std::function<void()>& event) const {
  if (destroyed_ || !event) return;
  std::function<void()> copy = event;  // the handler may replace itself
  copy();
}

void FullScreenAd::notifyFailed(const AdError& error) const {
  if (destroyed_ || !onAdFullScreenContentFailed) return;
  std::function<void(const AdError&)> copy = onAdFullScreenContentFailed;
  copy(error);
}

void FullScreenAd::payReward() {
  if (destroyed_ || !onReward_) return;
  // Taken out and cleared before the call, so a second payReward() finds no handler and the reward
  // is paid once.
  std::function<void(const Reward&)> pay = std::move(onReward_);
  onReward_ = nullptr;
  pay(Reward{loaded_.creative.rewardType, loaded_.creative.rewardAmount});
}

std::string AppOpenAd::responseInfo() const {
  return fmt::format("{{ \"adapter\": \"house\", \"creative\": \"{}\", \"format\": \"appOpen\" }}", creative().id);
}

}  // namespace pinrova
