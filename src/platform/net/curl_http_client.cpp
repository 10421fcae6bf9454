#include "platform/net/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <strings.h>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

long toMilliseconds(double seconds) {
  // libcurl reads 0 as "no limit"; keep every limit real and sane.
  constexpr double dayMs = 24.0 * 3600.0 * 1000.0;
  return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, dayMs));
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Transfer {
  HttpRequestId id = 0;
  std::string url;
  std::size_t maxBodyBytes = 0;
  Completion onDone;
  CURL* easy = nullptr;
  std::string body;
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // libcurl's own size cap only refuses bodies whose length is announced up front, so the cap is
  // enforced here as bytes arrive; a short count makes libcurl abort the transfer.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
      transfer->overLimit = true;
      return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient() {
  initCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) log::error("HTTP: cannot create a libcurl multi handle; every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multiOf(multi_), transfer->easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multiOf(multi_));
}

HttpRequestId CurlHttpClient::get(HttpRequest request, Completion onDone) {
  const HttpRequestId id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->url = std::move(request.url);
  transfer->maxBodyBytes = request.maxBodyBytes;
  transfer->onDone = std::move(onDone);
  transfer->easy = multi_ ? curl_easy_init() : nullptr;
  if (!transfer->easy) {
    refused_.push_back({id, transfer->url, "cannot create a libcurl transfer", std::move(transfer->onDone)});
    return id;
  }

  CURL* easy = transfer->easy;
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, transfer->url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server must not be able to redirect us onto the local disk.
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 5L);
  set(CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(request.connectTimeoutSeconds));
  set(CURLOPT_TIMEOUT_MS, toMilliseconds(request.totalTimeoutSeconds));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_NOSIGNAL, 1L);
  // Loopback never goes through a proxy.
  set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  set(CURLOPT_ACCEPT_ENCODING, "");
  set(CURLOPT_USERAGENT, "Pinrova");
  if (request.maxBodyBytes > 0) {
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  }
  set(CURLOPT_WRITEFUNCTION, &Transfer::write);
  set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_ERRORBUFFER, transfer->errorText);
  set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
  if (code != CURLE_OK) {
    refused_.push_back({id, transfer->url, curl_easy_strerror(code), std::move(transfer->onDone)});
    return id;
  }
  if (const CURLMcode added = curl_multi_add_handle(multiOf(multi_), easy); added != CURLM_OK) {
    refused_.push_back({id, transfer->url, curl_multi_strerror(added), std::move(transfer->onDone)});
    return id;
  }
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
  std::erase_if(refused_, [id](const Refused& r) { return r.id == id; });
  const auto found = transfers_.find(id);
  if (found == transfers_.end()) return;
  curl_multi_remove_handle(multiOf(multi_), found->second->easy);
  transfers_.erase(found);
}

void CurlHttpClient::poll() {
  // Each callback runs only once its request is off our books, because it may start or cancel
  // requests. Only refusals from before this poll are due, so a callback that asks again cannot
  // loop here.
  for (std::size_t due = refused_.size(); due > 0 && !refused_.empty(); --due) {
    Refused next = std::move(refused_.front());
    refused_.erase(refused_.begin());
    log::error("HTTP GET {} failed: {}", log::printable(next.url), next.error);
    next.onDone(HttpResponse{.ok = false, .status = 0, .body = {}, .error = next.error});
  }

  if (transfers_.empty()) return;
  int running = 0;
  if (const CURLMcode performed = curl_multi_perform(multiOf(multi_), &running); performed != CURLM_OK) {
    log::error("HTTP: libcurl multi perform failed: {}", curl_multi_strerror(performed));
  }

  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    char* privateData = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    const auto found = transfers_.find(reinterpret_cast<Transfer*>(privateData)->id);
    if (found == transfers_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);

    HttpResponse response;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
    const char* scheme = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_SCHEME, &scheme);
    const bool isFile = scheme && strcasecmp(scheme, "file") == 0;
    curl_multi_remove_handle(multiOf(multi_), transfer->easy);

    if (transfer->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = fmt::format("body over the limit of {} bytes", transfer->maxBodyBytes);
    } else if (result != CURLE_OK) {
      // libcurl's own text names the host, port or file; the code's text is the fallback.
      response.error = transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result);
    } else if (!isFile && (response.status < 200 || response.status > 299)) {
      response.error = fmt::format("HTTP status {}", response.status);
      response.body = std::move(transfer->body);
    } else {
      response.ok = true;
      response.body = std::move(transfer->body);
    }
    if (!response.ok) log::error("HTTP GET {} failed: {}", log::printable(transfer->url), response.error);
    Completion onDone = std::move(transfer->onDone);
    transfer.reset();
    onDone(response);
  }
}

}  // namespace pinrova
