#pragma once
// The online SDKs of one run – house adverts, consent, analytics and its uploader, and the shared
// dependency check – made at first use on an object of their own that outlives scene changes,
// and stepped once per frame from there. Every script of this folder reaches them through of().
//
// Settings read when they are made:
//   advertCatalogueURL     where the house adverts' creatives come from ("{assets}" expands)
//   advertsFill            false answers every advert load with "No fill."
//   consentConfigURL       the consent configuration (regions, form text)
//   consentDebugGeography  "", "EEA" or "notEEA": pretend to be in or out of a consent region
//   analyticsUploadURL     where stored analytics events are sent; empty: nowhere (the default)

#include <memory>

#include "platform/ads/house_ads.hpp"
#include "platform/ads/scene_ad_presenter.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/analytics/analytics_uploader.hpp"
#include "platform/analytics/sdk_app.hpp"
#include "platform/consent/consent_information.hpp"
#include "platform/consent/scene_consent_form_presenter.hpp"
#include "platform/scene/behaviour.hpp"

namespace pinrova {

class OnlineSdks : public Behaviour {
 public:
  // The run's SDKs, made on first use; null when `anyComponent` has no scene manager to keep
  // them in (bare test scenes).
  static OnlineSdks* of(const Component& anyComponent);

  HouseAds& ads() { return *ads_; }
  ConsentInformation& consent() { return *consent_; }
  Analytics& analytics() { return *analytics_; }
  SdkApp& app() { return *app_; }

  void onUpdate() override;

 private:
  void start();

  std::unique_ptr<SceneAdPresenter> adPresenter_;
  std::shared_ptr<HouseAds> ads_;
  std::unique_ptr<SceneConsentFormPresenter> consentPresenter_;
  std::shared_ptr<ConsentInformation> consent_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<AnalyticsUploader> uploader_;
  std::unique_ptr<SdkApp> app_;
};

}  // namespace pinrova
