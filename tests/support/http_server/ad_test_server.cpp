/*
 * Answers HTTP requests from a table that maps a path to its content, answer mode and request
 * record. The constructor fills the table, binds the port and starts the listening thread; the
 * catch-all GET handler then looks up the path, notes the request and builds the answer its mode
 * asks for. Tests change and read the same table from their own thread while the handler runs on
 * the server's, so after start-up it is touched only under mutex_.
 */
#include "ad_test_server.hpp"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace pinrova::test {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The interstitial id is pasted in unescaped, so a quote or backslash in it would break the JSON;
// it is ignored when allEmpty is set.
std::string adIds(std::string_view interstitial, bool allEmpty) {
  if (allEmpty)
    return R"({"Banner": "", "Interstetial": "", "nativeid": "", "AppOpenid": "", "rewardid": "", "showno": 3})";
  return std::string(R"({"Banner": "test-banner", "Interstetial": ")") + std::string(interstitial) +
         R"(", "nativeid": "test-native", "AppOpenid": "test-appopen", "rewardid": "test-rewarded", "showno": 3})";
}

// IHDR of a 64 x 64 RGBA picture, then bytes no decoder accepts.
std::string corruptPng() {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // Explicit lengths keep the zero bytes, at which a plain literal would end. The length field
  // 0x0d is 13, the size of the IHDR data, and 0x40 is 64 for width and height.
  png += std::string("\x00\x00\x00\x0d", 4) + "IHDR" +
         std::string("\x00\x00\x00\x40\x00\x00\x00\x40\x08\x06\x00\x00\x00", 13);
  png += std::string("\x12\x34\x56\x78", 4);  // a wrong CRC
  png += std::string(200, '\x5a');
  return png;
}

}  // namespace

std::string AdTestServer::pictureBytes(const std::string& name) {
  return readFile(std::string(PINROVA_SOURCE_DIR) + "/assets/ads/pictures/" + name + ".png");
}

AdTestServer::AdTestServer() : server_(std::make_unique<httplib::Server>()) {
  // Writes the table without the lock, which holds only because the listening thread starts last
  // in this constructor.
  const auto json = [this](const std::string& path, std::string body) {
    routes_[path] = {ServeMode::Good, std::move(body), "application/json"};
  };
  json("/adids.json", adIds("test-interstitial", false));
  json("/consent.json", R"({"regions": ["DE", "FR", "GB", "CH"], "formAvailable": true, "title": "Privacy",
                            "message": "May we keep a record?", "privacyPolicyURL": "https://www.pinrova.example/privacy"})");
  routes_["/pictures/shop.png"] = {ServeMode::Good, pictureBytes("shop"), "image/png"};
  routes_["/pictures/shop_icon.png"] = {ServeMode::Good, pictureBytes("shop_icon"), "image/png"};
  routes_["/pictures/versus.png"] = {ServeMode::Good, pictureBytes("versus"), "image/png"};
  routes_["/promo.png"] = {ServeMode::Good, pictureBytes("perfect_game"), "image/png"};

  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      auto found = routes_.find(request.path);
      if (found == routes_.end()) {
        response.status = 404;
        return;
      }
      // Counted before the mode is looked at, so failing answers count too, but paths missing from
      // the table do not.
      ++found->second.requests;
      std::string query;
      // Parameters come decoded and sorted by key, not as sent: "?b=2&a=1" is kept as "a=1&b=2".
      for (const auto& [key, value] : request.params) query += (query.empty() ? "" : "&") + key + "=" + value;
      found->second.lastQuery = query;
      // Works on a copy so that the lock is free during a slow answer; a mode or body changed
      // meanwhile affects later requests only.
      route = found->second;
    }
    switch (route.mode) {
      case ServeMode::Slow: {
        // Sleep in short steps so that a stopping server is not held up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(slowSeconds_.load());
        while (!stopping_ && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        response.set_content(route.body, route.contentType);
        return;
      }
      case ServeMode::Good:
        response.set_content(route.body, route.contentType);
        return;
      case ServeMode::EmptyBody:
        response.set_content("", route.contentType);
        return;
      case ServeMode::InvalidJson:
        response.set_content("{\"Banner\": \"unterminated", "application/json");
        return;
      case ServeMode::AllIdsEmpty:
        response.set_content(adIds("", true), "application/json");
        return;
      case ServeMode::OneIdEmpty:
        // Only the interstitial id is blank. Like the other canned answers, this ignores the
        // route's own body, so it works on any path in the table.
        response.set_content(adIds("", false), "application/json");
        return;
      case ServeMode::NotFound:
        response.status = 404;
        return;
      case ServeMode::ServerError:
        response.status = 500;
        return;
      case ServeMode::Oversized:
        // 5 << 20 is 5,242,880 bytes.
        response.set_content(std::string(5 << 20, 'x'), "application/octet-stream");
        return;
      case ServeMode::CorruptPicture:
        response.set_content(corruptPng(), "image/png");
        return;
    }
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  // The records and catalogues name this server, so they are made once the port is known.
  json("/catalogue.json", R"({"creatives": [
      {"id": "shop", "headline": "New balls in the shop", "body": "Unlock skins and trails.", "callToAction": "VISIT",
       "picture": "pictures/shop.png", "icon": "pictures/shop_icon.png", "link": "https://www.pinrova.example/shop"},
      {"id": "versus", "headline": "Beat the computer", "body": "Win their coins.", "callToAction": "PLAY",
       "picture": "pictures/versus.png", "link": "https://www.pinrova.example/versus"}]})");
  routes_["/gmg/pxng-promo.php"] = {ServeMode::Good, url("/promo.png") + ",unused,https://www.pinrova.example/new-game",
                                    "text/plain"};
  // The socket is bound and listening already: requests made before the thread runs wait in its backlog.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

AdTestServer::~AdTestServer() {
  // Set before stop() so that waiting slow answers leave their loop within about 20 ms. The join
  // must finish before the members go, since handlers use the table and mutex.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string AdTestServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void AdTestServer::serve(const std::string& path, ServeMode mode) {
  std::lock_guard lock(mutex_);
  // An unknown path is created here, and in mode Good it then answers with an empty body instead
  // of 404. Body and request count are kept.
  routes_[path].mode = mode;
}

void AdTestServer::setBody(const std::string& path, std::string body, std::string contentType) {
  std::lock_guard lock(mutex_);
  // The mode stays as it was: a path set to NotFound still answers 404 after this.
  Route& route = routes_[path];
  route.body = std::move(body);
  route.contentType = std::move(contentType);
}

int AdTestServer::requestCount(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // Looks up with find, so that asking about an unknown path does not create it.
  const auto found = routes_.find(path);
  return found == routes_.end() ? 0 : found->second.requests;
}

std::string AdTestServer::lastQuery(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = routes_.find(path);
  return found == routes_.end() ? std::string() : found->second.lastQuery;
}

}  // namespace pinrova::test
