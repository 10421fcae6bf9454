#pragma once
// The small values the advertising layer passes around, shaped like a mobile advert SDK's: an
// (always empty) request, an error with a code and a message, a banner's size and place, a reward.

#include <string>
#include <string_view>

namespace pinrova {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, Native };

// "banner", "interstitial", "rewarded", "appOpen", "native": the names the advert catalogue uses.
std::string_view adFormatName(AdFormat format);

// What a load asks for. The game sends it empty; keywords would narrow the creatives offered.
struct AdRequest {};

// Error codes as mobile advert SDKs number them.
enum class AdErrorCode : int {
  InternalError = 0,
  InvalidRequest = 1,
  NetworkError = 2,
  NoFill = 3,
  AlreadyShown = 4,
  NotReady = 5,
  AnotherAdShowing = 6
};

struct AdError {
  AdErrorCode code = AdErrorCode::InternalError;
  std::string message;

  // "Code: 3, Message: No fill." – the text form advert SDKs log.
  std::string text() const;
};

// A banner's size in density-independent pixels; the standard banner is 320 x 50.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// What a rewarded advert gives when the player has watched it.
struct Reward {
  std::string type;
  double amount = 0;
};

struct InitializationStatus {
  bool ready = false;
  std::string description;  // what the adapter said, for the log
};

}  // namespace pinrova
