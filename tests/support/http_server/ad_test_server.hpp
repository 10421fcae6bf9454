#pragma once
// The adverts' test server: cpp-httplib on 127.0.0.1 with an ephemeral port, serving advert-id
// documents, advert catalogues, promotion records and pictures. Each path answers in a mode a
// test sets, so every way a download can go wrong is one line of a test:
//
//   AdTestServer server;
//   server.serve("/adids.json", ServeMode::AllIdsEmpty);
//   settings: "jsonURL" = server.url("/adids.json")
//
// Paths served by default (ServeMode::Good):
//   /adids.json                 an advert-id document with every id set and "showno" 3
//   /catalogue.json             a catalogue of two creatives whose pictures are below
//   /pictures/<name>.png        the shipped advert pictures (assets/ads/pictures)
//   /consent.json               a consent configuration
//   /gmg/pxng-promo.php         a promotion record: "<this server>/promo.png,unused,https://..."
//   /promo.png                  a promotion picture
// Other paths answer 404. The server stops (and every slow answer gives up) when it is destroyed.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace pinrova::test {

enum class ServeMode {
  Good,            // the path's normal content
  EmptyBody,       // 200 with no body
  InvalidJson,     // 200 with text that is not JSON
  AllIdsEmpty,     // an advert-id document whose five ids are all ""
  OneIdEmpty,      // an advert-id document whose interstitial id is ""
  Slow,            // the normal content, but only after slowSeconds()
  NotFound,        // 404
  ServerError,     // 500
  Oversized,       // 200 with a body of 5 MiB
  CorruptPicture,  // a PNG header (a valid 64 x 64 IHDR) followed by garbage
};

class AdTestServer {
 public:
  AdTestServer();
  ~AdTestServer();
  AdTestServer(const AdTestServer&) = delete;
  AdTestServer& operator=(const AdTestServer&) = delete;

  // "http://127.0.0.1:<port><path>".
  std::string url(std::string_view path) const;
  // How `path` answers from now on.
  void serve(const std::string& path, ServeMode mode);
  // Replaces the normal content of `path` (served in mode Good and Slow).
  void setBody(const std::string& path, std::string body, std::string contentType = "application/json");
  void setSlowSeconds(double seconds) { slowSeconds_ = seconds; }
  double slowSeconds() const { return slowSeconds_; }
  // Requests that reached `path` so far, query strings included in `lastQuery`.
  int requestCount(const std::string& path) const;
  std::string lastQuery(const std::string& path) const;

  // A small valid PNG of the shipped pictures, for tests that compare bytes.
  static std::string pictureBytes(const std::string& name);

 private:
  struct Route {
    ServeMode mode = ServeMode::Good;
    std::string body;
    std::string contentType;
    int requests = 0;
    std::string lastQuery;
  };

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<double> slowSeconds_{3.0};
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
};

}  // namespace pinrova::test
