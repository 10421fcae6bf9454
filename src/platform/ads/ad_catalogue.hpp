#pragma once
// The advert catalogue: the creatives house adverts are made from, read from a JSON document
//
//   {"creatives": [{"id": "versus", "formats": ["interstitial", "banner"], "headline": "...",
//                   "body": "...", "callToAction": "PLAY", "picture": "pictures/versus.png",
//                   "icon": "pictures/versus_icon.png", "link": "https://...",
//                   "rewardType": "coins", "rewardAmount": 100}]}
//
// "picture" and "icon" may be relative to the catalogue's own address. A creative without a
// headline or with a link the game may not open is left out with a log line; the rest are kept.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.hpp"

namespace pinrova {

struct AdCreative {
  std::string id;
  std::vector<std::string> formats;  // empty: every format
  std::string headline;
  std::string body;
  std::string callToAction = "OPEN";
  std::string advertiser;
  std::string picture;  // the full-screen and banner picture
  std::string icon;     // the native advert's icon; may be empty
  std::string link;
  std::string rewardType = "Reward";
  double rewardAmount = 1;

  bool suits(AdFormat format) const;
};

struct AdCatalogue {
  static constexpr std::size_t kMaxCreatives = 64;
  std::vector<AdCreative> creatives;
};

// Reads a catalogue; `source` names it in log lines. A broken document gives an empty catalogue
// (and `error`); a broken creative is skipped with its own log line.
AdCatalogue parseAdCatalogue(std::string_view text, std::string_view source, std::string& error);

// The address of `reference` (a creative's picture) seen from the catalogue at `base`. Empty when
// it may not be fetched: only http and https, and file only for a catalogue that is itself a file,
// so a downloaded catalogue cannot point the game at the local disk; no ".." steps.
std::string resolveCreativeUrl(std::string_view base, std::string_view reference);

// Expands "{assets}" in a shipped address ("file://{assets}/ads/catalogue.json") to the folder of
// the shipped assets.
std::string expandShippedUrl(std::string_view url);

}  // namespace pinrova
