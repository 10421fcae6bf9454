/*
 * Reads a JSON advert list into an AdCatalogue and works out the addresses that go with it.
 * parseAdCatalogue fails as a whole when the document or its "creatives" list is unusable; after
 * that each entry stands alone, and a bad one is logged and left out. resolveCreativeUrl and
 * expandShippedUrl are separate string steps: the first joins a reference to a base address, or
 * returns an empty string for one it refuses, and the second fills in the assets folder.
 */
#include "platform/ads/ad_catalogue.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/data_paths.hpp"
#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"
#include "platform/services/app_services.hpp"

namespace pinrova {
namespace {

const JsonRecord<AdCreative>& creativeRecord() {
  // Built on the first call and kept, so the field list is not set up again for each creative.
  static const JsonRecord<AdCreative> record = [] {
    JsonRecord<AdCreative> r;
    r.field("id", &AdCreative::id)
        .field("formats", &AdCreative::formats)
        .field("headline", &AdCreative::headline)
        .field("body", &AdCreative::body)
        .field("callToAction", &AdCreative::callToAction)
        .field("advertiser", &AdCreative::advertiser)
        .field("picture", &AdCreative::picture)
        .field("icon", &AdCreative::icon)
        .field("link", &AdCreative::link)
        .field("rewardType", &AdCreative::rewardType)
        .field("rewardAmount", &AdCreative::rewardAmount);
    return r;
  }();
  return record;
}

std::string schemeOf(std::string_view url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char above 0x7F can become.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Compares whole steps between slashes: "a/../b" has a parent step, "a..b" has none.
bool hasParentStep(std::string_view path) {
  std::size_t start = 0;
  // After a trailing slash start equals the size, which substr still accepts as an empty last
  // step; one further would throw, so the loop ends there.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string_view adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "appOpen";
    case AdFormat::Native:
      return "native";
  }
  return "unknown";
}

std::string AdError::text() const { return fmt::format("Code: {}, Message: {}", static_cast<int>(code), message); }

bool AdCreative::suits(AdFormat format) const {
  // A creative that lists no formats suits every format.
  return formats.empty() || std::find(formats.begin(), formats.end(), adFormatName(format)) != formats.end();
}

// `error` is written only when the whole document fails; entries left out are reported in the log
// alone.
AdCatalogue parseAdCatalogue(std::string_view text, std::string_view source, std::string& error) {
  AdCatalogue catalogue;
  nlohmann::json document;
  if (JsonReadResult parsed = parseJsonObject(text, document); !parsed.ok()) {
    error = parsed.error;
    return catalogue;
  }
  const auto creatives = document.find("creatives");
  if (creatives == document.end() || !creatives->is_array()) {
    error = "it has no \"creatives\" list";
    return catalogue;
  }
  for (std::size_t i = 0; i < creatives->size(); ++i) {
    // Only accepted creatives count toward the limit, and the message appears only when another
    // entry follows a full list.
    if (catalogue.creatives.size() == AdCatalogue::kMaxCreatives) {
      log::error("adverts: {} has more than {} creatives; the rest are left out", log::printable(source),
                 AdCatalogue::kMaxCreatives);
      break;
    }
    AdCreative creative;
    if (JsonReadResult read = creativeRecord().readObject((*creatives)[i], creative); !read.ok()) {
      log::error("adverts: creative {} of {} left out: {}", i, log::printable(source), read.error);
      continue;
    }
    if (creative.headline.empty()) {
      log::error("adverts: creative {} of {} left out: it has no headline", i, log::printable(source));
      continue;
    }
    if (!isAllowedUrlScheme(creative.link)) {
      log::error("adverts: creative {} of {} left out: its link \"{}\" is not one the game may open", i,
                 log::printable(source), log::printable(creative.link));
      continue;
    }
    catalogue.creatives.push_back(std::move(creative));
  }
  return catalogue;
}

std::string resolveCreativeUrl(std::string_view base, std::string_view reference) {
  if (reference.empty()) return {};
  const std::string baseScheme = schemeOf(base);
  const std::string scheme = schemeOf(reference);
  if (!scheme.empty()) {
    if (scheme == "http" || scheme == "https") return std::string(reference);
    // A local file may be named in full only from a base that is itself a file, so a list with a
    // web base cannot point at the player's disk.
    if (scheme == "file" && baseScheme == "file" && !hasParentStep(reference)) return std::string(reference);
    return {};
  }
  // The colon test catches references such as "mailto:x", which schemeOf reports as having no
  // scheme because they lack "://".
  if (reference.front() == '/' || hasParentStep(reference) || reference.find(':') != std::string_view::npos) return {};
  const std::size_t slash = base.rfind('/');
  if (slash == std::string_view::npos || baseScheme.empty()) return {};
  // Keeps the base through its last slash: a base ending in "/ads/list.json" with the reference
  // "a.png" ends in "/ads/a.png".
  return std::string(base.substr(0, slash + 1)) + std::string(reference);
}

// Replaces the first placeholder only; text without one comes back unchanged.
std::string expandShippedUrl(std::string_view url) {
  static constexpr std::string_view placeholder = "{assets}";
  const std::size_t at = url.find(placeholder);
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, at)) + assetsDir().string() + std::string(url.substr(at + placeholder.size()));
}

}  // namespace pinrova
