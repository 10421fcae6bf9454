#pragma once
// An HttpClient for tests: answers from canned responses by URL, delivered at the next poll(), and
// records every URL asked for.

#include <map>
#include <string>
#include <vector>

#include "platform/net/http_client.hpp"

namespace pinrova {

class FakeHttpClient final : public HttpClient {
 public:
  // Every later GET of `url` gets `response`. A URL with no canned response fails like an
  // unreachable host; a canned body over the request's size limit fails as the real client does.
  void respond(std::string url, HttpResponse response);
  // Shorthand for a successful 200 answer with `body`.
  void respondOk(std::string url, std::string body);

  HttpRequestId get(HttpRequest request, Completion onDone) override;
  void cancel(HttpRequestId id) override;
  void poll() override;

  const std::vector<std::string>& requestedUrls() const { return requestedUrls_; }
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    HttpRequestId id;
    HttpRequest request;
    Completion onDone;
  };
  HttpResponse answerFor(const HttpRequest& request) const;

  std::map<std::string, HttpResponse> canned_;
  std::vector<Pending> pending_;
  std::vector<std::string> requestedUrls_;
  HttpRequestId nextId_ = 1;
};

}  // namespace pinrova
