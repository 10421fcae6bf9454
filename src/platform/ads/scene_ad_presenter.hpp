#pragma once
// House adverts drawn as interface overlays over the running scene: the banner as a strip at the
// bottom (or top), full-screen adverts as a card over a dark shade that takes every tap, with the
// close control in the top-right corner once the countdown is over.
//
// The overlay is a root canvas of its own ("HouseAdsOverlay", sorting order 1000) in the running
// scene; when the scene changes, the next update() builds it again in the new one with whatever
// is on show. Game time stands still (time scale 0) while a full-screen advert is up, as the game
// is paused behind a full-screen advert on a phone.

#include <optional>

#include "platform/ads/ad_presenter.hpp"
#include "platform/scene/services.hpp"

namespace pinrova {

class GameObject;
class RawImage;
class Scene;
class Text;

class SceneAdPresenter final : public AdPresenter {
 public:
  static constexpr int kSortingOrder = 1000;
  static constexpr const char* kRootName = "HouseAdsOverlay";

  // `services` must outlive the presenter; it needs the scene manager and the game time.
  explicit SceneAdPresenter(const Services& services) : services_(services) {}
  ~SceneAdPresenter() override;

  void showBanner(const AdContent& content, AdPosition position, AdActions actions) override;
  void hideBanner() override;
  void showFullScreen(const AdContent& content, AdActions actions) override;
  void setCountdown(int secondsLeft) override;
  void hideFullScreen() override;
  void update() override;

 private:
  // The overlay in the running scene, built if it is missing and `buildIfMissing` (hiding never
  // builds: it also runs while the engine takes the scenes down); null when there is none.
  GameObject* overlay(bool buildIfMissing = true);
  void build(Scene& scene);
  void apply();
  void restoreTime();

  const Services& services_;
  Scene* scene_ = nullptr;
  InstanceId rootId_ = 0;

  std::optional<AdContent> banner_;
  AdPosition bannerPosition_ = AdPosition::Bottom;
  AdActions bannerActions_;
  std::optional<AdContent> fullScreen_;
  AdActions fullScreenActions_;
  int countdown_ = 0;
  std::optional<double> timeScaleBefore_;  // set while a full-screen advert holds the game still

  // Parts of the overlay, valid while rootId_ is alive in scene_.
  GameObject* bannerObject_ = nullptr;
  RawImage* bannerPicture_ = nullptr;
  Text* bannerHeadline_ = nullptr;
  Text* bannerBody_ = nullptr;
  Text* bannerCta_ = nullptr;
  GameObject* fullScreenObject_ = nullptr;
  RawImage* fullPicture_ = nullptr;
  Text* fullHeadline_ = nullptr;
  Text* fullBody_ = nullptr;
  Text* fullCta_ = nullptr;
  GameObject* countdownObject_ = nullptr;
  Text* countdownText_ = nullptr;
  GameObject* closeObject_ = nullptr;
};

}  // namespace pinrova
