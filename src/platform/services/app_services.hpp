#pragma once
// What the game asks of the device: open a link, quit, who and where we are, the screen's size.
// Shared behaviour lives here; the headless and desktop classes supply what differs.

#include <string>
#include <string_view>

namespace pinrova {

struct ScreenSize {
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// True when `url` starts with one of the schemes the game may open: http, https, market or fb
// (any letter case), followed by something; and contains no spaces or control characters.
bool isAllowedUrlScheme(std::string_view url);

// The region part of a POSIX locale name, upper-cased: "en_US.UTF-8" gives "US", "sr_RS@latin"
// gives "RS". Empty when the name carries no two-letter region ("C", "en", "es_419").
std::string regionFromLocale(std::string_view locale);

// The region of the first of LC_ALL, LC_MESSAGES and LANG that names one, so that a bare
// LC_ALL=C does not hide the region in LANG; "US" when none does.
std::string regionFromEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

class AppServices {
 public:
  // `regionOverride` is the "regionCode" setting: two letters, or empty to use the locale.
  explicit AppServices(std::string_view regionOverride = {});
  virtual ~AppServices() = default;

  // Opens `url` with the system's handler, never through a shell. A disallowed URL is refused with
  // a log line. Returns whether the URL was handed on.
  bool openUrl(std::string_view url);

  // Asks the engine loop to end after the current frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The build's version, "0.1.0" style.
  std::string versionText() const;
  std::string packageId() const { return "com.pinrova.bowling"; }
  // Two upper-case letters (ISO 3166): the override when valid, else the locale's region.
  std::string regionCode() const { return regionCode_; }

  virtual ScreenSize screenSize() const = 0;

 protected:
  // Hands an allowed URL to the platform. Returns false when the platform could not open it.
  virtual bool launchUrl(const std::string& url) = 0;

 private:
  bool quitRequested_ = false;
  std::string regionCode_;
};

}  // namespace pinrova
