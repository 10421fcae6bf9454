#pragma once
// Where house adverts appear. The SDK decides what is on show and for how long; a presenter only
// draws it and reports the player's taps. The game draws them as interface overlays
// (SceneAdPresenter); tests use HeadlessAdPresenter, which draws nothing and lets them tap.

#include <functional>
#include <string>

#include "platform/ads/ad_types.hpp"

namespace pinrova {

// What one advert shows.
struct AdContent {
  AdFormat format = AdFormat::Interstitial;
  std::string headline;
  std::string body;
  std::string callToAction;
  std::string advertiser;
  std::string picture;  // runtime texture name; empty when the creative has none
};

// The player's taps on an advert on show.
struct AdActions {
  std::function<void()> close;  // the close control (shown only once the countdown is over)
  std::function<void()> click;  // the advert itself: opens its link
};

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  // One banner at a time; showing another replaces it.
  virtual void showBanner(const AdContent& content, AdPosition position, AdActions actions) = 0;
  virtual void hideBanner() = 0;

  // One full-screen advert at a time, over everything, until hideFullScreen.
  virtual void showFullScreen(const AdContent& content, AdActions actions) = 0;
  // Whole seconds left before the close control appears; 0 shows it.
  virtual void setCountdown(int secondsLeft) = 0;
  virtual void hideFullScreen() = 0;

  // Once per frame, after the SDK's own step.
  virtual void update() {}
};

}  // namespace pinrova
