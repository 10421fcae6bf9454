/*
 * Checks the link filter, the region lookup and the headless AppServices implementation, which
 * keeps opened links, the quit request and the screen size in memory for tests to read. The filter
 * and the locale parsing are free functions tested with tables; the headless object is then used
 * to show how they combine with settings, environment variables and logging. Tests that expect log
 * lines switch off the global stderr echo and turn it on again before they end.
 */
#include "platform/services/app_services.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;

TEST(AppServices, OnlyHttpHttpsMarketAndFbLinksAreAllowed) {
  struct Case {
    // A std::string rather than a C string, because one case contains a zero byte and is built
    // with its explicit length of 11.
    std::string url;
    bool allowed;
  };
  // The scheme is matched without regard to case, but being on the list is not enough: "https:"
  // lacks the rest of the link, and spaces, control characters and 0x7f are refused wherever they
  // stand. Bytes above 0x7f are accepted, as the last case shows.
  const Case cases[] = {
      {"https://www.pinrova.example/privacy", true},
      {"http://promo.pinrova.example/gmg/pxng-promo.php?id=29", true},
      {"market://search?q=pub:VossikGames", true},
      {"fb://page/100000000000000", true},
      {"HTTP://X", true},
      {"HtTpS://x", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"intent://x#Intent;end", false},
      {"www.pinrova.example", false},
      {"", false},
      {"https:", false},
      {"://x", false},
      {"https ://x", false},
      {" https://x", false},
      {"https://x y", false},
      {"https://x\n--flag", false},
      {"https://x\ty", false},
      {std::string("https://x\0y", 11), false},
      {"https://x\x7f", false},
      {"https://bücher.example/ä", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isAllowedUrlScheme(c.url), c.allowed) << c.url;
}

TEST(AppServices, RegionComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* region;
  };
  // The region is the part after the underscore, cut at '.' or '@' and put in upper case, and it
  // counts only if it is exactly two letters. "es_419" and "en_USA" therefore give an empty
  // string.
  const Case cases[] = {
      {"en_US.UTF-8", "US"}, {"hi_IN", "IN"},        {"ur_pk.utf8", "PK"}, {"sr_RS@latin", "RS"},
      {"de_DE@euro", "DE"},  {"C", ""},              {"C.UTF-8", ""},      {"POSIX", ""},
      {"en", ""},            {"es_419.UTF-8", ""},   {"en_USA", ""},       {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(regionFromLocale(c.locale), c.region) << c.locale;
}

TEST(AppServices, RegionVariablesAreTriedInOrderAndDefaultToUs) {
  EXPECT_EQ(regionFromEnvironment("fr_FR.UTF-8", "de_DE", "en_GB"), "FR");
  EXPECT_EQ(regionFromEnvironment("", "de_DE", "en_GB"), "DE");
  // A value without a region counts the same as an empty one: "C" and "" are both passed over, and
  // the third argument decides.
  EXPECT_EQ(regionFromEnvironment("C", "", "en_GB.UTF-8"), "GB");
  EXPECT_EQ(regionFromEnvironment("C.UTF-8", "", ""), "US");
}

TEST(AppServices, RegionSettingOverridesTheLocaleWhenItIsTwoLetters) {
  log::setEchoToStderr(false);
  log::Capture capture;
  const char* oldLcAll = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards oldLcAll just tells
  // whether the variable was set, so that the test can restore its value or unset it again.
  const std::string saved = oldLcAll ? oldLcAll : "";
  ::setenv("LC_ALL", "hi_IN.UTF-8", 1);

  EXPECT_EQ(HeadlessAppServices("pk").regionCode(), "PK");
  EXPECT_EQ(HeadlessAppServices("").regionCode(), "IN");
  EXPECT_EQ(HeadlessAppServices("PAK").regionCode(), "IN");

  oldLcAll ? ::setenv("LC_ALL", saved.c_str(), 1) : ::unsetenv("LC_ALL");
  log::setEchoToStderr(true);
  // An empty setting falls back to the locale silently; the single line comes from "PAK".
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("regionCode setting \"PAK\" is not two letters"));
}

TEST(HeadlessAppServices, RecordsAllowedLinksAndRefusesOthersWithALogLine) {
  log::setEchoToStderr(false);
  log::Capture capture;
  HeadlessAppServices services;

  EXPECT_TRUE(services.openUrl("https://play.google.com/store/apps/details?id=com.pinrova.bowling"));
  EXPECT_FALSE(services.openUrl("javascript:alert(1)"));
  EXPECT_FALSE(services.openUrl("https://x\n"));
  EXPECT_TRUE(services.openUrl("fb://page/1"));

  log::setEchoToStderr(true);
  EXPECT_THAT(services.openedUrls(),
              ElementsAre("https://play.google.com/store/apps/details?id=com.pinrova.bowling", "fb://page/1"));
  EXPECT_TRUE(capture.contains("refused to open \"javascript:alert(1)\""));
  // The newline is logged as '?', which keeps a refused link from splitting the log entry in two.
  EXPECT_TRUE(capture.contains("refused to open \"https://x?\""));
}

TEST(HeadlessAppServices, ReportsQuitIdentityAndScreen) {
  HeadlessAppServices services;
  EXPECT_FALSE(services.quitRequested());
  // Quitting sets a flag and returns, so the process goes on and the caller has to act on
  // quitRequested.
  services.quit();
  EXPECT_TRUE(services.quitRequested());

  EXPECT_EQ(services.versionText(), PINROVA_EXPECTED_VERSION);
  EXPECT_EQ(services.packageId(), "com.pinrova.bowling");

  EXPECT_EQ(services.screenSize().width, 1080);
  EXPECT_EQ(services.screenSize().height, 1920);
  services.setScreenSize({720, 1280});
  EXPECT_EQ(services.screenSize().width, 720);
  EXPECT_EQ(services.screenSize().height, 1280);
}

}  // namespace
}  // namespace pinrova
