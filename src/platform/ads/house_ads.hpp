#pragma once
// [SECTION] House adverts: the advertising SDK of this game.
//
// No mobile advert network serves this desktop game, so the adverts are the game's own: creatives
// (picture, headline, body, link) come from an advert catalogue fetched over HTTP from a
// configurable address – by default a catalogue shipped with the game (file://) that advertises
// the game's own modes and shop, so adverts appear with no network at all.
//
// The shape is a mobile advert SDK's: initialise with a completion callback; banner views; loads
// of interstitial, rewarded and app-open adverts answered by a callback with the advert or an
// error; can-show, show, destroy; full-screen content opened, closed and failed events; rewarded
// shows with a reward callback after a countdown; native adverts with their assets. Every
// callback runs inside update(), on the main thread, never inside the call that caused it.
// Links open only through AppServices::openUrl, which refuses anything but http, https, market
// and fb.
//
// Made with create() and shared: the advert objects keep a weak reference, so an advert that
// outlives its SDK does nothing instead of touching freed memory.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_catalogue.hpp"
#include "platform/ads/ad_presenter.hpp"
#include "platform/ads/ad_types.hpp"
#include "platform/ads/picture.hpp"

namespace pinrova {

class AppServices;
class HttpClient;
class FullScreenAd;
class BannerView;

struct HouseAdsConfig {
  std::string catalogueUrl;                   // http, https or file; empty: no creatives
  bool fill = true;                           // default true; false answers every load "No fill."
  double rewardedCountdownSeconds = 5;        // default 5 s before a rewarded advert pays and can close
  double appOpenLifetimeSeconds = 4 * 3600;   // default 4 h: an app-open advert older than this cannot show
  double bannerRefreshSeconds = 60;           // default 60 s between banner creatives; 0 never refreshes
  std::size_t maxCatalogueBytes = 256 << 10;  // default 256 KiB
  std::size_t maxPictureBytes = 2 << 20;      // default 2 MiB
  double requestTimeoutSeconds = 10;          // default 10 s for each download
  PictureLimits pictureLimits;
};

class HouseAds : public std::enable_shared_from_this<HouseAds> {
 public:
  // The references must outlive the SDK.
  static std::shared_ptr<HouseAds> create(HouseAdsConfig config, HttpClient& http, AppServices& app,
                                          AdPresenter& presenter);
  ~HouseAds();
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  // Fetches the catalogue once; `onDone` (may be empty) runs when it is in, or failed – the SDK is
  // ready either way, a failed catalogue just has no creatives. A later call is answered at once.
  void initialize(std::function<void(const InitializationStatus&)> onDone);
  bool isInitialized() const { return state_ == State::Ready; }

  // Runs the callbacks that are due and the countdown of the advert on show. Once per frame, with
  // the real seconds since the last call (adverts count down while the game is paused).
  void update(double realSeconds);

  const HouseAdsConfig& config() const { return config_; }
  std::size_t creativeCount() const { return catalogue_.creatives.size(); }
  bool isShowingFullScreen() const { return showing_ != nullptr; }

  // [SECTION] For the advert objects
  struct LoadedCreative {
    AdCreative creative;
    std::string image;  // runtime texture name; empty when the creative has none for the format
  };
  using CreativeCallback = std::function<void(std::optional<LoadedCreative>, std::optional<AdError>)>;

  // Picks the next creative that suits `format` and fetches its picture; `onDone` runs in a later
  // update() with the creative or the reason there is none.
  void loadCreative(AdFormat format, const std::string& unitId, CreativeCallback onDone);
  // Runs `call` in the next update().
  void post(std::function<void()> call);
  // Puts `ad` on screen; false, with `whyNot`, when another advert is on show.
  bool presentFullScreen(const std::shared_ptr<FullScreenAd>& ad, AdError& whyNot);
  void showBanner(const std::shared_ptr<BannerView>& banner);
  void hideBanner(const BannerView& banner);
  // Opens the creative's link through the safe open-URL service.
  void openLink(const AdCreative& creative);
  // Real seconds counted by update().
  double now() const { return now_; }

 private:
  enum class State { Idle, Fetching, Ready };
  struct WaitingLoad {
    AdFormat format;
    std::string unitId;
    CreativeCallback onDone;
  };

  HouseAds(HouseAdsConfig config, HttpClient& http, AppServices& app, AdPresenter& presenter);
  void finishInitialising(std::string catalogueText, std::string error);
  void startLoad(WaitingLoad load);
  void dismissFullScreen();
  void endCountdown();
  void refreshBanner();

  HouseAdsConfig config_;
  HttpClient& http_;
  AppServices& app_;
  AdPresenter& presenter_;
  State state_ = State::Idle;
  AdCatalogue catalogue_;
  std::vector<std::function<void(const InitializationStatus&)>> initCallbacks_;
  std::vector<WaitingLoad> waitingLoads_;
  std::deque<std::function<void()>> posted_;
  std::size_t nextCreative_ = 0;                     // one rotation for every format, so consecutive adverts differ
  std::map<std::string, std::string> pictureCache_;  // picture address -> runtime texture name
  double now_ = 0;

  std::shared_ptr<FullScreenAd> showing_;
  double countdownLeft_ = 0;
  int shownCountdown_ = -1;

  std::weak_ptr<BannerView> banner_;
  double bannerShownAt_ = 0;
};

}  // namespace pinrova
