// The house adverts' catalogue, shipped or downloaded, and the picture addresses it names.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "platform/ads/ad_catalogue.hpp"
#include "platform/services/app_services.hpp"

using namespace pinrova;

namespace {

constexpr std::string_view kDownloaded = "https://ads.example/house/catalogue.json";
constexpr std::string_view kShipped = "file:///opt/pinrova/assets/ads/catalogue.json";

std::string lowerScheme(std::string_view url) {
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos) return {};
  std::string scheme(url.substr(0, end));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// An empty result means the reference was refused, which is a valid outcome for any input; only an
// address that was produced has its scheme checked.
void checkResolved(std::string_view base, std::string_view reference) {
  const std::string url = resolveCreativeUrl(base, reference);
  if (url.empty()) return;
  const std::string scheme = lowerScheme(url);
  // A downloaded catalogue never points the game at the local disk.
  if (base == kDownloaded) {
    FUZZ_CHECK(scheme == "http" || scheme == "https");
  } else {
    FUZZ_CHECK(scheme == "http" || scheme == "https" || scheme == "file");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const AdCatalogue catalogue = parseAdCatalogue(text, kDownloaded, error);
  // Checked one way only: an error must leave no creatives, while an empty list without an error
  // is accepted.
  if (!error.empty()) FUZZ_CHECK(catalogue.creatives.empty());
  FUZZ_CHECK(catalogue.creatives.size() <= AdCatalogue::kMaxCreatives);
  for (const AdCreative& creative : catalogue.creatives) {
    FUZZ_CHECK(!creative.headline.empty());
    FUZZ_CHECK(isAllowedUrlScheme(creative.link));
    for (const AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen,
                                  AdFormat::Native}) {
      (void)creative.suits(format);
    }
    // The catalogue was parsed as a downloaded one, yet its references are tried against the
    // shipped address too, so the rule for local files is exercised with the same input.
    for (const std::string_view base : {kDownloaded, kShipped}) {
      checkResolved(base, creative.picture);
      checkResolved(base, creative.icon);
    }
  }
  return 0;
}
