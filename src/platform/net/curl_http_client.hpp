#pragma once
// HttpClient on libcurl's multi interface: every transfer advances a little in each poll(), all on
// the calling thread. file:// addresses (the defaults shipped with the game) are read directly, so a
// run that fetches nothing else never opens libcurl and the TLS libraries it brings; without
// libcurl every other request fails.

#include <map>
#include <memory>
#include <vector>

#include "platform/net/http_client.hpp"

namespace pinrova {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId get(HttpRequest request, Completion onDone) override;
  void cancel(HttpRequestId id) override;
  void poll() override;

  // Requests started and not yet delivered or cancelled.
  std::size_t activeCount() const { return transfers_.size() + ready_.size(); }

 private:
  struct Transfer;
  // Done without a transfer (a file read, or refused before starting): delivered at the next poll.
  struct Ready {
    HttpRequestId id;
    std::string url;
    HttpResponse response;
    Completion onDone;
  };
  void refuse(HttpRequestId id, std::string url, std::string error, Completion onDone);

  void* multi_ = nullptr;  // CURLM*, kept opaque so users need no curl headers
  HttpRequestId nextId_ = 1;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<Ready> ready_;
};

}  // namespace pinrova
