#pragma once
// Sends stored analytics events to a configurable endpoint, a batch at a time, while the player's
// consent allows it. Off unless an endpoint is set. Each batch is one GET of
//   <endpoint>?events=<URL-encoded JSON: [{"name": "GameOpen", "time": 1700000000000}, ...]>
// and is marked sent only on a 2xx answer; a failed batch is sent again a period later.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pinrova {

class Analytics;
class HttpClient;

struct AnalyticsUploadConfig {
  std::string endpoint;        // http or https; empty: no uploads (the default)
  double periodSeconds = 60;   // default 60 s between batches
  std::size_t batchSize = 50;  // default 50 events a batch
};

// `text` with everything but unreserved characters percent-encoded (RFC 3986).
std::string urlEncode(std::string_view text);

class AnalyticsUploader {
 public:
  // The references must outlive the uploader.
  AnalyticsUploader(AnalyticsUploadConfig config, HttpClient& http, Analytics& analytics);
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  bool enabled() const { return enabled_; }
  // Once per frame with the real seconds since the last call.
  void update(double realSeconds);
  int batchesSent() const { return batchesSent_; }

 private:
  void sendBatch();

  AnalyticsUploadConfig config_;
  HttpClient& http_;
  Analytics& analytics_;
  bool enabled_ = false;
  std::uint64_t inFlight_ = 0;  // the batch's request, 0 when none
  double untilNext_ = 0;        // the first batch goes at the first chance
  int batchesSent_ = 0;
};

}  // namespace pinrova
