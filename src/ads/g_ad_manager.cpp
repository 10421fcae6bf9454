/*
 * Turns a downloaded JSON document of unit ids into running adverts. onCreated starts a routine
 * that fetches and parses the document, OnAdIdsLoaded copies the ids and initialises the SDK, and
 * onSdkReady then starts the loads. Each later step hangs on a callback, so a failed fetch or
 * parse ends the chain and sdkReady_ stays false. The callbacks hold a LiveRef to the manager and
 * check it for null before use. Interstitial and rewarded adverts reload themselves after closing
 * or failing to show, while rewards reach other scripts by registered class and method name.
 */
#include "ads/g_ad_manager.hpp"

#include <optional>

#include "ads/live_ref.hpp"
#include "ads/online_sdks.hpp"
#include "platform/ads/ad_catalogue.hpp"
#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"
#include "platform/core/settings.hpp"
#include "platform/net/http_client.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {
namespace {

// Built once, on first use. The strings are the document's keys and must match it exactly,
// including the spelling "Interstetial".
const JsonRecord<AdIds>& adIdsRecord() {
  static const JsonRecord<AdIds> record = [] {
    JsonRecord<AdIds> r;
    r.field("Banner", &AdIds::Banner)
        .field("Interstetial", &AdIds::Interstetial)
        .field("nativeid", &AdIds::nativeid)
        .field("AppOpenid", &AdIds::AppOpenid)
        .field("rewardid", &AdIds::rewardid)
        .field("showno", &AdIds::showno);
    return r;
  }();
  return record;
}

// The first script of class `className` in the running scene, found by its registered name so
// that adverts do not depend on the match or the shop.
Behaviour* findScript(const Services& services, std::string_view className) {
  Scene* scene = services.scenes ? services.scenes->activeScene() : nullptr;
  if (!scene) return nullptr;
  for (Behaviour* script : scene->behaviours()) {
    // Null entries and scripts whose object is already destroyed are skipped, so a caller gets
    // null rather than a script on its way out.
    if (script && !script->gameObject().isDestroyed() && script->className() == className) return script;
  }
  return nullptr;
}

// Runs a grant of the shop or the wallet by name; a scene without the target skips it.
void grant(const Services& services, std::string_view className, std::string_view method) {
  Behaviour* target = findScript(services, className);
  if (!target) {
    log::info("reward: no {} in the scene; {} skipped", className, method);
    return;
  }
  // The method is looked up by name at run time, so renaming a target method or its class breaks
  // the grant without a compile error.
  ClassRegistry::instance().callMethod(*target, method, std::monostate{});
}

}  // namespace

JsonReadResult readAdIds(std::string_view text, AdIds& out) { return adIdsRecord().read(text, out); }

GAdManager::GAdManager() : jsonURL(kEmbeddedAdIdsUrl) {}

void GAdManager::onCreated() {
  // The whole hierarchy is kept across scene loads, so the mark goes on the topmost ancestor, not
  // on this object.
  GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  if (!inst) {
    if (services().scenes) services().scenes->dontDestroyOnLoad(*root);
    inst = this;
    logAnalyticsEvent("GameOpen");
  }
  // `inst` says which manager is current and `created` says whether the fetch was already started
  // in this process. A second manager stops here, so the ids are requested once.
  if (created) return;
  if (services().scenes) services().scenes->dontDestroyOnLoad(*root);
  if (services().settings) {
    const std::string configured = services().settings->getString("jsonURL");
    // An empty setting leaves the address the constructor put in place.
    if (!configured.empty()) jsonURL = configured;
  }
  LiveRef<GAdManager> self(*this);
  startRoutine(LoadAdIdsFromJson(jsonURL, [self](AdIds ids) {
    if (GAdManager* manager = self.get()) manager->OnAdIdsLoaded(std::move(ids));
  }));
  created = true;
  log::info("{} (GameObject)", gameObject().name());
}

