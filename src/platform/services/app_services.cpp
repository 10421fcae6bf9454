/*
 * Settles the player's region and stands between the game and the platform's link opener. The
 * constructor tries the override, then the locale variables, and stores the result, so later
 * changes to the environment have no effect. openUrl() checks the URL first and calls the
 * platform's launchUrl() only when it passes.
 */
#include "platform/services/app_services.hpp"

#include <array>
#include <cstdlib>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares as unsigned: where char is signed, the bytes of a UTF-8 character would be negative and
// count as control characters.
bool isSpaceOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7f;
}

// Two letters, upper-cased; empty for anything else.
std::string twoLetterRegion(std::string_view text) {
  if (text.size() != 2 || !isAsciiLetter(text[0]) || !isAsciiLetter(text[1])) return {};
  return {toUpper(text[0]), toUpper(text[1])};
}

// An unset variable reads as empty, which regionFromLocale() turns into "no region", so the search
// moves on.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

bool isAllowedUrlScheme(std::string_view url) {
  for (char c : url) {
    if (isSpaceOrControl(c)) return false;
  }
  const std::size_t colon = url.find(':');
  // Needs something after the colon: "https:" alone is refused.
  if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) scheme += toLower(c);
  constexpr std::array<std::string_view, 4> allowed = {"http", "https", "market", "fb"};
  for (std::string_view a : allowed) {
    if (scheme == a) return true;
  }
  return false;
}

std::string regionFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view territory = locale.substr(underscore + 1);
  // Without a codeset or modifier, find_first_of() gives npos and substr() keeps the whole rest.
  territory = territory.substr(0, territory.find_first_of(".@"));
  return twoLetterRegion(territory);
}

std::string regionFromEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  // With "C", "" and "de_DE.UTF-8" the first two give nothing and the result is "DE".
  for (std::string_view locale : {lcAll, lcMessages, lang}) {
    std::string region = regionFromLocale(locale);
    if (!region.empty()) return region;
  }
  return "US";
}

AppServices::AppServices(std::string_view regionOverride) {
  regionCode_ = twoLetterRegion(regionOverride);
  if (regionCode_.empty()) {
    // An empty override is the normal case and falls through to the locale without a log line.
    if (!regionOverride.empty()) {
      log::error("regionCode setting \"{}\" is not two letters; using the locale's region",
                 log::printable(regionOverride));
    }
    regionCode_ = regionFromEnvironment(environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG"));
  }
}

bool AppServices::openUrl(std::string_view url) {
  if (!isAllowedUrlScheme(url)) {
    log::error("refused to open \"{}\": only http, https, market and fb links are allowed", log::printable(url));
    return false;
  }
  log::info("opening {}", log::printable(url));
  return launchUrl(std::string(url));
}

std::string AppServices::versionText() const { return PINROVA_VERSION; }

}  // namespace pinrova
