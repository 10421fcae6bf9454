/*
 * Runs the libcurl client against a real HTTP server on the loopback address and against files on
 * disk. Answers are delivered through callbacks inside poll(), so fetch() makes a blocking call
 * out of get() by polling until the callback has stored the response. A typical test sets up the
 * server's routes, fetches an address, and checks the status, body and error text.
 */
#include "platform/net/curl_http_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/net/test_http_server.hpp"

namespace pinrova {
namespace {

using ::testing::HasSubstr;
using test::TestHttpServer;
using test::TestRoute;

class CurlHttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { log::setEchoToStderr(false); }
  void TearDown() override { log::setEchoToStderr(true); }

  // Polls until `done` holds; a generous bound keeps a broken client from hanging the run.
  template <class Done>
  void pollUntil(Done done) {
    // A steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      client_.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  HttpResponse fetch(HttpRequest request) {
    // Copied first, because the request is moved away below and the failure message still needs
    // its address.
    const std::string url = request.url;
    std::optional<HttpResponse> answer;
    client_.get(std::move(request), [&](const HttpResponse& r) { answer = r; });
    pollUntil([&] { return answer.has_value(); });
    if (!answer) ADD_FAILURE() << "no answer for " << url;
    // After a failure the test goes on with a default response instead of reading an empty
    // optional.
    return answer.value_or(HttpResponse{});
  }

  // Declared before the client and so destroyed after it: the server is still running while the
  // client shuts down.
  TestHttpServer server_;
  CurlHttpClient client_;
};

TEST_F(CurlHttpClientTest, SuccessfulGetDeliversStatusAndExactBytes) {
  // The length is given because the data holds a zero byte. Without it the string would end after
  // 8 of the 15 bytes.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff body", 15);
  server_.route("/image", {.status = 200, .body = bytes});

  const HttpResponse response = fetch({.url = server_.url("/image")});

  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, bytes);
  EXPECT_EQ(response.error, "");
}

TEST_F(CurlHttpClientTest, ErrorStatusesFailWithTheStatusAndOneLogLine) {
  server_.route("/error", {.status = 500, .body = "oops"});
  for (const auto& [path, status] : {std::pair{"/missing", 404L}, std::pair{"/error", 500L}}) {
    // Made anew for each address, so the count of one line applies to a single failed request.
    log::Capture capture;
    const HttpResponse response = fetch({.url = server_.url(path)});
    EXPECT_FALSE(response.ok) << path;
    EXPECT_EQ(response.status, status) << path;
    EXPECT_THAT(response.error, HasSubstr(std::to_string(status)));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(path));
  }
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersHitsTheTotalTimeout) {
  server_.route("/silent", {.silent = true});

  const HttpResponse response = fetch({.url = server_.url("/silent"), .totalTimeoutSeconds = 1.0});

  EXPECT_FALSE(response.ok);
  // No status line ever arrived, so the status stays 0, unlike an HTTP error.
  EXPECT_EQ(response.status, 0);
  EXPECT_THAT(response.error, HasSubstr("timed out"));
}

TEST_F(CurlHttpClientTest, BodyOverTheLimitIsAbortedWhetherOrNotItsLengthIsAnnounced) {
  const std::string big(64 * 1024, 'x');
  server_.route("/announced", {.status = 200, .body = big});
  // With no length announced, the client can only find out by counting the bytes as they come in.
  server_.route("/streamed", {.status = 200, .body = big, .sendLength = false});

  for (const char* path : {"/announced", "/streamed"}) {
    const HttpResponse response = fetch({.url = server_.url(path), .maxBodyBytes = 1024});
    EXPECT_FALSE(response.ok) << path;
    EXPECT_THAT(response.error, HasSubstr("over the limit of 1024 bytes")) << path;
    // The part received before the abort must not reach the caller.
    EXPECT_TRUE(response.body.empty()) << path;
  }
}

TEST_F(CurlHttpClientTest, BodyOfExactlyTheLimitIsAccepted) {
  // The limit itself is allowed: 1024 bytes pass. Leaving out the length makes the client count
  // them here too.
  server_.route("/exact", {.status = 200, .body = std::string(1024, 'y'), .sendLength = false});

  const HttpResponse response = fetch({.url = server_.url("/exact"), .maxBodyBytes = 1024});

  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body.size(), 1024u);
}

TEST_F(CurlHttpClientTest, RefusedConnectionFails) {
  // The port was free a moment ago and has no listener, so the connection is refused at once
  // instead of timing out.
  const std::string url = "http://127.0.0.1:" + std::to_string(test::closedLoopbackPort()) + "/";

  const HttpResponse response = fetch({.url = url});

  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 0);
  EXPECT_THAT(response.error, HasSubstr("Failed to connect"));
}