void GAdManager::onDestroyed() {
  // The manager lives until the process ends; this only keeps a test's next engine safe.
  if (inst == this) inst = nullptr;
}

// onDestroyed clears only `inst`; with `created` still set, the next engine's manager would skip
// its fetch, so both are reset here.
void GAdManager::forgetProcessState() {
  inst = nullptr;
  created = false;
}

// A coroutine that polls once per frame until the HTTP callback has filled `answer`. The url is
// taken by value because the routine outlives the call that started it. The callback runs only for
// a document that parses and holds at least one unit id.
Routine GAdManager::LoadAdIdsFromJson(std::string url, std::function<void(AdIds)> callback) {
  // Shared between the routine and the HTTP callback, so a late answer still has somewhere to
  // write if the routine is gone.
  auto answer = std::make_shared<std::optional<HttpResponse>>();
  HttpRequest request;
  request.url = expandShippedUrl(url);
  request.maxBodyBytes = kMaxDocumentBytes;
  request.totalTimeoutSeconds = services().settings->getFloat("networkTimeoutSeconds");
  // Connecting may use up the whole time budget; there is no shorter limit for it.
  request.connectTimeoutSeconds = request.totalTimeoutSeconds;
  services().http->get(std::move(request), [answer](const HttpResponse& response) { *answer = response; });
  while (!*answer) co_await waitFrame();

  const HttpResponse& response = **answer;
  if (!response.ok) co_return;  // no message and no retry; the HTTP layer has logged why
  if (response.body.empty()) {
    log::error("JSON response is empty.");
    co_return;
  }
  AdIds ids;
  if (JsonReadResult read = readAdIds(response.body, ids); !read.ok()) {
    log::error("advert-id document {} is not usable: {}", log::printable(url), read.error);
    co_return;
  }
  adIds = ids;
  // One filled id is enough to go on, and showno does not count. With only Banner set, for
  // example, the callback runs and the interstitial, rewarded and app-open loads each log an error
  // and return.
  if (ids.Banner.empty() && ids.Interstetial.empty() && ids.rewardid.empty() && ids.AppOpenid.empty() &&
      ids.nativeid.empty()) {
    log::error("AdIds failed to load properly! JSON might be incorrect.");
    co_return;
  }
  callback(ids);
}

void GAdManager::OnAdIdsLoaded(AdIds ids) {
  BannerID = ids.Banner;
  InterID = ids.Interstetial;
  NativeID = ids.nativeid;
  AppOpenID = ids.AppOpenid;
  RewardID = ids.rewardid;
  ShowNo = ids.showno;
  // The ids are already stored at this point, so NativeID and ShowNo are readable even when there
  // is no SDK to start.
  HouseAds* ads = sdk();
  if (!ads) return;
  LiveRef<GAdManager> self(*this);
  ads->initialize([self](const InitializationStatus&) {
    if (GAdManager* manager = self.get()) manager->onSdkReady();
  });
}

void GAdManager::onSdkReady() {
  // Must be set before LoadBannerAd, which would otherwise only note the request and return.
  sdkReady_ = true;
  if (noticeAcknowledged() || bannerWanted_) LoadBannerAd();
  LoadInterstitialAd();
  LoadAppOpenAd();
  LoadRewardedAd();
}

bool GAdManager::noticeAcknowledged() const {
  if (const Behaviour* boot = findScript(services(), "logo")) {
    const ClassInfo* info = boot->classInfo();
    const nlohmann::json flag =
        info ? ClassRegistry::instance().readField(*info, boot, "isdetailshow") : nlohmann::json();
    // While the boot script is present its flag decides alone: missing class info or a value that
    // isn't boolean counts as not acknowledged, without falling back to the preference.
    return flag.is_boolean() && flag.get<bool>();
  }
  // The boot scene is gone: the flag was read from this preference.
  return services().prefs && services().prefs->getInt("Detail", 0) == 1;
}

