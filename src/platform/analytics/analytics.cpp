/*
 * Takes named events, filters them by consent and keeps them either in an SQLite table or, when
 * there is no usable file, in a vector. An event goes through the name check, gets its time, and
 * is then stored, held or dropped depending on allowed_; a later answer from the player releases
 * or discards what was held. Upload progress rests on ids that rise with arrival: eventsToUpload
 * hands out the oldest pending ones and markUploaded takes back the last id that got through. A
 * null db_ selects the memory path wherever events are stored, read or marked.
 */
#include "platform/analytics/analytics.hpp"

#include <sqlite3.h>

#include <chrono>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// On failure SQLite allocates the message, which has to be released with sqlite3_free; it can also
// stay null, hence the fallback text.
bool exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  log::error("analytics: {} failed: {}", sql, message ? message : "unknown error");
  sqlite3_free(message);
  return false;
}

// ASCII ranges only, whatever the locale, so the bytes of an accented UTF-8 letter fail both
// tests.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isValidEventName(std::string_view name) {
  // The empty test has to come first, since front() on an empty view is undefined. 40 bytes pass,
  // 41 do not.
  if (name.empty() || name.size() > 40 || !isLetter(name.front())) return false;
  for (char c : name) {
    if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  }
  return true;
}

Analytics::Analytics(const std::filesystem::path& file) {
  if (file.empty()) return;
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // open just below.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    log::error("analytics: cannot open {}: {}; events are kept in memory only", file.string(),
               db_ ? sqlite3_errmsg(db_) : "out of memory");
    // SQLite usually hands back a connection even when opening fails, and it must still be closed;
    // closing a null one does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // A statement that finds the file locked retries for up to 200 ms before it fails.
  sqlite3_busy_timeout(db_, 200);
  // The chain stops at the first statement that fails. In WAL mode synchronous=NORMAL can lose the
  // latest commits on a power cut but keeps the database consistent. Rows from earlier runs
  // survive because of IF NOT EXISTS, and AUTOINCREMENT never gives an id out twice.
  const bool ready =
      exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=NORMAL") &&
      exec(db_,
           "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
           "time_ms INTEGER NOT NULL, uploaded INTEGER NOT NULL DEFAULT 0)");
  if (!ready) {
    log::error("analytics: {} is not usable; events are kept in memory only", file.string());
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

Analytics::~Analytics() {
  if (db_) sqlite3_close(db_);
}

void Analytics::logEvent(std::string_view name) {
  if (!isValidEventName(name)) {
    log::error("analytics: event name \"{}\" refused: 1-40 letters, digits or '_', starting with a letter",
               log::printable(name));
    return;
  }
  // The time is taken here, so an event that is held first keeps the moment it happened, not the
  // moment it was stored.
  AnalyticsEvent event{0, std::string(name), nowMs()};
  // True only for an actual refusal: an optional without a value does not equal false and falls to
  // the next test.
  if (allowed_ == false) return;
  if (!allowed_) {
    // Once 200 events are held, newer ones are dropped and the earliest stay.
    if (held_.size() < kMaxHeldEvents) held_.push_back(std::move(event));
    return;
  }
  store(event);
}

// An unknown answer leaves the held events waiting. A refusal discards them when the local vector
// goes away, but events already stored stay stored.
void Analytics::setCollectionAllowed(std::optional<bool> allowed) {
  allowed_ = allowed;
  if (!allowed_) return;
  std::vector<AnalyticsEvent> held = std::move(held_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  held_.clear();
  if (*allowed_) {
    for (const AnalyticsEvent& event : held) store(event);
  }
}

void Analytics::store(const AnalyticsEvent& event) {
  if (!db_) {
    AnalyticsEvent kept = event;
    // Nothing is ever removed from memory_, so size plus one gives 1, 2, 3 and so on, rising like
    // the ids of the table.
    kept.id = static_cast<std::int64_t>(memory_.size()) + 1;
    memory_.push_back(std::move(kept));
    return;
  }
  sqlite3_stmt* insert = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO events (name, time_ms) VALUES (?, ?)", -1, &insert, nullptr) != SQLITE_OK) {
    log::error("analytics: cannot store \"{}\": {}", event.name, sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_text(insert, 1, event.name.c_str(), static_cast<int>(event.name.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert, 2, event.timeMs);
  if (sqlite3_step(insert) != SQLITE_DONE)
    log::error("analytics: cannot store \"{}\": {}", event.name, sqlite3_errmsg(db_));
  sqlite3_finalize(insert);
}

std::vector<AnalyticsEvent> Analytics::eventsToUpload(std::size_t max) const {
  std::vector<AnalyticsEvent> out;
  if (!db_) {
    for (const AnalyticsEvent& event : memory_) {
      // With ids 1 to 5, uploadedUpTo_ at 3 and max at 1, only event 4 is returned.
      if (event.id > uploadedUpTo_ && out.size() < max) out.push_back(event);
    }
    return out;
  }
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, name, time_ms FROM events WHERE uploaded = 0 ORDER BY id LIMIT ?", -1,
                         &select, nullptr) != SQLITE_OK) {
    log::error("analytics: cannot read the store: {}", sqlite3_errmsg(db_));
    return out;
  }
  sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(max));
  while (sqlite3_step(select) == SQLITE_ROW) {
    // SQLite owns this text and may free it at the next step or finalize, so it is copied into the
    // event right away.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    out.push_back({sqlite3_column_int64(select, 0), text ? text : "", sqlite3_column_int64(select, 2)});
  }
  sqlite3_finalize(select);
  return out;
}

std::vector<AnalyticsEvent> Analytics::storedEvents() const {
  if (!db_) return memory_;
  std::vector<AnalyticsEvent> out;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT id, name, time_ms FROM events ORDER BY id", -1, &select, nullptr) != SQLITE_OK) {
    log::error("analytics: cannot read the store: {}", sqlite3_errmsg(db_));
    return out;
  }
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    out.push_back({sqlite3_column_int64(select, 0), text ? text : "", sqlite3_column_int64(select, 2)});
  }
  sqlite3_finalize(select);
  return out;
}

// Marking by upper bound leaves alone events that arrived after the batch was read, because their
// ids are higher. Marking the same id twice changes nothing.
void Analytics::markUploaded(std::int64_t lastId) {
  if (!db_) {
    // The maximum keeps the mark from moving back when a smaller id comes in.
    uploadedUpTo_ = std::max(uploadedUpTo_, lastId);
    return;
  }
  sqlite3_stmt* update = nullptr;
  if (sqlite3_prepare_v2(db_, "UPDATE events SET uploaded = 1 WHERE id <= ?", -1, &update, nullptr) != SQLITE_OK) {
    log::error("analytics: cannot mark events uploaded: {}", sqlite3_errmsg(db_));
    return;
  }
  sqlite3_bind_int64(update, 1, lastId);
  if (sqlite3_step(update) != SQLITE_DONE)
    log::error("analytics: cannot mark events uploaded: {}", sqlite3_errmsg(db_));
  sqlite3_finalize(update);
}

}  // namespace pinrova
