#pragma once
// A presenter that draws nothing: it remembers what is on show and lets a test tap it.

#include <optional>

#include "platform/ads/ad_presenter.hpp"

namespace pinrova {

class HeadlessAdPresenter final : public AdPresenter {
 public:
  void showBanner(const AdContent& content, AdPosition position, AdActions actions) override {
    banner_ = content;
    bannerPosition_ = position;
    bannerActions_ = std::move(actions);
  }
  void hideBanner() override { banner_.reset(); }
  void showFullScreen(const AdContent& content, AdActions actions) override {
    fullScreen_ = content;
    fullScreenActions_ = std::move(actions);
    countdown_ = 0;
    ++fullScreenShows_;
  }
  void setCountdown(int secondsLeft) override { countdown_ = secondsLeft; }
  void hideFullScreen() override { fullScreen_.reset(); }

  const std::optional<AdContent>& banner() const { return banner_; }
  AdPosition bannerPosition() const { return bannerPosition_; }
  const std::optional<AdContent>& fullScreen() const { return fullScreen_; }
  int countdown() const { return countdown_; }
  int fullScreenShows() const { return fullScreenShows_; }

  // The player's taps. Closing works whatever the countdown says, as leaving the app would.
  void tapClose() {
    if (fullScreen_ && fullScreenActions_.close) fullScreenActions_.close();
  }
  void tapFullScreen() {
    if (fullScreen_ && fullScreenActions_.click) fullScreenActions_.click();
  }
  void tapBanner() {
    if (banner_ && bannerActions_.click) bannerActions_.click();
  }

 private:
  std::optional<AdContent> banner_;
  AdPosition bannerPosition_ = AdPosition::Bottom;
  AdActions bannerActions_;
  std::optional<AdContent> fullScreen_;
  AdActions fullScreenActions_;
  int countdown_ = 0;
  int fullScreenShows_ = 0;
};

}  // namespace pinrova
