/*
 * Fetches the catalogue, hands out creatives with their pictures, and runs the banner and the
 * full-screen advert on show. Loads that arrive before the catalogue wait in waitingLoads_;
 * finishInitialising() releases them to startLoad(), which picks a creative and answers through
 * post(). Callbacks for the game go into posted_, and update() drains that queue, so they run one
 * frame at a time on the caller of update(). showing_ owns the full-screen advert until it is
 * dismissed, while banner_ is weak and leaves ownership to the game.
 */
#include "platform/ads/house_ads.hpp"

#include <cmath>

#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/services/app_services.hpp"

namespace pinrova {
namespace {

// The picture a format shows: full-screen adverts the big picture, banners the icon if there is
// one, native adverts only the icon (which may be missing).
std::string_view imageFor(const AdCreative& creative, AdFormat format) {
  switch (format) {
    case AdFormat::Native:
      return creative.icon;
    case AdFormat::Banner:
      return creative.icon.empty() ? std::string_view(creative.picture) : std::string_view(creative.icon);
    default:
      return creative.picture;
  }
}

}  // namespace

std::shared_ptr<HouseAds> HouseAds::create(HouseAdsConfig config, HttpClient& http, AppServices& app,
                                           AdPresenter& presenter) {
  return std::shared_ptr<HouseAds>(new HouseAds(std::move(config), http, app, presenter));
}

HouseAds::HouseAds(HouseAdsConfig config, HttpClient& http, AppServices& app, AdPresenter& presenter)
    : config_(std::move(config)), http_(http), app_(app), presenter_(presenter) {}

HouseAds::~HouseAds() = default;

void HouseAds::initialize(std::function<void(const InitializationStatus&)> onDone) {
  if (onDone) initCallbacks_.push_back(std::move(onDone));
  // Nothing is fetched again: finishInitialising() skips the parsing in this state and just queues
  // the callback.
  if (state_ == State::Ready) {
    finishInitialising({}, {});
    return;
  }
  // A fetch is already under way; the callback stored above is answered together with the first
  // one.
  if (state_ == State::Fetching) return;
  state_ = State::Fetching;
  if (config_.catalogueUrl.empty()) {
    post([self = weak_from_this()] {
      if (auto live = self.lock()) live->finishInitialising({}, "no catalogue address is set");
    });
    return;
  }
  HttpRequest request;
  request.url = config_.catalogueUrl;
  request.maxBodyBytes = config_.maxCatalogueBytes;
  request.totalTimeoutSeconds = config_.requestTimeoutSeconds;
  request.connectTimeoutSeconds = config_.requestTimeoutSeconds;
  http_.get(std::move(request), [self = weak_from_this()](const HttpResponse& response) {
    auto live = self.lock();
    if (!live) return;
    // Copied, because the queued call runs after this handler has returned and cannot rely on the
    // response still existing.
    const std::string body = response.body;
    const std::string error = response.ok ? std::string() : fmt::format("the download failed: {}", response.error);
    live->post([self, body, error] {
      if (auto again = self.lock()) again->finishInitialising(body, error);
    });
  });
}

void HouseAds::finishInitialising(std::string catalogueText, std::string error) {
  if (state_ != State::Ready) {
    // Parsing can set the error too, so the check below covers both a failed download and a broken
    // document.
    if (error.empty()) catalogue_ = parseAdCatalogue(catalogueText, config_.catalogueUrl, error);
    if (!error.empty()) {
      log::error("adverts: catalogue {} not used ({}); no adverts will fill", log::printable(config_.catalogueUrl),
                 error);
    } else {
      log::info("adverts: {} creatives from {}", catalogue_.creatives.size(), log::printable(config_.catalogueUrl));
    }
    // Set on failure as well. The waiting loads then go through startLoad() and get "No fill."
    // instead of waiting forever.
    state_ = State::Ready;
  }
  const InitializationStatus status{true, fmt::format("house adverts: {} creatives", catalogue_.creatives.size())};
  // Moved to a local list, so each callback is answered once. They are queued before the waiting
  // loads start, which puts them ahead of any load's answer.
  std::vector<std::function<void(const InitializationStatus&)>> callbacks = std::move(initCallbacks_);
  initCallbacks_.clear();
  for (auto& callback : callbacks) {
    post([callback = std::move(callback), status] { callback(status); });
  }
  std::vector<WaitingLoad> loads = std::move(waitingLoads_);
  waitingLoads_.clear();
  for (WaitingLoad& load : loads) startLoad(std::move(load));
}

void HouseAds::post(std::function<void()> call) { posted_.push_back(std::move(call)); }

void HouseAds::update(double realSeconds) {
  // Zero, negative and non-finite steps leave the clock alone, so now_ never runs backwards and
  // the ages measured from it stay meaningful.
  if (std::isfinite(realSeconds) && realSeconds > 0) now_ += realSeconds;

  // The presenter is told only when the whole number changes. From 5 s, a step of 0.02 leaves
  // 4.98, which still rounds up to 5 and sends nothing; at 3.98 it is told 4.
  if (showing_ && countdownLeft_ > 0) {
    countdownLeft_ -= std::max(0.0, realSeconds);
    if (countdownLeft_ <= 0) {
      endCountdown();
    } else if (const int whole = static_cast<int>(std::ceil(countdownLeft_)); whole != shownCountdown_) {
      shownCountdown_ = whole;
      presenter_.setCountdown(whole);
    }
  }

  // What was due before this pass, a reward due at the countdown's end included; a callback that
  // posts again waits a frame.
  for (std::size_t due = posted_.size(); due > 0 && !posted_.empty(); --due) {
    // Taken off the queue before it runs, so the call is free to post more work.
    std::function<void()> call = std::move(posted_.front());
    posted_.pop_front();
    call();
  }

  // A hidden or destroyed banner has been cleared from banner_, so it is not refreshed.
  if (config_.bannerRefreshSeconds > 0 && !banner_.expired() && now_ - bannerShownAt_ >= config_.bannerRefreshSeconds) {
    refreshBanner();
  }
  presenter_.update();
}

void HouseAds::loadCreative(AdFormat format, const std::string& unitId, CreativeCallback onDone) {
  WaitingLoad load{format, unitId, std::move(onDone)};
  if (state_ != State::Ready) {
    // A load before initialisation starts it, as mobile SDKs do, and waits for it.
    waitingLoads_.push_back(std::move(load));
    // Harmless if a fetch is already running: the empty callback is not stored and no second
    // request is sent.
    initialize({});
    return;
  }
  startLoad(std::move(load));
}

void HouseAds::startLoad(WaitingLoad load) {
  const auto fail = [this](CreativeCallback& onDone, AdErrorCode code, std::string message) {
    post([onDone = std::move(onDone), error = AdError{code, std::move(message)}] { onDone(std::nullopt, error); });
  };
  if (load.unitId.empty())
    return fail(load.onDone, AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty.");
  // Checked after the unit id, so an empty id is reported as an invalid request even with fill
  // turned off.
  if (!config_.fill) return fail(load.onDone, AdErrorCode::NoFill, "No fill.");

  const AdCreative* creative = nullptr;
  const std::size_t count = catalogue_.creatives.size();
  // Looks at each creative at most once, starting where the last pick left off. With 3 creatives
  // and nextCreative_ at 2, if index 2 does not suit and index 0 does, index 0 is picked and
  // nextCreative_ becomes 1. An empty catalogue never enters the loop, so there is no remainder by
  // zero.
  for (std::size_t tried = 0; tried < count && !creative; ++tried) {
    const AdCreative& candidate = catalogue_.creatives[(nextCreative_ + tried) % count];
    if (candidate.suits(load.format)) {
      creative = &candidate;
      nextCreative_ = (nextCreative_ + tried + 1) % count;
    }
  }
  if (!creative) return fail(load.onDone, AdErrorCode::NoFill, "No fill.");

  LoadedCreative loaded{*creative, {}};
  const std::string_view reference = imageFor(*creative, load.format);
  if (reference.empty()) {
    // A native advert can do without its icon and is answered with an empty image name; the other
    // formats need a picture.
    if (load.format == AdFormat::Native) {
      post([onDone = std::move(load.onDone), loaded = std::move(loaded)] { onDone(loaded, std::nullopt); });
      return;
    }
    return fail(load.onDone, AdErrorCode::InternalError,
                fmt::format("Internal error: creative \"{}\" has no picture.", creative->id));
  }
  const std::string url = resolveCreativeUrl(config_.catalogueUrl, reference);
  if (url.empty()) {
    return fail(load.onDone, AdErrorCode::InternalError,
                fmt::format("Internal error: creative \"{}\" names a picture that may not be fetched.", creative->id));
  }
  // Keyed by the resolved address, so creatives that share a picture share one texture and one
  // download.
  if (const auto cached = pictureCache_.find(url); cached != pictureCache_.end()) {
    loaded.image = cached->second;
    post([onDone = std::move(load.onDone), loaded = std::move(loaded)] { onDone(loaded, std::nullopt); });
    return;
  }

  HttpRequest request;
  request.url = url;
  request.maxBodyBytes = config_.maxPictureBytes;
  request.totalTimeoutSeconds = config_.requestTimeoutSeconds;
  request.connectTimeoutSeconds = config_.requestTimeoutSeconds;
  // The creative travels by value inside the callback, so the answer does not depend on the
  // catalogue.
  http_.get(std::move(request), [self = weak_from_this(), url, loaded = std::move(loaded),
                                 onDone = std::move(load.onDone)](const HttpResponse& response) mutable {
    auto live = self.lock();
    if (!live) return;
    std::optional<AdError> error;
    if (!response.ok) {
      error = AdError{AdErrorCode::NetworkError,
                      fmt::format("Network error: the picture did not download ({}).", response.error)};
    } else {
      std::string why;
      std::optional<RuntimeImage> image = decodePicture(response.body, live->config_.pictureLimits, why);
      if (!image) {
        log::error("adverts: picture {} refused: {}", log::printable(url), why);
        error = AdError{AdErrorCode::InternalError, fmt::format("Internal error: the picture is unusable ({}).", why)};
      } else {
        loaded.image = RuntimeImages::instance().add("HouseAds", std::move(*image));
        // Stored after a successful decode only; a failed picture is requested again by the next
        // load that needs it.
        live->pictureCache_[url] = loaded.image;
      }
    }
    live->post([onDone = std::move(onDone), loaded = std::move(loaded), error] {
      if (error)
        onDone(std::nullopt, error);
      else
        onDone(loaded, std::nullopt);
    });
  });
}

bool HouseAds::presentFullScreen(const std::shared_ptr<FullScreenAd>& ad, AdError& whyNot) {
  if (showing_) {
    whyNot = {AdErrorCode::AnotherAdShowing, "Another ad is showing."};
    return false;
  }
  showing_ = ad;
  countdownLeft_ = ad->format() == AdFormat::Rewarded ? config_.rewardedCountdownSeconds : 0;
  // No whole second has been announced yet; -1 matches no real countdown value.
  shownCountdown_ = -1;
  std::weak_ptr<HouseAds> self = weak_from_this();
  AdActions actions;
  actions.close = [self] {
    if (auto live = self.lock()) live->dismissFullScreen();
  };
  actions.click = [self] {
    auto live = self.lock();
    if (!live || !live->showing_) return;
    // The queued event keeps its own reference, so the advert survives being closed before the
    // click is reported.
    std::shared_ptr<FullScreenAd> on = live->showing_;
    live->openLink(on->creative());
    live->post([on] { on->notify(on->onAdClicked); });
  };
  presenter_.showFullScreen(ad->content(), std::move(actions));
  if (countdownLeft_ > 0) {
    shownCountdown_ = static_cast<int>(std::ceil(countdownLeft_));
    presenter_.setCountdown(shownCountdown_);
  } else {
    // Without a countdown the close control appears at once.
    endCountdown();
  }
  post([ad] { ad->notify(ad->onAdFullScreenContentOpened); });
  return true;
}

void HouseAds::endCountdown() {
  countdownLeft_ = 0;
  shownCountdown_ = 0;
  presenter_.setCountdown(0);
  if (showing_ && showing_->format() == AdFormat::Rewarded) {
    // The queued call owns the advert, so a reward already due is still paid if the player closes
    // the advert before it runs.
    post([ad = showing_] { ad->payReward(); });
  }
}

void HouseAds::dismissFullScreen() {
  if (!showing_) return;
  // Cleared before the presenter is called, so a second close finds nothing on show and queues no
  // second closed event.
  std::shared_ptr<FullScreenAd> closed = std::move(showing_);
  showing_.reset();
  // Closed before the countdown was over: a rewarded advert pays nothing.
  countdownLeft_ = 0;
  presenter_.hideFullScreen();
  post([closed] { closed->notify(closed->onAdFullScreenContentClosed); });
}

void HouseAds::showBanner(const std::shared_ptr<BannerView>& banner) {
  banner_ = banner;
  // Restarts the refresh period, so a creative loaded by the game also gets its full time on
  // screen.
  bannerShownAt_ = now_;
  std::weak_ptr<HouseAds> self = weak_from_this();
  std::weak_ptr<BannerView> weakBanner = banner;
  AdActions actions;
  actions.click = [self, weakBanner] {
    auto live = self.lock();
    auto shown = weakBanner.lock();
    if (!live || !shown || !shown->creative()) return;
    // Reads the banner's creative at the moment of the tap, not the one it had when the action was
    // made.
    live->openLink(shown->creative()->creative);
    live->post([weakBanner] {
      auto again = weakBanner.lock();
      if (again && !again->isDestroyed() && again->onAdClicked) {
        auto event = again->onAdClicked;
        event();
      }
    });
  };
  presenter_.showBanner(banner->content(), banner->position(), std::move(actions));
}

void HouseAds::hideBanner(const BannerView& banner) {
  // Ignores a banner that is not the current one, so destroying an old banner does not take down
  // the one that replaced it.
  if (banner_.lock().get() != &banner) return;
  banner_.reset();
  presenter_.hideBanner();
}

void HouseAds::refreshBanner() {
  bannerShownAt_ = now_;  // also when the load fails: try again a period later
  if (auto banner = banner_.lock()) banner->loadAd(AdRequest{});
}

void HouseAds::openLink(const AdCreative& creative) { app_.openUrl(creative.link); }

}  // namespace pinrova
