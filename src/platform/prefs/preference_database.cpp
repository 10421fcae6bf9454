#include "platform/prefs/preference_database.hpp"

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <fmt/format.h>
#include <system_error>

namespace pinrova {
namespace {

// "PNRV": marks the file as ours, so another program's database is never read as preferences.
constexpr int kApplicationId = 0x504E5256;
constexpr int kSchemaVersion = 1;

// Another process of the game may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

// Rows per multi-row upsert. Each statement run has a fixed cost; 16 rows a run halves the
// time of a large burst, and more gains little.
constexpr size_t kRowsPerUpsert = 16;
constexpr const char* kUpsertRow = "(?, ?)";
constexpr const char* kUpsertTail = " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// The value column has no declared type on purpose: SQLite then keeps each value's own
// storage class (INTEGER, REAL, TEXT) untouched, and that class is the key's type.
constexpr const char* kCreateSchemaFormat =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = {};"
    "PRAGMA user_version = {};"
    "COMMIT;";

struct Scalar {
  int rc = SQLITE_OK;
  std::string text;
  sqlite3_int64 number = 0;
};

// Runs a fixed statement without parameters and returns the first column of its first row.
Scalar queryScalar(sqlite3* db, const char* sql) {
  Scalar result;
  sqlite3_stmt* statement = nullptr;
  result.rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (result.rc != SQLITE_OK) return result;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0)) {
      result.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    result.number = sqlite3_column_int64(statement, 0);
    result.rc = SQLITE_OK;
  } else {
    result.rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
  sqlite3_finalize(statement);
  return result;
}

// SQLite opens a file whose header asks for a newer file format than it writes (byte 18, the write
// version, above 2) read-only without a word, and every later save would fail.
bool headerForbidsWriting(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[19] = {};
  if (!in.read(header, sizeof header)) return false;
  return std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16) &&
         static_cast<unsigned char>(header[18]) > 2;
}

PreferenceDatabase::Failure classify(int rc, bool existedBefore) {
  // Only a file whose contents SQLite refuses is damaged. A full, read-only or failing disk says
  // nothing about the file, and moving it aside then would hide the player's data for good.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return existedBefore ? PreferenceDatabase::Failure::Damaged : PreferenceDatabase::Failure::Unavailable;
    default:
      return PreferenceDatabase::Failure::Unavailable;
  }
}

// An empty string_view may have a null data pointer, which SQLite would store as NULL.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
  if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *number);
  if (const float* real = std::get_if<float>(&value)) {
    return sqlite3_bind_double(statement, index, static_cast<double>(*real));
  }
  return bindText(statement, index, std::get<std::string>(value));
}

std::string upsertSql(size_t rows) {
  std::string sql = "INSERT INTO prefs (key, value) VALUES ";
  for (size_t i = 0; i < rows; ++i) {
    if (i > 0) sql += ", ";
    sql += kUpsertRow;
  }
  return sql + kUpsertTail;
}

}  // namespace

void PreferenceDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PreferenceDatabase::PreferenceDatabase(sqlite3* connection) : db_(connection) {}

PreferenceDatabase::~PreferenceDatabase() {
  // close_v2 waits for the statements, which the members' destructors finalise next.
  sqlite3_close_v2(db_);
}

PreferenceDatabase::OpenResult PreferenceDatabase::open(const std::filesystem::path& file) {
  OpenResult result;
  std::error_code ignored;
  const bool existedBefore = std::filesystem::exists(file, ignored);
  if (existedBefore && headerForbidsWriting(file)) {
    result.failure = Failure::Damaged;
    result.reason = "its header does not allow changes";
    return result;
  }

  // One thread uses the connection, so SQLite's own mutexes are not needed.
  sqlite3* connection = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &connection,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(connection));
  if (rc != SQLITE_OK) {
    result.failure = classify(rc, existedBefore);
    result.reason = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(rc);
    return result;
  }
  if (!database->prepareForUse(existedBefore, result)) return result;
  result.database = std::move(database);
  return result;
}

