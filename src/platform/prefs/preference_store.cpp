/*
 * Serves preferences from an in-memory map and copies changes to a PreferenceDatabase later.
 * open() claims the file's resolved path in a process-wide set, then loads its rows; when the
 * claim or the database fails, the store simply has a null database_. Setters and deleteKey()
 * alter the map and put the entry on queue_, which writeBehind() turns into one write and empties
 * only on success. flush() adds durability, and the destructor flushes before it gives up the
 * claim.
 */
#include "platform/prefs/preference_store.hpp"

#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// Files open in this process. A second connection to the same file is refused: SQLite's WAL
// has known corruption cases that need two connections writing at once, and one store per
// file keeps the memory copy the only truth.
struct OpenFiles {
  std::mutex mutex;
  std::set<std::filesystem::path> paths;
};

// Built on first use, so a store opened during another file's static initialisation still finds a
// constructed set.
OpenFiles& openFiles() {
  static OpenFiles files;
  return files;
}

// Gives different spellings of one path the same identity, so "a/../p.db" and "p.db" collide in
// the set. weakly_canonical also accepts a file that does not exist yet, as on a first run.
std::filesystem::path identityOf(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path identity = std::filesystem::weakly_canonical(file, ec);
  return ec ? std::filesystem::absolute(file, ec) : identity;
}

// Test and insertion are one step under the lock; false means another store already holds the
// path.
bool claim(const std::filesystem::path& identity) {
  std::lock_guard lock(openFiles().mutex);
  return openFiles().paths.insert(identity).second;
}

void release(const std::filesystem::path& identity) {
  std::lock_guard lock(openFiles().mutex);
  openFiles().paths.erase(identity);
}

// Appends to the text with no separator: "p.db" and "-wal" give "p.db-wal", where operator/ would
// name a child of a folder.
std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// Moves a damaged file and its journal files to "<file>.corrupt-<n>" (first free n), so
// nothing the player had is deleted. Returns where the file went.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = withSuffix(file, fmt::format(".corrupt-{}", n));
    // A name counts as free only when the check itself succeeded; an error ends the search instead
    // of risking a rename onto an existing file.
    if (!std::filesystem::exists(aside, ec) && !ec) break;
    if (ec || n == 10000) return std::nullopt;
  }
  // The main file goes first, so a failure here leaves it and its journals together and untouched.
  std::filesystem::rename(file, aside, ec);
  if (ec) return std::nullopt;
  // A journal left beside the fresh file would be replayed into it.
  for (std::string_view journal : {"-wal", "-shm", "-journal"}) {
    const std::filesystem::path from = withSuffix(file, journal);
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, withSuffix(aside, journal), ec);
    if (ec) std::filesystem::remove(from, ec);
  }
  return aside;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  const std::filesystem::path identity = identityOf(file);
  if (!claim(identity)) {
    log::error("preference store {} is already open in this process; this one keeps its values in memory only",
               file.string());
    // No release here: the claim belongs to the store that already has the file. This one's
    // destructor does nothing, because database_ is null.
    return store;
  }

  PreferenceDatabase::OpenResult opened = PreferenceDatabase::open(file);
  if (opened.failure == PreferenceDatabase::Failure::Damaged) {
    const std::optional<std::filesystem::path> aside = moveAside(file);
    if (!aside) {
      log::error("preference store {} is damaged ({}) and cannot be moved aside; keeping preferences in memory only",
                 file.string(), opened.reason);
      release(identity);
      return store;
    }
    log::error("preference store {} is damaged ({}); moved it to {} and started a fresh one", file.string(),
               opened.reason, aside->string());
    // Tried once more only. If the fresh file fails too, even as damaged, the general failure
    // branch below handles it.
    opened = PreferenceDatabase::open(file);
  }
  if (opened.failure != PreferenceDatabase::Failure::None) {
    log::error("cannot open preference store {} ({}); keeping preferences in memory only", file.string(),
               opened.reason);
    release(identity);
    return store;
  }

  store->database_ = std::move(opened.database);
  // From here the destructor gives the claim back; the failure paths above had to do it
  // themselves.
  store->identity_ = identity;
  store->values_.reserve(opened.rows.size());
  for (auto& [key, value] : opened.rows) store->values_.emplace(std::move(key), Entry{std::move(value)});
  if (opened.unusableRows > 0) {
    log::error("preference store {}: ignored {} stored values that are not an int, a float or text", file.string(),
               opened.unusableRows);
  }
  log::info("preference store {}: {} keys loaded", file.string(), store->values_.size());
  return store;
}

