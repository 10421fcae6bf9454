#pragma once
// Asynchronous HTTP GET. Requests run in the background; their results are handed over only inside
// poll(), which the engine calls once per frame on the main thread, so a completion callback never
// runs at the same time as game code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pinrova {

struct HttpRequest {
  std::string url;                     // http://, https:// or file:// (file is for shipped defaults)
  std::size_t maxBodyBytes = 4 << 20;  // default 4 MiB; a longer body fails the request
  double connectTimeoutSeconds = 10;   // default 10 s to establish the connection
  double totalTimeoutSeconds = 30;     // default 30 s for the whole transfer
};

struct HttpResponse {
  bool ok = false;    // true only for a complete body with a 2xx status (or a file read)
  long status = 0;    // the HTTP status; 0 when none arrived and for file:// URLs
  std::string body;   // raw bytes: text or an image alike
  std::string error;  // why it failed; empty when ok
};

using HttpRequestId = std::uint64_t;  // never 0, so 0 can mean "no request"

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;

  // Starts a GET. `onDone` runs exactly once, inside a later poll(), unless the request is cancelled.
  virtual HttpRequestId get(HttpRequest request, Completion onDone) = 0;
  // Drops a request; its callback will not run. Unknown or finished ids are ignored.
  virtual void cancel(HttpRequestId id) = 0;
  // Advances the transfers and runs the callbacks of those that finished. Never blocks.
  virtual void poll() = 0;
};

}  // namespace pinrova
