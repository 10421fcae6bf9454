/*
 * Follows events from the name check, through the wait for consent, into the stored file and out
 * to a server in batches, and then tests the dependency check. Analytics holds events until
 * setCollectionAllowed gives an answer, and the uploader takes its batches from that same object.
 * The tests drive time by hand: the uploader learns of it from the seconds given to update(), and
 * answers reach it when the fake client is polled.
 */
#include "platform/analytics/analytics.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics_uploader.hpp"
#include "platform/analytics/sdk_app.hpp"
#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"
#include "platform/net/fake_http_client.hpp"

namespace pinrova {
namespace {

std::vector<std::string> names(const std::vector<AnalyticsEvent>& events) {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : events) out.push_back(e.name);
  return out;
}

TEST(AnalyticsEventNames, AreLettersDigitsAndUnderscoresStartingWithALetter) {
  for (const char* good : {"GameOpen", "InterShow", "RewardTrailUnlock", "a", "level_2_done"}) {
    EXPECT_TRUE(isValidEventName(good)) << good;
  }
  // The last name has only allowed characters and starts with a letter, so its length of 41 is
  // what rules it out.
  for (const char* bad :
       {"", "2fast", "_start", "with space", "dash-ed", "ünicode", "a2345678901234567890123456789012345678901"}) {
    EXPECT_FALSE(isValidEventName(bad)) << bad;
  }
}

// The echo to stderr is one switch for the whole process, so the destructor turns it back on for
// the tests that follow. Refusals can still be checked through logs.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { log::setEchoToStderr(false); }
  ~AnalyticsTest() override { log::setEchoToStderr(true); }
  test::TempDir dir;
  log::Capture logs;
};

TEST_F(AnalyticsTest, StoresEventsWithTheirTimeInTheDataFolderAcrossRuns) {
  const auto file = dir.path() / "analytics.sqlite";
  const auto before =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  {
    Analytics analytics(file);
    ASSERT_TRUE(analytics.isPersistent());
    analytics.setCollectionAllowed(true);
    analytics.logEvent("GameOpen");
    analytics.logEvent("InterShow");
    analytics.logEvent("not valid");
  }
  // The first Analytics is gone by now, so these events come from the file. They can be read
  // although this run has had no consent answer.
  Analytics again(file);
  const auto events = again.storedEvents();
  EXPECT_EQ(names(events), (std::vector<std::string>{"GameOpen", "InterShow"}));
  ASSERT_FALSE(events.empty());
  EXPECT_GE(events[0].timeMs, before);
  EXPECT_LT(events[0].id, events[1].id);
  EXPECT_TRUE(logs.contains("event name \"not valid\" refused"));
}

TEST_F(AnalyticsTest, EventsWaitForTheConsentAnswerAndAreDroppedWhenItIsNo) {
  Analytics analytics(dir.path() / "analytics.sqlite");
  analytics.logEvent("GameOpen");
  EXPECT_EQ(analytics.heldCount(), 1u);
  EXPECT_TRUE(analytics.storedEvents().empty());
  analytics.setCollectionAllowed(true);
  EXPECT_EQ(names(analytics.storedEvents()), std::vector<std::string>{"GameOpen"});

  // A no stops new events but leaves what is already stored, so GameOpen remains as the one stored
  // event.
  analytics.setCollectionAllowed(false);
  analytics.logEvent("InterShow");
  EXPECT_EQ(analytics.heldCount(), 0u);
  EXPECT_EQ(analytics.storedEvents().size(), 1u);

  Analytics undecided({});
  // Ten events more than the cap are logged and the count has to stop at the cap. Which ones are
  // lost is not fixed here.
  for (std::size_t i = 0; i < Analytics::kMaxHeldEvents + 10; ++i) undecided.logEvent("Tap");
  EXPECT_EQ(undecided.heldCount(), Analytics::kMaxHeldEvents);
  undecided.setCollectionAllowed(false);
  EXPECT_EQ(undecided.heldCount(), 0u);
  EXPECT_TRUE(undecided.storedEvents().empty());
}

