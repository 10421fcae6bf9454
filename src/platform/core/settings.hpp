#pragma once
// The game's settings: addresses and keys that belong in a file rather than in the code.
//
// Every key is declared once, with its type and a fallback value. The values themselves come from
// the settings file shipped in the assets folder; a "settings.json" in the data folder may override
// any of them. Bad entries never stop the game: an unknown key, an entry of the wrong type, or a
// file that is missing or broken gives one log line and leaves the value it would have replaced.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pinrova {

using SettingValue = std::variant<int, float, bool, std::string>;

struct SettingDeclaration {
  std::string key;
  SettingValue fallback;  // used when no file gives the key a value; its type is the key's type
};

// The keys this game reads, with their fallbacks. The shipped file holds the real values.
const std::vector<SettingDeclaration>& gameSettingDeclarations();

class Settings {
 public:
  // Every declared key starts at its fallback.
  explicit Settings(const std::vector<SettingDeclaration>& declarations = gameSettingDeclarations());

  // Applies the shipped file, then the override file. Either may be missing or broken.
  void loadFiles(const std::filesystem::path& shippedFile, const std::filesystem::path& overrideFile);

  // Applies one JSON object of settings on top of the current values. `source` names the text in
  // log lines (usually its file). Returns false when the text as a whole was unusable.
  bool apply(std::string_view text, std::string_view source);

  // Typed lookups. A key that is not declared, or is declared with another type, is a log line
  // and gives the type's empty value (0, false, "").
  int getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  bool getBool(std::string_view key) const;
  std::string getString(std::string_view key) const;

 private:
  template <class V>
  V get(std::string_view key, const char* typeName) const;

  std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace pinrova