TEST_F(CurlHttpClientTest, FileUrlsReadShippedFilesAndFailForMissingOnes) {
  const auto dir = std::filesystem::temp_directory_path() / ("pinrova_http_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is fetched.
  std::ofstream(dir / "adids.json") << R"({"showno": 3})";

  const HttpResponse found = fetch({.url = "file://" + (dir / "adids.json").string()});
  const HttpResponse missing = fetch({.url = "file://" + (dir / "absent.json").string()});
  // Both answers are already in memory, so the folder can go before the checks.
  std::filesystem::remove_all(dir);

  EXPECT_TRUE(found.ok) << found.error;
  EXPECT_EQ(found.body, R"({"showno": 3})");
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
}

TEST_F(CurlHttpClientTest, FileUrlsAreReadAsAddressesSpellThemWithinTheLimit) {
  const auto dir = std::filesystem::temp_directory_path() / ("pinrova_http_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "a b");
  std::ofstream(dir / "a b" / "ten.txt") << "0123456789";
  // The folder name contains a space, which the address spells as %20, so the path must be decoded
  // before the file is opened.
  const std::string path = dir.string() + "/a%20b/ten.txt";
  struct Case {
    std::string url;
    std::size_t limit;
    bool ok;
  };
  // The file holds ten bytes, so a limit of 10 passes and 9 fails. The query and fragment do not
  // belong to the file name. %00 decodes to a zero byte, which would end the name early in C file
  // calls, so it has to be refused.
  const Case cases[] = {
      {"file://" + path, 10, true},            // exactly the limit
      {"FILE://localhost" + path, 100, true},  // the scheme in capitals, the local host named
      {"file://" + path + "?x=1#top", 100, true},
      {"file://" + path, 9, false},            // over the limit
      {"file://elsewhere" + path, 100, false},  // another machine's file
      {"file://" + dir.string() + "/a%00b/ten.txt", 100, false},
      {"file://" + dir.string(), 100, false},  // a folder
  };
  for (const Case& c : cases) {
    const HttpResponse response = fetch({.url = c.url, .maxBodyBytes = c.limit});
    EXPECT_EQ(response.ok, c.ok) << c.url << ": " << response.error;
    // A refused or oversized file leaves the body empty, with no partial data.
    EXPECT_EQ(response.body, c.ok ? "0123456789" : "") << c.url;
    EXPECT_EQ(response.error.empty(), c.ok) << c.url;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(CurlHttpClientTest, RedirectsAreFollowedButNeverOntoTheLocalDisk) {
  server_.route("/ok", {.status = 200, .body = "landed"});
  server_.route("/moved", {.status = 302, .extraHeaders = "Location: /ok\r\n"});
  // A file address is fine when the caller asks for it, but a server's answer must not turn a web
  // request into a read of the local disk.
  server_.route("/to-disk", {.status = 302, .extraHeaders = "Location: file:///etc/hostname\r\n"});

  const HttpResponse moved = fetch({.url = server_.url("/moved")});
  const HttpResponse toDisk = fetch({.url = server_.url("/to-disk")});

  EXPECT_TRUE(moved.ok) << moved.error;
  EXPECT_EQ(moved.body, "landed");
  EXPECT_FALSE(toDisk.ok);
  EXPECT_TRUE(toDisk.body.empty());
}

TEST_F(CurlHttpClientTest, OnlyHttpHttpsAndFileSchemesAreFetched) {
  // libcurl can be built with support for further protocols, so the client has to refuse them
  // itself. The last entry is no address at all.
  for (const char* url : {"ftp://127.0.0.1/x", "dict://127.0.0.1/x", "gopher://127.0.0.1/x", "not a url"}) {
    const HttpResponse response = fetch({.url = url});
    EXPECT_FALSE(response.ok) << url;
    EXPECT_FALSE(response.error.empty()) << url;
  }
}

TEST_F(CurlHttpClientTest, CallbacksRunOnlyInsidePoll) {
  server_.route("/ok", {.status = 200, .body = "hi"});
  int calls = 0;
  // Too long for libcurl to accept at all: refused inside get(), yet reported by poll().
  client_.get({.url = server_.url("/") + std::string(9'000'000, 'a')}, [&](const HttpResponse& r) {
    EXPECT_FALSE(r.ok);
    ++calls;
  });
  client_.get({.url = server_.url("/ok")}, [&](const HttpResponse&) { ++calls; });
  // Give the server every chance to answer; without a poll nothing may be delivered.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(calls, 0);
  // The refused request counts as active too, since its callback is still owed.
  EXPECT_EQ(client_.activeCount(), 2u);

  pollUntil([&] { return calls == 2; });
  EXPECT_EQ(calls, 2);
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverCallsBack) {
  server_.route("/ok", {.status = 200, .body = "hi"});
  server_.route("/silent", {.silent = true});
  int cancelledCalls = 0;
  const HttpRequestId quick = client_.get({.url = server_.url("/ok")}, [&](const HttpResponse&) { ++cancelledCalls; });
  const HttpRequestId slow = client_.get({.url = server_.url("/silent")}, [&](const HttpResponse&) { ++cancelledCalls; });
  // One poll in between lets the transfers get going, so cancel() is tried on requests that were
  // already started.
  client_.poll();
  client_.cancel(quick);
  client_.cancel(slow);
  client_.cancel(slow);  // twice is harmless

  // A later request runs to completion; by then the cancelled ones would have answered.
  const HttpResponse after = fetch({.url = server_.url("/ok")});

  EXPECT_TRUE(after.ok);
  EXPECT_EQ(cancelledCalls, 0);
  // Cancelled requests must leave the client's list as well, not just stay silent.
  EXPECT_EQ(client_.activeCount(), 0u);
}

TEST_F(CurlHttpClientTest, CallbackMayStartTheNextRequest) {
  // The promotion flow fetches a record and then the picture it names.
  server_.route("/record", {.status = 200, .body = "/picture"});
  server_.route("/picture", {.status = 200, .body = "PNG"});
  std::optional<HttpResponse> picture;

  // get() is called here from inside poll(), so the client has to cope with a new request while it
  // is delivering an answer.
  client_.get({.url = server_.url("/record")}, [&](const HttpResponse& record) {
    client_.get({.url = server_.url(record.body)}, [&](const HttpResponse& p) { picture = p; });
  });
  pollUntil([&] { return picture.has_value(); });

  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->body, "PNG");
}

}  // namespace
}  // namespace pinrova
