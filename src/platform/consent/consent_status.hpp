#pragma once
// Consent states and the region rule. Statuses are stored by name, never by number: consent SDKs
// number them differently from platform to platform.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinrova {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// "unknown", "notRequired", "required", "obtained".
std::string_view consentStatusName(ConsentStatus status);
std::optional<ConsentStatus> consentStatusFromName(std::string_view name);

// What the player answered on the form.
enum class ConsentChoice { None, Granted, Denied };
std::string_view consentChoiceName(ConsentChoice choice);  // "none", "granted", "denied"
std::optional<ConsentChoice> consentChoiceFromName(std::string_view name);

// True when `regionCode` (two letters, any case) is in `regions` (two letters, upper case).
bool regionRequiresConsent(std::string_view regionCode, const std::vector<std::string>& regions);

// The regions where the game must ask: the European Economic Area, the United Kingdom and
// Switzerland. The shipped consent configuration carries the same list.
const std::vector<std::string>& defaultConsentRegions();

}  // namespace pinrova
