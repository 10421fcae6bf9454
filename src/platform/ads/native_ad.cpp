/*
 * Links interface objects and the advert service through weak pointers, so that neither a pending
 * load nor a tap listener keeps its advert or loader alive. A finished load becomes a NativeAd or
 * an error event, and a tap on a registered view opens the link and then queues the click event.
 * An advert must be owned by a shared_ptr, or its listeners hold an empty pointer and taps do
 * nothing.
 */
#include "platform/ads/native_ad.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

namespace pinrova {

bool NativeAd::registerView(GameObject& object) {
  if (!object.rectTransform()) return false;
  Graphic* graphic = object.getComponent<Graphic>();
  if (!graphic) return false;
  // The view must catch taps for the advert to be clickable.
  graphic->raycastTarget = true;
  Button* button = object.getComponent<Button>();
  if (!button) button = &object.addComponent<Button>();
  std::weak_ptr<NativeAd> self = weak_from_this();
  button->onClick.addListener(*graphic, [self] {
    if (auto ad = self.lock()) ad->click();
  });
  return true;
}

void NativeAd::click() {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  sdk->openLink(loaded_.creative);
  if (onAdClicked) {
    // The advert and its handler are checked again when the posted call runs, since either may be
    // gone by then.
    sdk->post([self = weak_from_this()] {
      auto ad = self.lock();
      if (ad && ad->onAdClicked) ad->onAdClicked();
    });
  }
}

void AdLoader::loadAd(const AdRequest&) {
  auto sdk = sdk_.lock();
  if (!sdk) return;
  std::weak_ptr<AdLoader> self = weak_from_this();
  std::weak_ptr<HouseAds> weakSdk = sdk_;
  sdk->loadCreative(
      AdFormat::Native, unitId_,
      [self, weakSdk](std::optional<HouseAds::LoadedCreative> loaded, std::optional<AdError> error) {
        auto loader = self.lock();
        if (!loader) return;
        if (loaded) {
          if (loader->onNativeAdLoaded)
            loader->onNativeAdLoaded(std::make_shared<NativeAd>(weakSdk, std::move(*loaded)));
        } else if (loader->onAdFailedToLoad) {
          loader->onAdFailedToLoad(error.value_or(AdError{AdErrorCode::InternalError, "Internal error."}));
        }
      });
}

}  // namespace pinrova
