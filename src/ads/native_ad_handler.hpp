#pragma once
// Fills one panel with a native advert – icon, headline, body – drawn with the game's own widgets.
// The holder `AdLoaded` stays hidden until an advert has arrived, so a missing advert leaves no
// empty frame. One request per panel object, at its first frame.

#include <memory>

#include "platform/ads/native_ad.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

class NativeAdHandler : public Behaviour {
 public:
  RawImage* AdIconTexture = nullptr;
  Text* AdHeadline = nullptr;
  Text* AdDescription = nullptr;
  GameObject* AdLoaded = nullptr;

  void onFirstFrame() override;
  bool hasAdvert() const { return nativeAd != nullptr; }

 private:
  void onNativeAdLoaded(std::shared_ptr<NativeAd> ad);

  std::shared_ptr<NativeAd> nativeAd;
  std::shared_ptr<AdLoader> loader_;
};

}  // namespace pinrova
