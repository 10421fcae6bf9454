#include "platform/core/settings.hpp"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"

namespace pinrova {
namespace {

const char* typeNameOf(const SettingValue& value) {
  switch (value.index()) {
    case 0: return "an integer";
    case 1: return "a number";
    case 2: return "a boolean";
    default: return "a string";
  }
}

// Converts `json` to the type `current` holds; nothing when the JSON value has another type.
std::optional<SettingValue> convertLike(const SettingValue& current, const nlohmann::json& json) {
  return std::visit(
      [&](const auto& sample) -> std::optional<SettingValue> {
        auto converted = sample;
        if (!json_detail::readValue(json, converted).empty()) return std::nullopt;
        return converted;
      },
      current);
}

}  // namespace

const std::vector<SettingDeclaration>& gameSettingDeclarations() {
  static const std::vector<SettingDeclaration> declarations = {
      {"jsonURL", std::string()},                // the advert-id document
      {"promotionHost", std::string()},          // the more-games promotion server
      {"webSiteURL", std::string()},             // the studio's web site
      {"privacyPolicyURL", std::string()},
      {"facebookURL", std::string()},            // an fb://page/<id> deep link
      {"twitterURL", std::string()},
      {"youTubeURL", std::string()},
      {"storePageURL", std::string()},           // the app's store page, the package id is appended
      {"storeDeveloperPageURL", std::string()},  // the store's list of the studio's games
      {"adsAppId", std::string()},               // the advertising SDK's application key
      {"advertCatalogueURL", std::string()},     // the house adverts' creatives ("{assets}" expands)
      {"advertsFill", true},                     // false: no advert ever fills (automated runs)
      {"promotionAllowPlainHttp", false},        // true lets the promotion use plain http://
      {"consentConfigURL", std::string()},       // regions that need consent, the form's text
      {"consentDebugGeography", std::string()},  // "", "EEA" or "notEEA"
      {"analyticsUploadURL", std::string()},     // where analytics events go; empty: nowhere
      {"networkTimeoutSeconds", 15.0f},          // longest wait for an advert, consent or promotion download
      {"allStrikesName", std::string("Tulqo")},  // the player-1 name that makes every ball a strike
      {"regionCode", std::string()},             // two letters; empty means "from the locale"
  };
  return declarations;
}

Settings::Settings(const std::vector<SettingDeclaration>& declarations) {
  for (const SettingDeclaration& d : declarations) values_.insert_or_assign(d.key, d.fallback);
}

void Settings::loadFiles(const std::filesystem::path& shippedFile, const std::filesystem::path& overrideFile) {
  const auto applyFile = [this](const std::filesystem::path& file, bool required) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      if (required) {
        log::error("settings: cannot read {}; using built-in fallbacks", file.string());
      } else {
        log::info("settings: no override file at {}; using the shipped values", file.string());
      }
      return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    apply(text.str(), file.string());
  };
  applyFile(shippedFile, true);
  if (!overrideFile.empty()) applyFile(overrideFile, false);
}

bool Settings::apply(std::string_view text, std::string_view source) {
  nlohmann::json object;
  const JsonReadResult parsed = parseJsonObject(text, object);
  if (!parsed.ok()) {
    log::error("settings: {} ignored: {}", source, parsed.error);
    return false;
  }
  for (const auto& [key, json] : object.items()) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
      log::error("settings: unknown key \"{}\" in {} ignored", key, source);
      continue;
    }
    if (auto converted = convertLike(found->second, json)) {
      found->second = std::move(*converted);
    } else {
      log::error("settings: \"{}\" in {} should be {}, got {}; keeping the previous value", key, source,
                 typeNameOf(found->second), json.type_name());
    }
  }
  return true;
}

template <class V>
V Settings::get(std::string_view key, const char* typeName) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    log::error("settings: no setting named \"{}\"", key);
    return V();
  }
  if (const V* value = std::get_if<V>(&found->second)) return *value;
  log::error("settings: \"{}\" is {}, not {}", key, typeNameOf(found->second), typeName);
  return V();
}

int Settings::getInt(std::string_view key) const { return get<int>(key, "an integer"); }
float Settings::getFloat(std::string_view key) const { return get<float>(key, "a number"); }
bool Settings::getBool(std::string_view key) const { return get<bool>(key, "a boolean"); }
std::string Settings::getString(std::string_view key) const { return get<std::string>(key, "a string"); }

}  // namespace pinrova
