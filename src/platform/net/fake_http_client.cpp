#include "platform/net/fake_http_client.hpp"

#include <fmt/format.h>

namespace pinrova {

void FakeHttpClient::respond(std::string url, HttpResponse response) {
  canned_.insert_or_assign(std::move(url), std::move(response));
}

void FakeHttpClient::respondOk(std::string url, std::string body) {
  respond(std::move(url), HttpResponse{.ok = true, .status = 200, .body = std::move(body), .error = {}});
}

HttpRequestId FakeHttpClient::get(HttpRequest request, Completion onDone) {
  const HttpRequestId id = nextId_++;
  requestedUrls_.push_back(request.url);
  pending_.push_back({id, std::move(request), std::move(onDone)});
  return id;
}

void FakeHttpClient::cancel(HttpRequestId id) {
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void FakeHttpClient::poll() {
  // Only requests made before this poll are due; those the callbacks make wait for the next one,
  // as with a real network. A callback may also cancel a request that is still due.
  for (std::size_t due = pending_.size(); due > 0 && !pending_.empty(); --due) {
    Pending next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    next.onDone(answerFor(next.request));
  }
}

HttpResponse FakeHttpClient::answerFor(const HttpRequest& request) const {
  const auto found = canned_.find(request.url);
  if (found == canned_.end()) {
    return HttpResponse{.ok = false, .status = 0, .body = {}, .error = "Couldn't resolve host name"};
  }
  if (found->second.body.size() > request.maxBodyBytes) {
    return HttpResponse{.ok = false, .status = found->second.status, .body = {},
                        .error = fmt::format("body over the limit of {} bytes", request.maxBodyBytes)};
  }
  return found->second;
}

}  // namespace pinrova
