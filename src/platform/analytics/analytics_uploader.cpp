/*
 * Turns pending analytics events into HTTP GET requests, one at a time. The per-frame update
 * counts down the period and then sends a batch; the response callback marks that batch as
 * uploaded or leaves it pending. inFlight_ links the two: while it is not zero no further batch
 * starts, so the same events are not sent twice side by side.
 */
#include "platform/analytics/analytics_uploader.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/analytics/analytics.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http_client.hpp"

namespace pinrova {

std::string urlEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // Without the unsigned cast, bytes above 127 could be negative and index before the hex table.
    // A space (0x20) becomes %20.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0x0f];
    }
  }
  return out;
}

AnalyticsUploader::AnalyticsUploader(AnalyticsUploadConfig config, HttpClient& http, Analytics& analytics)
    : config_(std::move(config)), http_(http), analytics_(analytics) {
  if (config_.endpoint.empty()) return;
  if (!config_.endpoint.starts_with("https://") && !config_.endpoint.starts_with("http://")) {
    log::error("analytics: upload endpoint \"{}\" is not http or https; uploads are off",
               log::printable(config_.endpoint));
    return;
  }
  enabled_ = true;
}

AnalyticsUploader::~AnalyticsUploader() {
  // The callback captures this, so a pending request is cancelled before the object goes away.
  if (inFlight_ != 0) http_.cancel(inFlight_);
}

void AnalyticsUploader::update(double realSeconds) {
  // Comparing with true rules out both a refusal and an unknown answer. The countdown stands still
  // during a request, so the period runs from its end.
  if (!enabled_ || inFlight_ != 0 || analytics_.collectionAllowed() != true) return;
  untilNext_ -= realSeconds;
  if (untilNext_ > 0) return;
  // Set afresh rather than added to, so one long frame does not cause several batches in a row.
  untilNext_ = config_.periodSeconds;
  sendBatch();
}

void AnalyticsUploader::sendBatch() {
  const std::vector<AnalyticsEvent> batch = analytics_.eventsToUpload(config_.batchSize);
  if (batch.empty()) return;
  nlohmann::json events = nlohmann::json::array();
  for (const AnalyticsEvent& event : batch) events.push_back({{"name", event.name}, {"time", event.timeMs}});
  HttpRequest request;
  // An endpoint that already has a query, such as one ending in "?key=1", is extended with "&".
  request.url = config_.endpoint + (config_.endpoint.find('?') == std::string::npos ? "?" : "&") +
                "events=" + urlEncode(events.dump());
  request.maxBodyBytes = 16 << 10;
  request.totalTimeoutSeconds = 15;
  // The batch is sorted by id, so its last entry has the highest one.
  const std::int64_t lastId = batch.back().id;
  inFlight_ = http_.get(std::move(request), [this, lastId](const HttpResponse& response) {
    // Cleared on failure as well, so update can go on; the unmarked events then come back from
    // eventsToUpload.
    inFlight_ = 0;
    if (!response.ok) {
      log::info("analytics: upload failed ({}); trying again later", response.error);
      return;
    }
    analytics_.markUploaded(lastId);
    ++batchesSent_;
  });
}

}  // namespace pinrova
