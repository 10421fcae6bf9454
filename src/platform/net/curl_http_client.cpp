#include "platform/net/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <strings.h>

#include "platform/core/log.hpp"
#include "platform/core/shared_library.hpp"

namespace pinrova {
namespace {

CURLM* multiOf(void* multi) { return static_cast<CURLM*>(multi); }

// A limit of 30 seconds becomes 30000; 0 or a negative one becomes 1 ms, and more than a day is
// cut to 86400000, which fits a 32-bit long.
long toMilliseconds(double seconds) {
  // libcurl reads 0 as "no limit"; keep every limit real and sane.
  constexpr double dayMs = 24.0 * 3600.0 * 1000.0;
  return static_cast<long>(std::clamp(seconds * 1000.0, 1.0, dayMs));
}

// libcurl, opened at the first request rather than when the game starts (see SharedLibrary).
struct Curl {
  // decltype only takes the type of libcurl's function, so nothing here links against the library;
  // the pointers stay null until curl() binds them.
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  decltype(&curl_multi_strerror) multiStrerror = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

// Null (after a log line) when libcurl cannot be opened.
const Curl* curl() {
  return openLibraryOnce<Curl>("HTTP", {"libcurl.so.4", "libcurl-gnutls.so.4"}, [](SharedLibrary& l, Curl& c) {
    // One missing symbol ends the chain and fails the whole binding, so a half-filled table counts
    // as no libcurl. The global init belongs here because it has to precede the other libcurl
    // calls.
    const bool bound = l.bind(c.globalInit, "curl_global_init") && l.bind(c.multiInit, "curl_multi_init") &&
                       l.bind(c.multiCleanup, "curl_multi_cleanup") &&
                       l.bind(c.multiAddHandle, "curl_multi_add_handle") &&
                       l.bind(c.multiRemoveHandle, "curl_multi_remove_handle") &&
                       l.bind(c.multiPerform, "curl_multi_perform") &&
                       l.bind(c.multiInfoRead, "curl_multi_info_read") &&
                       l.bind(c.multiStrerror, "curl_multi_strerror") && l.bind(c.easyInit, "curl_easy_init") &&
                       l.bind(c.easyCleanup, "curl_easy_cleanup") && l.bind(c.easySetopt, "curl_easy_setopt") &&
                       l.bind(c.easyGetinfo, "curl_easy_getinfo") &&
                       l.bind(c.easyStrerror, "curl_easy_strerror");
    if (bound) c.globalInit(CURL_GLOBAL_DEFAULT);
    return bound;
  });
}

// The length is checked first because a string_view need not end in a NUL; the scheme matches in
// upper or lower case.
bool isFileUrl(std::string_view url) { return url.size() >= 7 && strncasecmp(url.data(), "file://", 7) == 0; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a file:// address ("file:///a/b%20c" or "file://localhost/a/b"), with its
// %XX escapes undone; empty, with `error` set, when it names another host or a NUL byte.
std::string filePathOf(std::string_view url, std::string& error) {
  std::string_view rest = url.substr(7);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const std::size_t slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  const bool localHost = host.empty() || (host.size() == 9 && strncasecmp(host.data(), "localhost", 9) == 0);
  if (slash == std::string_view::npos || !localHost) {
    error = "a file:// address names no host but localhost";
    return {};
  }
  std::string path;
  for (std::size_t i = slash; i < rest.size(); ++i) {
    // %20 becomes 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it is kept
    // as it stands.
    if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // Tested after decoding, since %00 yields a NUL, at which a C path string would end.
  if (path.find('\0') != std::string::npos) {
    error = "a file:// address with a NUL byte in its path";
    return {};
  }
  return path;
}

HttpResponse readFileUrl(std::string_view url, std::size_t maxBodyBytes) {
  HttpResponse response;
  const std::string path = filePathOf(url, response.error);
  // A good path holds at least its leading slash, so an empty one means filePathOf has set the
  // error.
  if (path.empty()) return response;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    response.error = "Couldn't open file " + path;
    return response;
  }
  std::string body;
  char chunk[64 * 1024];
  while (in) {
    // The last read usually comes up short and sets the fail bit, so gcount tells how much to
    // keep. The limit is tested per chunk: with 100000 bytes allowed, a second full chunk makes
    // 131072 and ends the read, so at most one chunk is held beyond the limit.
    in.read(chunk, sizeof chunk);
    body.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (body.size() > maxBodyBytes) {
      response.error = fmt::format("body over the limit of {} bytes", maxBodyBytes);
      return response;
    }
  }
  if (in.bad()) {
    response.error = "Couldn't read file " + path;
    return response;
  }
  response.ok = true;
  response.body = std::move(body);
  return response;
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
    if (easy) curl()->easyCleanup(easy);
  }

  // libcurl's own size cap only refuses bodies whose length is announced up front, so the cap is
  // enforced here as bytes arrive; a short count makes libcurl abort the transfer.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The subtraction cannot wrap, as the body never grows past the limit. With a limit of 100 and
    // 90 bytes held, 20 more exceed the 10 left and the transfer ends.
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
      transfer->overLimit = true;
      return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
  // Outstanding requests are dropped without their callbacks. The easy handles leave the multi
  // handle, clearing the map frees them, and the multi handle goes last, which is the order
  // libcurl asks for.
  for (auto& [id, transfer] : transfers_) curl()->multiRemoveHandle(multiOf(multi_), transfer->easy);
  transfers_.clear();
  if (multi_) curl()->multiCleanup(multiOf(multi_));
}

// Each failure in here still returns an id and reports through onDone at a later poll, so a
// callback never runs inside get().
HttpRequestId CurlHttpClient::get(HttpRequest request, Completion onDone) {
  const HttpRequestId id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->url = std::move(request.url);
  transfer->maxBodyBytes = request.maxBodyBytes;
  transfer->onDone = std::move(onDone);
  // The file is read right here, in full; only its delivery waits for poll().
  if (isFileUrl(transfer->url)) {
    ready_.push_back({id, transfer->url, readFileUrl(transfer->url, transfer->maxBodyBytes), std::move(transfer->onDone)});
    return id;
  }
  const Curl* api = curl();
  if (!api) {
    refuse(id, transfer->url, "libcurl is not available", std::move(transfer->onDone));
    return id;
  }
  // The multi handle is made at the first request that needs it and shared by the later ones.
  if (!multi_ && !(multi_ = api->multiInit())) {
    refuse(id, transfer->url, "cannot create a libcurl multi handle", std::move(transfer->onDone));
    return id;
  }
  transfer->easy = api->easyInit();
  if (!transfer->easy) {
    refuse(id, transfer->url, "cannot create a libcurl transfer", std::move(transfer->onDone));
    return id;
  }

  CURL* easy = transfer->easy;
  CURLcode code = CURLE_OK;
  // After the first failure the remaining options are skipped and its code is kept for the refusal
  // below. The value reaches a variadic function unconverted, so numbers need the exact type
  // libcurl reads, hence 1L and curl_off_t.
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = api->easySetopt(easy, option, value);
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
  // Lets libcurl refuse an announced length early. It would read 0 as no limit, so that case is
  // left to Transfer::write, which then accepts no bytes.
  if (request.maxBodyBytes > 0) {
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  }
  set(CURLOPT_WRITEFUNCTION, &Transfer::write);
  set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
  set(CURLOPT_ERRORBUFFER, transfer->errorText);
  set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
  if (code != CURLE_OK) {
    refuse(id, transfer->url, api->easyStrerror(code), std::move(transfer->onDone));
    return id;
  }
  if (const CURLMcode added = api->multiAddHandle(multiOf(multi_), easy); added != CURLM_OK) {
    refuse(id, transfer->url, api->multiStrerror(added), std::move(transfer->onDone));
    return id;
  }
  // libcurl holds raw pointers to the Transfer and its error buffer; moving the unique_ptr into
  // the map leaves the object at the same address.
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::refuse(HttpRequestId id, std::string url, std::string error, Completion onDone) {
  ready_.push_back({id, std::move(url), HttpResponse{.ok = false, .status = 0, .body = {}, .error = std::move(error)},
                    std::move(onDone)});
}

// The id may be in either container or in neither. A running transfer is detached from the multi
// handle first, because erasing it frees its easy handle.
void CurlHttpClient::cancel(HttpRequestId id) {
  std::erase_if(ready_, [id](const Ready& r) { return r.id == id; });
  const auto found = transfers_.find(id);
  if (found == transfers_.end()) return;
  curl()->multiRemoveHandle(multiOf(multi_), found->second->easy);
  transfers_.erase(found);
}

void CurlHttpClient::poll() {
  // Each callback runs only once its request is off our books, because it may start or cancel
  // requests. Only what was ready before this poll is due, so a callback that asks again cannot
  // loop here.
  for (std::size_t due = ready_.size(); due > 0 && !ready_.empty(); --due) {
    // Taken from the front, so answers go out in the order they were queued. The loop also tests
    // for empty because a callback may cancel those still waiting.
    Ready next = std::move(ready_.front());
    ready_.erase(ready_.begin());
    if (!next.response.ok) log::error("HTTP GET {} failed: {}", log::printable(next.url), next.response.error);
    next.onDone(next.response);
  }

  if (transfers_.empty()) return;
  const Curl& api = *curl();  // there are transfers only when it opened
  int running = 0;
  // A failure is only logged; transfers that have already finished are still collected below.
  if (const CURLMcode performed = api.multiPerform(multiOf(multi_), &running); performed != CURLM_OK) {
    log::error("HTTP: libcurl multi perform failed: {}", api.multiStrerror(performed));
  }

  int queued = 0;
  while (CURLMsg* message = api.multiInfoRead(multiOf(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copied now, because the message is no longer valid once its handle leaves the multi handle.
    const CURLcode result = message->data.result;
    char* privateData = nullptr;
    api.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
    const auto found = transfers_.find(reinterpret_cast<Transfer*>(privateData)->id);
    if (found == transfers_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);

    HttpResponse response;
    api.easyGetinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
    const char* scheme = nullptr;
    api.easyGetinfo(transfer->easy, CURLINFO_SCHEME, &scheme);
    // A file transfer has no HTTP status and reports 0, which the 2xx test below would take for a
    // failure.
    const bool isFile = scheme && strcasecmp(scheme, "file") == 0;
    api.multiRemoveHandle(multiOf(multi_), transfer->easy);

    // Tested first, since the abort from write() arrives as a plain write error that would hide
    // the cause.
    if (transfer->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
      response.error = fmt::format("body over the limit of {} bytes", transfer->maxBodyBytes);
    } else if (result != CURLE_OK) {
      // libcurl's own text names the host, port or file; the code's text is the fallback.
      response.error = transfer->errorText[0] != '\0' ? transfer->errorText : api.easyStrerror(result);
    } else if (!isFile && (response.status < 200 || response.status > 299)) {
      // The body is kept although ok stays false, so the caller can read what came with, say, a
      // 404.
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
