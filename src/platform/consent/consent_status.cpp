/*
 * Maps consent statuses and answers to names and back, and decides from a region code whether
 * consent is required. One table per enum serves both directions, so a written name reads back as
 * the same value. Nothing here changes state between calls.
 */
#include "platform/consent/consent_status.hpp"

#include <algorithm>
#include <cctype>
#include <array>
#include <utility>

namespace pinrova {
namespace {

constexpr std::array<std::pair<ConsentStatus, std::string_view>, 4> kStatusNames{{
    {ConsentStatus::Unknown, "unknown"},
    {ConsentStatus::NotRequired, "notRequired"},
    {ConsentStatus::Required, "required"},
    {ConsentStatus::Obtained, "obtained"},
}};

constexpr std::array<std::pair<ConsentChoice, std::string_view>, 3> kChoiceNames{{
    {ConsentChoice::None, "none"},
    {ConsentChoice::Granted, "granted"},
    {ConsentChoice::Denied, "denied"},
}};

}  // namespace

std::string_view consentStatusName(ConsentStatus status) {
  for (const auto& [value, name] : kStatusNames) {
    if (value == status) return name;
  }
  // Reached only by a value without a row in the table, which would then read back as Unknown.
  return "unknown";
}

std::optional<ConsentStatus> consentStatusFromName(std::string_view name) {
  for (const auto& [value, known] : kStatusNames) {
    if (known == name) return value;
  }
  // Matching is exact: "Required" gives nothing, which a caller can tell apart from a stored
  // "unknown".
  return std::nullopt;
}

std::string_view consentChoiceName(ConsentChoice choice) {
  for (const auto& [value, name] : kChoiceNames) {
    if (value == choice) return name;
  }
  return "none";
}

std::optional<ConsentChoice> consentChoiceFromName(std::string_view name) {
  for (const auto& [value, known] : kChoiceNames) {
    if (known == name) return value;
  }
  return std::nullopt;
}

bool regionRequiresConsent(std::string_view regionCode, const std::vector<std::string>& regions) {
  if (regionCode.size() != 2) return false;
  std::string upper(regionCode);
  // Only the code is upper-cased, not the list, so "gb" finds "GB". The unsigned char parameter
  // keeps bytes above 0x7f from reaching toupper as negative values, which is undefined.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return std::find(regions.begin(), regions.end(), upper) != regions.end();
}

const std::vector<std::string>& defaultConsentRegions() {
  // The 27 members of the European Union, the other three EEA states, the UK and Switzerland.
  static const std::vector<std::string> regions = {
      "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
      "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH",
  };
  return regions;
}

}  // namespace pinrova
