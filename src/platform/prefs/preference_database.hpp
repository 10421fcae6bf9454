#pragma once
// The SQLite file behind the preference store: opening and checking it, loading every row,
// and the few statements the store's write-behind needs. It knows nothing of queues or
// fallbacks; PreferenceStore decides what to do when a file cannot be used.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pinrova {

// One stored value. The alternative held is the key's type.
using PreferenceValue = std::variant<int, float, std::string>;

class PreferenceDatabase {
 public:
  enum class Failure {
    None,
    Damaged,      // the file exists but is not a healthy store of ours: move it aside
    Unavailable,  // the file cannot be used right now (busy, read-only, disk full): leave it alone
  };

  struct OpenResult {
    std::unique_ptr<PreferenceDatabase> database;  // null unless failure is None
    Failure failure = Failure::None;
    std::string reason;  // why it failed, for the log
    std::vector<std::pair<std::string, PreferenceValue>> rows;
    int unusableRows = 0;  // rows whose value is not an int, a float or text; left on disk untouched
  };

  // Opens or creates `file`, checks it and loads every row.
  static OpenResult open(const std::filesystem::path& file);

  ~PreferenceDatabase();
  PreferenceDatabase(const PreferenceDatabase&) = delete;
  PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

  // One queued change: the key's new value, or null to delete the key.
  struct Change {
    std::string_view key;
    const PreferenceValue* value;
  };

  // Writes the changes in one transaction, after deleting every row first when asked.
  // All or nothing: on failure the file is as before and lastError() says why.
  bool write(bool eraseAllFirst, std::span<const Change> changes);

  // Makes every commit so far durable on disk (against power loss, not only a killed process).
  bool makeDurable();

  // Why the last write() or makeDurable() failed.
  const std::string& lastError() const { return lastError_; }

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  explicit PreferenceDatabase(sqlite3* connection);

  // Sets up, checks and loads a freshly opened connection; on failure fills in the result's
  // failure and reason and returns false.
  bool prepareForUse(bool existedBefore, OpenResult& outResult);
  bool step(sqlite3_stmt* statement);
  bool upsertRows(sqlite3_stmt* statement, std::span<const Change* const> rows);

  sqlite3* db_ = nullptr;
  bool walMode_ = false;
  std::string lastError_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement upsertOne_;
  Statement upsertMany_;  // kRowsPerUpsert rows at once: far fewer statement runs for a big burst
  Statement erase_;
  Statement eraseAll_;
};

}  // namespace pinrova
