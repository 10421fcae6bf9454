#pragma once
// [SECTION] Analytics: named events with the time they happened, kept in an SQLite file in the
// data folder ("analytics.sqlite"), for an uploader to send on if one is configured.
//
// Event names are 1 to 40 letters, digits and underscores starting with a letter; others are
// refused with a log line. What happens to an event depends on the player's consent:
//   allowed   – stored
//   refused   – dropped
//   not known – held in memory (at most kMaxHeldEvents) until the answer comes
// One connection to the file per process; writes happen as events arrive, which is rarely.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace pinrova {

struct AnalyticsEvent {
  std::int64_t id = 0;  // order of arrival in the store; 0 while only held in memory
  std::string name;
  std::int64_t timeMs = 0;  // milliseconds since 1970-01-01 UTC
};

bool isValidEventName(std::string_view name);

class Analytics {
 public:
  static constexpr std::size_t kMaxHeldEvents = 200;

  // Opens or creates the store `file`; an empty path, or a file that cannot be used (after one
  // log line), keeps events in memory only.
  explicit Analytics(const std::filesystem::path& file);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void logEvent(std::string_view name);
  // The player's answer: true allowed, false refused, nothing not yet known (the default).
  void setCollectionAllowed(std::optional<bool> allowed);
  std::optional<bool> collectionAllowed() const { return allowed_; }

  // True when events outlive the process.
  bool isPersistent() const { return db_ != nullptr; }
  // Stored events, oldest first; in memory only: the events stored this run.
  std::vector<AnalyticsEvent> storedEvents() const;
  std::size_t heldCount() const { return held_.size(); }
  // Up to `max` stored events not yet uploaded, oldest first.
  std::vector<AnalyticsEvent> eventsToUpload(std::size_t max) const;
  // Every event up to and including `lastId` has been uploaded.
  void markUploaded(std::int64_t lastId);

 private:
  void store(const AnalyticsEvent& event);

  sqlite3* db_ = nullptr;
  std::optional<bool> allowed_;
  std::vector<AnalyticsEvent> held_;
  std::vector<AnalyticsEvent> memory_;  // the store when there is no file
  std::int64_t uploadedUpTo_ = 0;       // for the memory store
};

}  // namespace pinrova