// The database object is destroyed before the path is released, so a new open() of this file
// cannot overlap the old connection.
PreferenceStore::~PreferenceStore() {
  if (!database_) return;
  flush();
  database_.reset();
  release(identity_);
}

// An entry whose deletion is still waiting to be written counts as absent. The pointer refers into
// the map, so use it before the key changes again.
const PreferenceValue* PreferenceStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.value ? &*it->second.value : nullptr;
}

// No conversion between types: a key stored as the float 2.0 yields defaultValue here, although
// hasKey() is true.
int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
  const PreferenceValue* value = find(key);
  const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
  return number != nullptr ? *number : defaultValue;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
  const PreferenceValue* value = find(key);
  const float* number = value != nullptr ? std::get_if<float>(value) : nullptr;
  return number != nullptr ? *number : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
  const PreferenceValue* value = find(key);
  const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return text != nullptr ? *text : std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

void PreferenceStore::setInt(std::string_view key, int value) { set(key, value); }

void PreferenceStore::setFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL, which the table refuses: it would block every later commit.
  if (std::isnan(value)) {
    log::error("preference \"{}\": refused to store NaN, keeping the previous value", key);
    return;
  }
  set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

// Setting a key 1, 2, 3 between commits queues it once and writes only 3. A key awaiting deletion
// gets its entry back, which turns the deletion into a write.
void PreferenceStore::set(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
  it->second.value = std::move(value);
  queue(*it);
}

void PreferenceStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end() || !it->second.value) return;
  // Without a database no commit would come along to remove the emptied entry, so it goes at once.
  if (!database_) {
    values_.erase(it);
    return;
  }
  it->second.value.reset();
  queue(*it);
}

void PreferenceStore::deleteAll() {
  // queue_ points into values_, so the two must be emptied together.
  queue_.clear();
  values_.clear();
  // Must stay false without a database: writeBehind() uses database_ unchecked once there is work.
  eraseAllQueued_ = isPersistent();
}

void PreferenceStore::queue(Values::value_type& entry) {
  if (!database_ || entry.second.queued) return;
  entry.second.queued = true;
  queue_.push_back(&entry);
}

void PreferenceStore::writeBehind() {
  // This also covers memory-only stores, whose queue and erase flag are never set.
  if (queue_.empty() && !eraseAllQueued_) return;

  changes_.clear();
  for (const Values::value_type* entry : queue_) {
    // A null pointer marks a deletion. The others point into the map, which must not change until
    // write() returns.
    changes_.push_back({entry->first, entry->second.value ? &*entry->second.value : nullptr});
  }
  if (!database_->write(eraseAllQueued_, changes_)) {
    // The queue stays as it is and the next frame tries again; memory still has every value.
    if (!commitFailing_) {
      log::error("preference store {}: cannot write changes ({}); will keep trying", file_.string(),
                 database_->lastError());
    }
    commitFailing_ = true;
    return;
  }
  if (commitFailing_) log::info("preference store {}: writing works again", file_.string());
  commitFailing_ = false;

  for (Values::value_type* entry : queue_) {
    entry->second.queued = false;
    // Erasing one node leaves the remaining queue pointers valid.
    if (!entry->second.value) values_.erase(values_.find(entry->first));
  }
  queue_.clear();
  eraseAllQueued_ = false;
  uncheckpointedCommits_ = true;
}

void PreferenceStore::flush() {
  writeBehind();
  // Commits from earlier frames still count when nothing was queued now. After a failed
  // makeDurable() the flag stays set, so the next flush() tries again.
  if (!database_ || !uncheckpointedCommits_ || commitFailing_) return;
  if (!database_->makeDurable()) {
    log::error("preference store {}: cannot make changes durable ({})", file_.string(), database_->lastError());
    return;
  }
  uncheckpointedCommits_ = false;
}

}  // namespace pinrova