TEST_F(AnalyticsTest, TheUploaderIsOffUnlessAnEndpointIsSet) {
  FakeHttpClient http;
  Analytics analytics({});
  analytics.setCollectionAllowed(true);
  analytics.logEvent("GameOpen");
  AnalyticsUploader off({}, http, analytics);
  off.update(120);
  EXPECT_FALSE(off.enabled());
  EXPECT_TRUE(http.requestedUrls().empty());
  AnalyticsUploader refused({"file:///tmp/out"}, http, analytics);
  EXPECT_FALSE(refused.enabled());
}

TEST_F(AnalyticsTest, TheUploaderSendsBatchesWhileConsentAllowsAndRetriesAFailure) {
  FakeHttpClient http;
  Analytics analytics(dir.path() / "analytics.sqlite");
  // Here 60 is the seconds between sends and 2 the most events in a batch, so of the three events
  // logged below RewardBallUnlock is left for a later batch.
  AnalyticsUploader uploader({"https://stats.example/collect", 60, 2}, http, analytics);
  analytics.logEvent("GameOpen");
  uploader.update(1);
  EXPECT_TRUE(http.requestedUrls().empty());  // consent not known yet

  analytics.setCollectionAllowed(true);
  analytics.logEvent("InterShow");
  analytics.logEvent("RewardBallUnlock");
  // The first batch fails, and goes again a period later.
  uploader.update(1);
  ASSERT_EQ(http.requestedUrls().size(), 1u);
  const std::string url = http.requestedUrls()[0];
  ASSERT_EQ(url.rfind("https://stats.example/collect?events=", 0), 0u) << url;
  // No answer was set for this URL, so poll() delivers a failure and the events stay queued for
  // another try.
  http.poll();
  uploader.update(30);
  EXPECT_EQ(http.requestedUrls().size(), 1u);
  // 30 + 31 = 61 seconds since the failed send is past the period of 60, so the retry goes out
  // now; at 30 it was too early.
  uploader.update(31);
  ASSERT_EQ(http.requestedUrls().size(), 2u);
  http.respondOk(http.requestedUrls()[1], "ok");
  uploader.update(61);  // in flight: nothing new until it answers
  EXPECT_EQ(http.requestedUrls().size(), 2u);
  http.respondOk(url, "ok");
  http.poll();
  // An answer counts only once poll() has delivered it; then the two events of the batch leave the
  // upload queue.
  EXPECT_EQ(uploader.batchesSent(), 1);
  EXPECT_EQ(names(analytics.eventsToUpload(10)), std::vector<std::string>{"RewardBallUnlock"});
}

TEST(UrlEncode, EncodesEverythingButUnreservedCharacters) {
  // The space has to become %20, not a plus sign.
  EXPECT_EQ(urlEncode(R"([{"name":"A b"}])"), "%5B%7B%22name%22%3A%22A%20b%22%7D%5D");
  EXPECT_EQ(urlEncode("Az09-_.~"), "Az09-_.~");
}

TEST(DependencyCheck, IsAvailableOnlyWithAUsableDataFolderStoreAndHandlers) {
  test::TempDir dir;
  EXPECT_EQ(dependencyStatusFor({}, true, true), DependencyStatus::UnavailableMissing);
  EXPECT_EQ(dependencyStatusFor(dir.path() / "new" / "folder", true, true),
            DependencyStatus::Available);  // made on the way
  EXPECT_EQ(dependencyStatusFor(dir.path(), false, true), DependencyStatus::UnavailableOther);
  EXPECT_EQ(dependencyStatusFor(dir.path(), true, false), DependencyStatus::UnavailableOther);
  const auto file = dir.write("plain-file", "x");
  // A path taken by a plain file cannot become a folder, so it gets the same status as an empty
  // path.
  EXPECT_EQ(dependencyStatusFor(file, true, true), DependencyStatus::UnavailableMissing);

  SdkApp app(
      dir.path(), [] { return true; }, [] { return true; });
  std::optional<DependencyStatus> answer;
  app.checkAndFixDependenciesAsync([&](DependencyStatus s) { answer = s; });
  // The callback does not run inside the call above: the answer stays empty until update()
  // delivers it.
  EXPECT_FALSE(answer);
  app.update();
  EXPECT_EQ(answer, DependencyStatus::Available);
  EXPECT_EQ(dependencyStatusName(DependencyStatus::UnavailablePermission), "UnavailablePermission");
}

}  // namespace
}  // namespace pinrova
