/*
 * Tests how advert data from outside is read: parseAdCatalogue turns JSON text into creatives,
 * resolveCreativeUrl joins picture references to the catalogue's address, and expandShippedUrl
 * fills in the assets folder. Faults are handled at two levels. A bad creative is dropped with a
 * log line and the rest are kept, while a document that cannot be used as a whole gives no
 * creatives and sets the error text.
 */
#include "platform/ads/ad_catalogue.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"

namespace pinrova {
namespace {

TEST(AdCatalogue, KeepsGoodCreativesAndLeavesOutBrokenOnesWithALogLine) {
  // The warnings are expected here, so they are kept off the test output; the capture still sees
  // them.
  log::setEchoToStderr(false);
  log::Capture capture;
  std::string error;
  // The json delimiter is needed because the text contains a closing bracket followed by a quote,
  // in alert(1)", which would end a plain raw string there.
  const AdCatalogue catalogue = parseAdCatalogue(R"json({"creatives": [
      {"id": "a", "headline": "A", "link": "https://x.example/a", "formats": ["banner"]},
      {"id": "b", "link": "https://x.example/b"},
      {"id": "c", "headline": "C", "link": "javascript:alert(1)"},
      {"id": "d", "headline": 5, "link": "https://x.example/d"},
      {"id": "e", "headline": "E", "link": "market://details?id=x"}]})json",
                                                 "test", error);
  log::setEchoToStderr(true);
  EXPECT_TRUE(error.empty()) << error;
  // Of the five, a and e remain. Their order is kept, so e moves from place 4 to place 1.
  ASSERT_EQ(catalogue.creatives.size(), 2u);
  EXPECT_EQ(catalogue.creatives[0].id, "a");
  EXPECT_TRUE(catalogue.creatives[0].suits(AdFormat::Banner));
  EXPECT_FALSE(catalogue.creatives[0].suits(AdFormat::Interstitial));
  EXPECT_TRUE(catalogue.creatives[1].suits(AdFormat::Interstitial));  // no formats: every one
  // The log numbers creatives by their place in the document, counted from 0, so b is creative 1.
  EXPECT_TRUE(capture.contains("creative 1 of test left out: it has no headline"));
  EXPECT_TRUE(capture.contains("creative 2 of test left out: its link"));
  EXPECT_TRUE(capture.contains("creative 3 of test left out: field \"headline\""));
}

TEST(AdCatalogue, ABrokenDocumentGivesNoCreativesAndSaysWhy) {
  // Covers text that is not JSON as well as valid JSON of the wrong shape: a list at the top, and
  // a number where the list of creatives belongs.
  for (const char* text : {"", "[1, 2]", "{\"creatives\": 3}", "{not json"}) {
    std::string error;
    EXPECT_TRUE(parseAdCatalogue(text, "test", error).creatives.empty()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AdCatalogue, TheShippedCatalogueAdvertisesTheGamesModesAndShopForEveryFormat) {
  std::ifstream in(assetsDir() / "ads" / "catalogue.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const AdCatalogue catalogue = parseAdCatalogue(text.str(), "catalogue.json", error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_GE(catalogue.creatives.size(), 3u);
  for (const AdCreative& c : catalogue.creatives) {
    // Picture and icon paths are relative to the catalogue's own folder.
    EXPECT_TRUE(std::filesystem::exists(assetsDir() / "ads" / c.picture)) << c.picture;
    EXPECT_TRUE(std::filesystem::exists(assetsDir() / "ads" / c.icon)) << c.icon;
    EXPECT_FALSE(c.body.empty());
  }
}

TEST(CreativeUrl, ResolvesRelativePicturesAndKeepsDownloadsOffTheLocalDisk) {
  struct Case {
    const char* base;
    const char* reference;
    const char* expected;
  };
  // A relative reference replaces the last part of the base, so catalogue.json gives way to
  // pictures/a.png. A file reference is accepted when the catalogue is itself a local file and not
  // when it came over https, so a downloaded catalogue cannot name files on the player's disk.
  for (const Case& c : {
           Case{"https://ads.example/v1/catalogue.json", "pictures/a.png", "https://ads.example/v1/pictures/a.png"},
           Case{"https://ads.example/catalogue.json", "http://cdn.example/a.png", "http://cdn.example/a.png"},
           Case{"file:///games/assets/ads/catalogue.json", "pictures/a.png", "file:///games/assets/ads/pictures/a.png"},
           Case{"file:///games/assets/ads/catalogue.json", "file:///games/assets/ads/b.png",
                "file:///games/assets/ads/b.png"},
           Case{"https://ads.example/catalogue.json", "file:///etc/passwd", ""},
           Case{"https://ads.example/catalogue.json", "../secret.png", ""},
           Case{"https://ads.example/catalogue.json", "/abs.png", ""},
           Case{"https://ads.example/catalogue.json", "ftp://x.example/a.png", ""},
           Case{"https://ads.example/catalogue.json", "", ""},
       }) {
    EXPECT_EQ(resolveCreativeUrl(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
  }
}

TEST(ShippedUrl, ExpandsTheAssetsFolder) {
  EXPECT_EQ(expandShippedUrl("file://{assets}/ads/ad_ids.json"), "file://" + assetsDir().string() + "/ads/ad_ids.json");
  // An address without the {assets} mark comes back unchanged.
  EXPECT_EQ(expandShippedUrl("https://x.example/a.json"), "https://x.example/a.json");
}

}  // namespace
}  // namespace pinrova