HouseAds* GAdManager::sdk() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (!sdks) {
    log::error("GAdManager: no advertising SDK in this scene");
    return nullptr;
  }
  return &sdks->ads();
}

// Asks OnlineSdks directly instead of through sdk(), so a scene without an SDK answers false and
// logs no error.
bool GAdManager::isShowingFullScreenAd() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  return sdks && sdks->ads().isShowingFullScreen();
}

void GAdManager::logAnalyticsEvent(std::string_view name) {
  if (OnlineSdks* sdks = OnlineSdks::of(*this)) sdks->analytics().logEvent(name);
}

// [SECTION] Banner
void GAdManager::LoadBannerAd() {
  if (!sdkReady_) {
    bannerWanted_ = true;
    log::info("banner asked for before the advert ids are known; it loads once they are");
    return;
  }
  // An existing view is reused and only asked for a new advert; a view is created on the first
  // call or after DestroyBannerAd.
  if (!_bannerView) RequestBannerAd();
  if (_bannerView) _bannerView->loadAd(AdRequest{});
}

void GAdManager::RequestBannerAd() {
  if (_bannerView) DestroyBannerAd();
  HouseAds* ads = sdk();
  if (!ads) return;
  _bannerView = BannerView::create(*ads, BannerID, AdSize::banner(), AdPosition::Bottom);
  // setBannerHidden may have been called before any view existed, so the remembered state is
  // applied to the new one.
  if (bannerHidden_) _bannerView->hide();
}

void GAdManager::setBannerHidden(bool hidden) {
  bannerHidden_ = hidden;
  if (!_bannerView) return;
  if (hidden)
    _bannerView->hide();
  else
    _bannerView->show();
}

void GAdManager::DestroyBannerAd() {
  if (!_bannerView) return;
  _bannerView->destroy();
  _bannerView.reset();
}

// [SECTION] Interstitial
void GAdManager::LoadInterstitialAd() {
  if (adIds.Interstetial.empty()) {
    log::error("Inter AdIds failed to load properly!");
    return;
  }
  // The old advert is released before the new one is requested. Until the load callback delivers,
  // the pointer is null and ShowInterstitialAd does nothing.
  if (_interstitialAd) {
    _interstitialAd->destroy();
    _interstitialAd.reset();
  }
  HouseAds* ads = sdk();
  if (!ads) return;
  LiveRef<GAdManager> self(*this);
  InterstitialAd::load(*ads, InterID, AdRequest{},
                       [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                         GAdManager* manager = self.get();
                         if (!manager || !ad || error) return;  // no advert of this format until the next load
                         manager->_interstitialAd = ad;
                         manager->RegisterEventHandlers(ad);
                       });
}

void GAdManager::ShowInterstitialAd() {
  // Checked before the event is logged, so InterShow is not sent when no advert is ready.
  if (!_interstitialAd || !_interstitialAd->canShowAd()) return;
  logAnalyticsEvent("InterShow");
  _interstitialAd->show();
}

// The handlers capture the manager's LiveRef and not `ad`: a shared_ptr to the advert stored
// inside its own handler would keep it alive forever.
void GAdManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad) {
  LiveRef<GAdManager> self(*this);
  ad->onAdFullScreenContentClosed = [self] {
    if (GAdManager* manager = self.get()) manager->LoadInterstitialAd();
  };
  ad->onAdFullScreenContentFailed = [self](const AdError& error) {
    log::info("interstitial did not show: {}", error.text());
    if (GAdManager* manager = self.get()) manager->LoadInterstitialAd();
  };
}

// [SECTION] Rewarded
void GAdManager::LoadRewardedAd() {
  if (adIds.rewardid.empty()) {
    log::error("Rewa AdIds failed to load properly!");
    return;
  }
  if (_rewardedAd) {
    _rewardedAd->destroy();
    _rewardedAd.reset();
  }
  HouseAds* ads = sdk();
  if (!ads) return;
  LiveRef<GAdManager> self(*this);
  RewardedAd::load(*ads, RewardID, AdRequest{}, [self](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    GAdManager* manager = self.get();
    if (!manager || !ad || error) return;
    manager->_rewardedAd = ad;
    manager->RegisterEventHandlers(ad);
  });
}

