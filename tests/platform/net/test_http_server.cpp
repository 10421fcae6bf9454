/*
 * A small HTTP server on the loopback address that gives scripted answers. One thread accepts
 * connections and starts a thread for each, which reads one request, looks up its path in the
 * routes and answers or stays silent. Routes are guarded by a mutex, since tests may add them
 * while connections are being served. Waits are split into short polls so that the threads notice
 * the stop flag, which the destructor sets before joining them.
 */
#include "platform/net/test_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace pinrova::test {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds the time spent waiting on one client, so a silent route ends even if the client never
// hangs up.
constexpr auto kConnectionLifetime = std::chrono::seconds(5);
constexpr int kPollMilliseconds = 20;

int boundLoopbackSocket(std::uint16_t& outPort) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) throw std::runtime_error("socket() failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which is read back after the bind.
  address.sin_port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    throw std::runtime_error("bind() failed");
  }
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  outPort = ntohs(address.sin_port);
  return s;
}

bool readable(int s) {
  pollfd p{s, POLLIN, 0};
  // Also true when the peer has hung up or the socket has an error, so callers must check what
  // recv() or accept() returns.
  return ::poll(&p, 1, kPollMilliseconds) > 0;
}

void sendAll(int s, std::string_view data) {
  while (!data.empty()) {
    // Without this flag, writing to a closed connection would raise SIGPIPE and end the test
    // process. send() may take only part of the data, hence the loop.
    const ssize_t sent = ::send(s, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;  // the client went away, e.g. after refusing an oversized body
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

TestHttpServer::TestHttpServer() {
  listener_ = boundLoopbackSocket(port_);
  ::listen(listener_, 16);
  // Started last, when the socket is already listening, so a client can connect as soon as the
  // constructor returns.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stopping_ = true;
  // Joined first, so that no connection thread can be added while the loop below joins them.
  acceptThread_.join();
  for (std::thread& t : connections_) t.join();
  ::close(listener_);
}

void TestHttpServer::route(std::string path, TestRoute route) {
  std::lock_guard lock(mutex_);
  routes_[std::move(path)] = std::move(route);
}

std::string TestHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::acceptLoop() {
  while (!stopping_) {
    if (!readable(listener_)) continue;
    const int s = ::accept(listener_, nullptr, nullptr);
    if (s < 0) continue;
    // Only this thread touches connections_ until the destructor joins it.
    connections_.emplace_back([this, s] { serve(s); });
  }
}

void TestHttpServer::serve(int s) {
  const auto deadline = Clock::now() + kConnectionLifetime;
  std::string request;
  // A request head ends with a blank line and may arrive in several pieces.
  while (request.find("\r\n\r\n") == std::string::npos && !stopping_ && Clock::now() < deadline) {
    if (!readable(s)) continue;
    char buffer[1024];
    const ssize_t got = ::recv(s, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  // "GET /path HTTP/1.1"
  const std::size_t start = request.find(' ') + 1;
  // In that example start is 4 and the next space is at 9, giving the five characters of /path. If
  // nothing arrived, npos + 1 wraps to 0 and the path is empty.
  const std::string path = request.substr(start, request.find(' ', start) - start);

  TestRoute route{.status = 404, .body = "not found"};
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the slow sending below does not hold up route() or other
    // connections.
    if (const auto found = routes_.find(path); found != routes_.end()) route = found->second;
  }
  ++requestsServed_;
  if (route.silent) {
    while (!stopping_ && Clock::now() < deadline) {
      if (readable(s)) {
        char buffer[256];
        if (::recv(s, buffer, sizeof buffer, 0) <= 0) break;  // the client gave up
      }
    }
  } else {
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) + "\r\n";
    // Without a length, the client knows the body is complete when the connection closes.
    if (route.sendLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    // Extra headers must be whole lines that end in \r\n themselves. The last \r\n is the blank
    // line before the body.
    head += "Connection: close\r\n" + route.extraHeaders + "\r\n";
    sendAll(s, head);
    sendAll(s, route.body);
  }
  ::close(s);
}

// Binds a port the kernel reports as free, never listens on it, and closes it again, so a
// connection to it finds no server.
std::uint16_t closedLoopbackPort() {
  std::uint16_t port = 0;
  ::close(boundLoopbackSocket(port));
  return port;
}

}  // namespace pinrova::test