bool PreferenceDatabase::prepareForUse(bool existedBefore, OpenResult& outResult) {
  auto fail = [&](int rc) {
    outResult.failure = classify(rc, existedBefore);
    outResult.reason = sqlite3_errmsg(db_);
    return false;
  };
  auto damaged = [&](std::string reason) {
    outResult.failure = Failure::Damaged;
    outResult.reason = std::move(reason);
    return false;
  };

  // Until the file has passed its checks, closing must not checkpoint into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    outResult.failure = Failure::Unavailable;
    outResult.reason = "the file cannot be written";
    return false;
  }

  const Scalar objects = queryScalar(db_, "SELECT count(*) FROM sqlite_schema");
  if (objects.rc != SQLITE_OK) return fail(objects.rc);
  const Scalar applicationId = queryScalar(db_, "PRAGMA application_id");
  if (applicationId.rc != SQLITE_OK) return fail(applicationId.rc);
  const Scalar schemaVersion = queryScalar(db_, "PRAGMA user_version");
  if (schemaVersion.rc != SQLITE_OK) return fail(schemaVersion.rc);

  // Nothing is written to a file until it is known to be ours or empty.
  const bool fresh = objects.number == 0 && applicationId.number == 0 && schemaVersion.number == 0;
  if (!fresh && applicationId.number != kApplicationId) return damaged("not a preference database of this game");
  if (!fresh && schemaVersion.number != kSchemaVersion) {
    return damaged(fmt::format("unknown schema version {}", schemaVersion.number));
  }

  const Scalar mode = queryScalar(db_, "PRAGMA journal_mode=WAL");
  if (mode.rc != SQLITE_OK) return fail(mode.rc);
  walMode_ = mode.text == "wal";
  // In WAL mode a commit is safe from a killed process once it returns, without an fsync;
  // NORMAL skips the fsync per commit (too slow for once a frame) and makeDurable()
  // checkpoints for power loss. Without WAL only FULL keeps a commit safe.
  const int syncRc = sqlite3_exec(db_, walMode_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                                  nullptr, nullptr, nullptr);
  if (syncRc != SQLITE_OK) return fail(syncRc);

  if (fresh) {
    const std::string createSchema = fmt::format(kCreateSchemaFormat, kApplicationId, kSchemaVersion);
    const int createRc = sqlite3_exec(db_, createSchema.c_str(), nullptr, nullptr, nullptr);
    if (createRc != SQLITE_OK) {
      fail(createRc);
      if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }

  // The full check, not quick_check: a file whose keys are out of order passes the quick one, and
  // then lookups by key miss rows, so a saved value is written beside the old one and lost on the
  // next start. The file is small, so the full check costs little.
  const Scalar check = queryScalar(db_, "PRAGMA integrity_check");
  if (check.rc != SQLITE_OK) return fail(check.rc);
  if (check.text != "ok") return damaged(check.text);

  auto prepare = [&](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
  };
  begin_ = prepare("BEGIN IMMEDIATE");
  commit_ = prepare("COMMIT");
  rollback_ = prepare("ROLLBACK");
  upsertOne_ = prepare(upsertSql(1).c_str());
  upsertMany_ = prepare(upsertSql(kRowsPerUpsert).c_str());
  erase_ = prepare("DELETE FROM prefs WHERE key = ?1");
  eraseAll_ = prepare("DELETE FROM prefs");
  Statement select = prepare("SELECT key, value FROM prefs");
  if (!begin_ || !commit_ || !rollback_ || !upsertOne_ || !upsertMany_ || !erase_ || !eraseAll_ || !select) {
    return damaged(sqlite3_errmsg(db_));
  }

  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(select.get(), 1);
        if (number < INT_MIN || number > INT_MAX) {
          ++outResult.unusableRows;
        } else {
          outResult.rows.emplace_back(std::move(key), static_cast<int>(number));
        }
        break;
      }
      case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(select.get(), 1);
        if (std::isfinite(number) && std::fabs(number) > FLT_MAX) {
          ++outResult.unusableRows;
        } else {
          outResult.rows.emplace_back(std::move(key), static_cast<float>(number));
        }
        break;
      }
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        outResult.rows.emplace_back(
            std::move(key), std::string(text, static_cast<size_t>(sqlite3_column_bytes(select.get(), 1))));
        break;
      }
      default:
        ++outResult.unusableRows;
        break;
    }
  }
  if (rc != SQLITE_DONE) {
    outResult.rows.clear();
    return fail(rc);
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return true;
}

bool PreferenceDatabase::step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool PreferenceDatabase::upsertRows(sqlite3_stmt* statement, std::span<const Change* const> rows) {
  int index = 1;
  for (const Change* row : rows) {
    bindText(statement, index++, row->key);
    bindValue(statement, index++, *row->value);
  }
  return step(statement);
}

bool PreferenceDatabase::write(bool eraseAllFirst, std::span<const Change> changes) {
  bool ok = step(begin_.get());
  if (ok && eraseAllFirst) ok = step(eraseAll_.get());

  std::array<const Change*, kRowsPerUpsert> rows{};
  size_t rowCount = 0;
  for (auto change = changes.begin(); ok && change != changes.end(); ++change) {
    if (change->value == nullptr) {
      bindText(erase_.get(), 1, change->key);
      ok = step(erase_.get());
    } else {
      rows[rowCount++] = &*change;
      if (rowCount == rows.size()) {
        ok = upsertRows(upsertMany_.get(), rows);
        rowCount = 0;
      }
    }
  }
  for (size_t i = 0; ok && i < rowCount; ++i) ok = upsertRows(upsertOne_.get(), std::span(&rows[i], 1));
  ok = ok && step(commit_.get());

  // Some errors end the transaction by themselves; otherwise undo it. The reason stays in lastError_.
  if (!ok && sqlite3_get_autocommit(db_) == 0) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
  return ok;
}

bool PreferenceDatabase::makeDurable() {
  // With synchronous=NORMAL a checkpoint syncs the WAL, copies it into the database file and
  // syncs that; TRUNCATE also empties the WAL so it never grows between flushes.
  if (!walMode_) return true;
  if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) return true;
  lastError_ = sqlite3_errmsg(db_);
  return false;
}

}  // namespace pinrova
