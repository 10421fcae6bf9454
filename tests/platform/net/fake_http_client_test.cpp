/*
 * Checks that the fake HTTP client, which needs no network, keeps the rules its callers rely on.
 * get() only queues a request, poll() delivers the answers set with respondOk(), and the body
 * limit and cancelling work too.
 */
#include "platform/net/fake_http_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(FakeHttpClient, DeliversCannedAnswersOnPollAndRecordsEveryUrl) {
  FakeHttpClient http;
  http.respondOk("https://config.example/adids.json", R"({"showno": 4})");
  std::optional<HttpResponse> known;
  std::optional<HttpResponse> unknown;

  http.get({.url = "https://config.example/adids.json"}, [&](const HttpResponse& r) { known = r; });
  // No answer was set for this address. It still gets a callback, with a failed response, so the
  // caller is not left waiting.
  http.get({.url = "https://elsewhere.example/"}, [&](const HttpResponse& r) { unknown = r; });
  EXPECT_FALSE(known || unknown);
  http.poll();

  ASSERT_TRUE(known && unknown);
  EXPECT_TRUE(known->ok);
  EXPECT_EQ(known->body, R"({"showno": 4})");
  EXPECT_FALSE(unknown->ok);
  EXPECT_THAT(http.requestedUrls(), ElementsAre("https://config.example/adids.json", "https://elsewhere.example/"));
}

TEST(FakeHttpClient, AppliesTheBodyLimitLikeTheRealClient) {
  FakeHttpClient http;
  http.respondOk("u", std::string(100, 'x'));
  std::optional<HttpResponse> answer;

  // The prepared body has 100 bytes against a limit of 10.
  http.get({.url = "u", .maxBodyBytes = 10}, [&](const HttpResponse& r) { answer = r; });
  http.poll();

  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_THAT(answer->error, HasSubstr("over the limit of 10 bytes"));
}

TEST(FakeHttpClient, CancelWorksEvenFromAnotherCallback) {
  FakeHttpClient http;
  http.respondOk("u", "body");
  int calls = 0;
  // Captured by reference and filled in after the first get() returns. This works because
  // callbacks wait for poll(), by which time the id is known.
  HttpRequestId second = 0;

  http.get({.url = "u"}, [&](const HttpResponse&) {
    ++calls;
    // Cancels a request that is waiting in the same poll, so the delivery loop has to notice it
    // before calling back.
    http.cancel(second);
  });
  second = http.get({.url = "u"}, [&](const HttpResponse&) { ++calls; });
  const HttpRequestId third = http.get({.url = "u"}, [&](const HttpResponse&) { ++calls; });
  http.cancel(third);
  http.poll();

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(http.pendingCount(), 0u);
}

TEST(FakeHttpClient, RequestMadeInACallbackWaitsForTheNextPoll) {
  FakeHttpClient http;
  http.respondOk("record", "picture");
  http.respondOk("picture", "PNG");
  std::optional<HttpResponse> picture;

  http.get({.url = "record"}, [&](const HttpResponse& r) {
    http.get({.url = r.body}, [&](const HttpResponse& p) { picture = p; });
  });
  // Delivers the record and queues the picture. Serving the new request in the same poll would let
  // a callback that always asks again keep poll() from returning.
  http.poll();
  EXPECT_FALSE(picture);
  http.poll();

  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->body, "PNG");
}

}  // namespace
}  // namespace pinrova
