#pragma once
// The game's saved data: a persistent map from string keys to ints, floats and strings.
//
// Every row is loaded into memory at open, and every read is served from there. A write
// changes the memory copy at once and is queued; writeBehind() (called by the engine once per
// frame, after the frame) commits the queue to SQLite in one transaction, and flush() also
// makes all of it durable. Main thread only.
//
// A damaged file is moved aside (kept, never deleted) and replaced by a fresh store; when no
// file can be used at all the store keeps its values in memory only. Either way the game runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/prefs/preference_database.hpp"

namespace pinrova {

class PreferenceStore {
 public:
  // Opens or creates the store in `file` (its folder is created if missing). Never returns null.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);

  // Flushes.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads return the default when the key is absent or holds another type.
  int getInt(std::string_view key, int defaultValue = 0) const;
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string getString(std::string_view key, std::string_view defaultValue = "") const;
  bool hasKey(std::string_view key) const;

  // A write replaces the key's value and type. A NaN float is refused with a log line.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Commits every queued change in one transaction. Survives a killed process, not
  // necessarily a power cut. Cheap when nothing is queued.
  void writeBehind();
  // writeBehind(), then makes everything committed so far durable on disk.
  void flush();

  // False when no file could be used and nothing will outlive the process.
  bool isPersistent() const { return database_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  struct Entry {
    std::optional<PreferenceValue> value;  // empty: deleted, kept only until the deletion is written
    bool queued = false;
  };
  // Transparent hashing: a lookup by string_view builds no std::string.
  using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  explicit PreferenceStore(std::filesystem::path file);

  const PreferenceValue* find(std::string_view key) const;
  void set(std::string_view key, PreferenceValue value);
  void queue(Values::value_type& entry);

  std::filesystem::path file_;
  std::filesystem::path identity_;  // the file's resolved path, held in the process-wide open list
  std::unique_ptr<PreferenceDatabase> database_;
  Values values_;
  // Entries changed since the last commit, each once. Map nodes never move, so these stay valid
  // until the entry is erased, which happens only after its change is written.
  std::vector<Values::value_type*> queue_;
  std::vector<PreferenceDatabase::Change> changes_;  // reused by every commit
  bool eraseAllQueued_ = false;
  bool uncheckpointedCommits_ = false;
  bool commitFailing_ = false;  // so a failing disk logs once, not once a frame
};

}  // namespace pinrova
