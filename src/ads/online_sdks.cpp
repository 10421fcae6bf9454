/*
 * Builds the services in dependency order and steps them once per frame. The first call of of()
 * creates the holder object in the persistent scene and fills it through start() before returning
 * it; later calls find that object again. Several services take references to ones made earlier,
 * such as the uploader to the analytics store and the adverts and consent to their presenters, so
 * the order in start() matters.
 */
#include "ads/online_sdks.hpp"

#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/crash/crash_reporter.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {
namespace {

DebugGeography geographyFrom(const std::string& setting) {
  if (setting == "EEA") return DebugGeography::Eea;
  if (setting == "notEEA") return DebugGeography::NotEea;
  // An empty setting is the normal case and passes without a message; only an unknown word is
  // logged.
  if (!setting.empty())
    log::error("settings: consentDebugGeography \"{}\" is not \"EEA\" or \"notEEA\"; ignored", log::printable(setting));
  return DebugGeography::Disabled;
}

}  // namespace

OnlineSdks* OnlineSdks::of(const Component& anyComponent) {
  SceneManager* scenes = anyComponent.services().scenes;
  if (!scenes) return nullptr;
  Scene& persistent = scenes->persistentScene();
  for (GameObject* root : persistent.roots()) {
    // A holder already marked destroyed is passed over, so a fresh one is made in its place.
    if (auto* sdks = root->getComponent<OnlineSdks>(); sdks && !root->isDestroyed()) return sdks;
  }
  GameObject& object = persistent.createObject("OnlineSdks");
  OnlineSdks& sdks = object.addComponent<OnlineSdks>();
  // Must run before the object is handed out, because the accessors dereference pointers that are
  // filled here.
  sdks.start();
  return &sdks;
}

void OnlineSdks::start() {
  const Services& s = services();
  const Settings& settings = *s.settings;

  // The data folder is where the preference store lives; no store file, no folder.
  const std::filesystem::path dataFolder =
      s.prefs && !s.prefs->file().empty() ? s.prefs->file().parent_path() : std::filesystem::path();
  // The empty path is passed on as it is: appending the file name to it would give a relative path
  // in the working directory.
  analytics_ =
      std::make_unique<Analytics>(dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics.sqlite");
  uploader_ = std::make_unique<AnalyticsUploader>(AnalyticsUploadConfig{settings.getString("analyticsUploadURL")},
                                                  *s.http, *analytics_);
  app_ = std::make_unique<SdkApp>(
      dataFolder, [this] { return analytics_->isPersistent(); }, [] { return CrashReporter::isInstalled(); });
  if (CrashReporter::isInstalled()) CrashReporter::logPreviousReports(CrashReporter::reportsFolder());

  HouseAdsConfig adsConfig;
  adsConfig.catalogueUrl = expandShippedUrl(settings.getString("advertCatalogueURL"));
  adsConfig.fill = settings.getBool("advertsFill");
  adsConfig.requestTimeoutSeconds = settings.getFloat("networkTimeoutSeconds");
  adPresenter_ = std::make_unique<SceneAdPresenter>(s);
  ads_ = HouseAds::create(adsConfig, *s.http, *s.app, *adPresenter_);

  ConsentConfig consentConfig;
  consentConfig.configUrl = expandShippedUrl(settings.getString("consentConfigURL"));
  consentConfig.regionCode = s.app->regionCode();
  consentConfig.debugGeography = geographyFrom(settings.getString("consentDebugGeography"));
  consentConfig.timeoutSeconds = settings.getFloat("networkTimeoutSeconds");
  consentPresenter_ = std::make_unique<SceneConsentFormPresenter>(s);
  consent_ = ConsentInformation::create(consentConfig, *s.http, *s.prefs, *s.app, *consentPresenter_);
  // Analytics keeps to the player's answer, whenever it is given or changed.
  consent_->onAnswerChanged = [this] { analytics_->setCollectionAllowed(consent_->collectionAllowed()); };
  // The handler above covers later answers; this call applies the one already known.
  analytics_->setCollectionAllowed(consent_->collectionAllowed());
}

void OnlineSdks::onUpdate() {
  // Unscaled time keeps adverts and uploads moving while the game is paused with a time scale of
  // 0.
  const double realSeconds = services().time ? services().time->unscaledDeltaTime() : 0.0;
  ads_->update(realSeconds);
  consent_->update();
  consentPresenter_->update();
  app_->update();
  uploader_->update(realSeconds);
}

}  // namespace pinrova
