#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for exercising the HTTP client.
// Each connection gets its own thread; everything stops within a fraction of a second when the
// server is destroyed, and no connection lives longer than a few seconds.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pinrova::test {

struct TestRoute {
  int status = 200;
  std::string body;
  bool sendLength = true;     // false: no Content-Length, the body ends when the connection closes
  bool silent = false;        // accept the request and never answer
  std::string extraHeaders;   // each line ending in "\r\n"
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Paths without a route answer 404.
  void route(std::string path, TestRoute route);
  std::string url(std::string_view path) const;
  int requestsServed() const { return requestsServed_; }

 private:
  void acceptLoop();
  void serve(int socket);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requestsServed_{0};
  std::mutex mutex_;
  std::map<std::string, TestRoute> routes_;
  std::vector<std::thread> connections_;
  std::thread acceptThread_;
};

// A loopback port with nothing listening on it.
std::uint16_t closedLoopbackPort();

}  // namespace pinrova::test