void GAdManager::Reward(int no) {
  // Stored before showing, because grantReward reads it when the reward arrives to choose what to
  // give.
  rewardno = no;
  if (!_rewardedAd || !_rewardedAd->canShowAd()) return;
  LiveRef<GAdManager> self(*this);
  // The type is written pinrova::Reward because inside this class plain Reward names the method.
  _rewardedAd->show([self](const pinrova::Reward& reward) {
    if (GAdManager* manager = self.get()) manager->grantReward(reward);
  });
}

// Maps the reward number to a script method: 1 unlocks through ballselect, 7 goes to mainScript,
// and 2, 5, 8, 11 and 14 go to trailselect. Number 5, for instance, calls AdstrailUnlock2. Other
// numbers grant nothing but still reach the final log line.
void GAdManager::grantReward(const pinrova::Reward& reward) {
  const Services& s = services();
  switch (rewardno) {
    case 1:
      logAnalyticsEvent("RewardBallUnlock");
      grant(s, "ballselect", "AdsBallUnlock");
      break;
    case 2:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "trailselect", "AdstrailUnlock");
      break;
    case 5:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "trailselect", "AdstrailUnlock2");
      break;
    case 7:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "mainScript", "GetReward");
      break;
    case 8:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "trailselect", "AdstrailUnlock3");
      break;
    case 11:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "trailselect", "AdstrailUnlock4");
      break;
    case 14:
      logAnalyticsEvent("RewardTrailUnlock");
      grant(s, "trailselect", "AdstrailUnlock5");
      break;
    default:
      break;
  }
  log::info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
}

void GAdManager::RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
  LiveRef<GAdManager> self(*this);
  ad->onAdFullScreenContentClosed = [self] {
    if (GAdManager* manager = self.get()) manager->LoadRewardedAd();
  };
  ad->onAdFullScreenContentFailed = [self](const AdError& error) {
    log::info("rewarded advert did not show: {}", error.text());
    if (GAdManager* manager = self.get()) manager->LoadRewardedAd();
  };
}

// [SECTION] App-open
void GAdManager::LoadAppOpenAd() {
  if (adIds.AppOpenid.empty()) {
    log::error("App open AdIds failed to load properly!");
    return;
  }
  if (appOpenAd) {
    appOpenAd->destroy();
    appOpenAd.reset();
  }
  log::info("Loading the app open ad.");
  HouseAds* ads = sdk();
  if (!ads) return;
  LiveRef<GAdManager> self(*this);
  AppOpenAd::load(*ads, AppOpenID, AdRequest{}, [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
    GAdManager* manager = self.get();
    if (!manager) return;
    if (!ad || error) {
      // A load can end with neither an advert nor an error, so the text falls back to "no advert"
      // instead of reading an empty optional.
      log::error("app open ad failed to load an ad with error : {}", error ? error->text() : std::string("no advert"));
      return;
    }
    log::info("App open ad loaded with response : {}", ad->responseInfo());
    manager->appOpenAd = ad;
    // Shown as soon as it has loaded; no other call here triggers it.
    manager->ShowAppOpenAd();
    manager->RegisterEventHandlers(ad);
  });
}

void GAdManager::ShowAppOpenAd() {
  if (appOpenAd && appOpenAd->canShowAd()) appOpenAd->show();
}

void GAdManager::RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
  // Shown once per launch and never loaded again: the events only go to the log.
  ad->onAdFullScreenContentClosed = [] { log::info("app open ad closed"); };
  ad->onAdFullScreenContentFailed = [](const AdError& error) {
    log::info("app open ad did not show: {}", error.text());
  };
}

}  // namespace pinrova
