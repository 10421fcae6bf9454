#pragma once
// App services without a device: links are recorded instead of opened, the screen is whatever
// size the run asks for.

#include <vector>

#include "platform/services/app_services.hpp"

namespace pinrova {

class HeadlessAppServices final : public AppServices {
 public:
  explicit HeadlessAppServices(std::string_view regionOverride = {}) : AppServices(regionOverride) {}

  ScreenSize screenSize() const override { return screenSize_; }
  // Default 1080 x 1920, a portrait phone.
  void setScreenSize(ScreenSize size) { screenSize_ = size; }

  // Every URL openUrl() let through, in order.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 protected:
  bool launchUrl(const std::string& url) override {
    openedUrls_.push_back(url);
    return true;
  }

 private:
  ScreenSize screenSize_{1080, 1920};
  std::vector<std::string> openedUrls_;
};

}  // namespace pinrova
