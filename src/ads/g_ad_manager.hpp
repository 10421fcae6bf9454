#pragma once
// [SECTION] The ad manager: the one owner of the game's banner, interstitial, rewarded and
// app-open adverts, alive for the whole run (its object outlives scene changes).
//
// At creation the first manager fetches the advert-id document from `jsonURL` (the "jsonURL"
// setting; by default the document shipped in assets/ads/), reads the unit ids and the
// interstitial frequency from it, starts the advertising SDK and loads one advert of each
// format. The match asks it for interstitials, the shop for rewarded adverts (Reward, with the
// reward number), the native panel reads NativeID. It also sends the game's analytics events.
//
// Two choices the design leaves open, made here:
//   - The banner decision at SDK-ready reads the boot script's isdetailshow while that script is
//     in the running scene; once the boot scene is gone it reads the preference "Detail" that the
//     flag is made from, so a manager that becomes ready late still shows the banner to a player
//     who has seen the notice.
//   - A LoadBannerAd before the ids are known (the notice's continue button can come first) is
//     remembered and carried out at SDK-ready, so the banner never gets an empty unit id that way.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/json_record.hpp"
#include "platform/scene/behaviour.hpp"

namespace pinrova {

class HouseAds;

// The advert-id document, field by field; its keys are these names ("Interstetial" spelt so).
struct AdIds {
  std::string Banner;
  std::string Interstetial;
  std::string nativeid;
  std::string AppOpenid;
  std::string rewardid;
  int showno = 0;
};

// Reads an advert-id document's text into `out`; on any error `out` is unchanged.
JsonReadResult readAdIds(std::string_view text, AdIds& out);

class GAdManager : public Behaviour {
 public:
  // The embedded advert-id document, used when the "jsonURL" setting is empty.
  static constexpr const char* kEmbeddedAdIdsUrl = "file://{assets}/ads/ad_ids.json";
  // Caps on the document: it is a few hundred bytes.
  static constexpr std::size_t kMaxDocumentBytes = 64 << 10;

  static inline GAdManager* inst = nullptr;
  AdIds adIds;
  std::string BannerID;
  std::string InterID;
  std::string AppOpenID;
  std::string RewardID;
  std::string NativeID;
  std::string jsonURL;
  std::shared_ptr<BannerView> _bannerView;
  std::shared_ptr<InterstitialAd> _interstitialAd;
  std::shared_ptr<RewardedAd> _rewardedAd;
  std::shared_ptr<AppOpenAd> appOpenAd;
  int rewardno = 0;
  int ShowNo = 0;
  static inline bool created = false;

  GAdManager();
  void onCreated() override;
  void onDestroyed() override;

  void LoadBannerAd();
  void RequestBannerAd();
  void DestroyBannerAd();
  // The banner stays off the screen during a match: it would cover the pause button and the
  // bottom of the throwing strip. It comes back in the menus.
  void setBannerHidden(bool hidden);
  void LoadInterstitialAd();
  void ShowInterstitialAd();
  void LoadRewardedAd();
  void Reward(int no);
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  bool IsAdAvailable() const { return appOpenAd != nullptr; }

  Routine LoadAdIdsFromJson(std::string url, std::function<void(AdIds)> callback);
  void OnAdIdsLoaded(AdIds ids);
  void RegisterEventHandlers(const std::shared_ptr<AppOpenAd>& ad);
  void RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad);
  void RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad);

  // Sends an analytics event (a name, no parameters).
  void logAnalyticsEvent(std::string_view name);
  // True once the SDK has finished initialising.
  bool sdkReady() const { return sdkReady_; }
  // True while an interstitial, rewarded or app-open advert covers the screen.
  bool isShowingFullScreenAd();
  // For tests that start several engines in one process: forgets `inst` and `created`.
  static void forgetProcessState();

 private:
  void onSdkReady();
  bool noticeAcknowledged() const;
  void grantReward(const pinrova::Reward& reward);
  // The SDK of this run; null (after a log line) when there is none.
  HouseAds* sdk();

  bool sdkReady_ = false;
  bool bannerWanted_ = false;  // LoadBannerAd came before the ids
  bool bannerHidden_ = false;  // a match is on
};

// Registers GAdManager, NativeAdHandler, newGamePromo, GDPRScript, analyticsSetup and
// CrashReportInit in the binding table.
void registerAdsScripts();

}  // namespace pinrova
