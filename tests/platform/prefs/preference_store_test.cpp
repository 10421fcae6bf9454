/*
 * Runs the preference store on real SQLite files, each test in a temporary directory of its own.
 * Sets and deletes change memory at once and reach the file at writeBehind(), flush() or
 * destruction, so tests reopen the store or look through RawDatabase to see what was saved. Other
 * tests give it damaged, foreign, busy or unreachable files and check that it either starts a
 * fresh file or carries on in memory. The last test kills a forked writer and checks that flushed
 * keys survive.
 */
#include "platform/prefs/preference_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content, and creates the file if it is missing.
void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain SQLite connection, to look at the file behind the store's back.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  // ASSERT_EQ leaves only this function when it fails; the calling test is marked as failed but
  // runs on.
  void exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

  // First column of the first row, with `parameter` bound to ?1 when given.
  std::optional<std::string> query(const char* sql, std::optional<std::string_view> parameter = std::nullopt) {
    sqlite3_stmt* statement = nullptr;
    // The error text is returned as if it were the result, so a failed comparison prints the
    // reason.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
    // SQLITE_STATIC means SQLite makes no copy of the text, so it must stay alive until the
    // statement is finalized below.
    if (parameter) sqlite3_bind_text64(statement, 1, parameter->data(), parameter->size(), SQLITE_STATIC, SQLITE_UTF8);
    std::optional<std::string> result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      // A NULL column gives a null pointer and becomes an empty string, while no row at all gives
      // an empty optional. The explicit length keeps zero bytes inside the text.
      result = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return result;
  }

  // The stored value in SQL notation (1, 0.5, 'text'), or nothing when the key is absent.
  std::optional<std::string> valueOf(std::string_view key) {
    return query("SELECT quote(value) FROM prefs WHERE key = ?1", key);
  }

 private:
  sqlite3* db_ = nullptr;
};

// SQLite answers with the single row "ok" when it finds no problem.
std::string integrityOf(const fs::path& file) {
  RawDatabase db(file);
  return db.query("PRAGMA integrity_check").value_or("no answer");
}

class PreferenceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep parallel runs apart. Process ids are reused, so leftovers
    // under the same name are removed first.
    dir_ = fs::temp_directory_path() / fmt::format("pinrova_prefs_{}_{}", test->name(), getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Opening the same file again stands for a restart, but the earlier store must be gone by then
  // or the new one stays in memory.
  std::unique_ptr<PreferenceStore> open() const { return PreferenceStore::open(file_); }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopening) {
  {
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    store->setInt("startupCounter", 1);
    store->setInt("lowest", INT_MIN);
    store->setInt("highest", INT_MAX);
    store->setFloat("musicVol", 0.55f);
    store->setFloat("tiny", 1e-30f);
    store->setFloat("infinite", std::numeric_limits<float>::infinity());
    store->setString("playerName0", "Player 1");
    store->setString("emptyText", "");
    // The same key is written with two types: the later one must win, and reading it as an int
    // must then give the default.
    store->setInt("changesType", 5);
    store->setString("changesType", "now text");
    store->flush();
  }
  auto store = open();
  EXPECT_EQ(store->getInt("startupCounter"), 1);
  EXPECT_EQ(store->getInt("lowest"), INT_MIN);
  EXPECT_EQ(store->getInt("highest"), INT_MAX);
  EXPECT_EQ(store->getFloat("musicVol"), 0.55f);
  EXPECT_EQ(store->getFloat("tiny"), 1e-30f);
  EXPECT_EQ(store->getFloat("infinite"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->getString("playerName0"), "Player 1");
  // An empty string is a stored value: hasKey() tells it from a missing key, and the default must
  // not replace it.
  EXPECT_TRUE(store->hasKey("emptyText"));
  EXPECT_EQ(store->getString("emptyText", "default"), "");
  EXPECT_EQ(store->getString("changesType"), "now text");
  EXPECT_EQ(store->getInt("changesType", -1), -1);
}

TEST_F(PreferenceStoreTest, WritesReachTheFileAtWriteBehindAndTheDestructorSavesTheRest) {
  auto store = open();
  // A second connection sees only what the store has committed, so it shows when a write really
  // reaches the file.
  RawDatabase disk(file_);
  store->setInt("Detail", 1);
  EXPECT_EQ(store->getInt("Detail"), 1) << "reads come from memory at once";
  EXPECT_EQ(disk.valueOf("Detail"), std::nullopt) << "nothing is written inside the frame";

  store->writeBehind();
  EXPECT_EQ(disk.valueOf("Detail"), "1");

  store->deleteKey("Detail");
  store->setString("playerName1", "Ann");
  // The delete and the new key are still waiting in memory, so the file has the old row.
  EXPECT_EQ(disk.valueOf("Detail"), "1");
  store.reset();  // never flushed by hand
  EXPECT_EQ(disk.valueOf("Detail"), std::nullopt);
  EXPECT_EQ(disk.valueOf("playerName1"), "'Ann'");
}

TEST_F(PreferenceStoreTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
  auto store = open();
  store->setInt("anInt", 7);
  store->setFloat("aFloat", 0.25f);
  store->setString("aString", "seven");

  EXPECT_EQ(store->getInt("missing", 1000), 1000);
  EXPECT_EQ(store->getFloat("missing", 0.55f), 0.55f);
  EXPECT_EQ(store->getString("missing", "Player"), "Player");
  EXPECT_FALSE(store->hasKey("missing"));
  EXPECT_FALSE(store->hasKey("anint")) << "keys are case-sensitive";

  // Values are not converted: the int 7 does not read as 7.0 or "7". A type mismatch gives the
  // default, just like a missing key.
  EXPECT_EQ(store->getFloat("anInt", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("anInt", "d"), "d");
  EXPECT_EQ(store->getInt("aFloat", -1), -1);
  EXPECT_EQ(store->getString("aFloat", "d"), "d");
  EXPECT_EQ(store->getInt("aString", -1), -1);
  EXPECT_EQ(store->getFloat("aString", -1.0f), -1.0f);
  for (const char* key : {"anInt", "aFloat", "aString"}) EXPECT_TRUE(store->hasKey(key)) << key;
}

TEST_F(PreferenceStoreTest, DeletionsArePersisted) {
  {
    auto store = open();
    for (const char* key : {"a", "b", "c", "d"}) store->setInt(key, 1);
    // Saved first, so that the deletions below act on rows already in the file. They are then left
    // for the destructor to write.
    store->flush();
    store->deleteKey("a");
    store->deleteKey("d");
    store->setInt("d", 2);  // deleted and set again in one frame
    store->deleteKey("neverStored");
  }
  {
    auto store = open();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(store->getInt("b"), 1);
    EXPECT_EQ(store->getInt("d"), 2);

    // Still unsaved when deleteAll() runs, so the clear has to drop waiting writes as well as
    // stored rows.
    store->setInt("setBeforeClear", 1);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("b"));
    store->setInt("setAfterClear", 3);  // same frame as the clear: must outlive it
  }
  auto store = open();
  for (const char* key : {"b", "c", "d", "setBeforeClear"}) EXPECT_FALSE(store->hasKey(key)) << key;
  EXPECT_EQ(store->getInt("setAfterClear"), 3);
}

TEST_F(PreferenceStoreTest, OddKeysAndValuesAreStoredExactly) {
  std::string large(100 * 1024, 'x');
  // Varies a letter every 97 characters, so a piece that is lost or misplaced changes the text.
  for (size_t i = 0; i < large.size(); i += 97) large[i] = static_cast<char>('a' + i % 26);
  const std::vector<std::string> texts = {
      "it's",
      "say \"hi\"",
      "x'); DROP TABLE prefs;--",
      "'; DELETE FROM prefs WHERE '1'='1",
      "खिलाड़ी १",
      "کھلاڑی",
      "🎳 strike",
      "",
      "%s %n {} ?1",
      "line\nbreak\ttab\\",
      large,
  };
  {
    auto store = open();
    for (size_t i = 0; i < texts.size(); ++i) {
      // Each text serves both as a key and as a value, so both ways into the database are covered.
      store->setInt(texts[i], static_cast<int>(i));
      store->setString(fmt::format("value{}", i), texts[i]);
    }
  }
  auto store = open();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].substr(0, 40));
    EXPECT_EQ(store->getInt(texts[i], -1), static_cast<int>(i));
    EXPECT_EQ(store->getString(fmt::format("value{}", i)), texts[i]);
  }
  store.reset();
  RawDatabase disk(file_);
  // 11 texts give 22 rows. A different count would mean that keys were merged or that SQL inside a
  // text was executed.
  EXPECT_EQ(disk.query("SELECT count(*) FROM prefs"), std::to_string(2 * texts.size()));
}

TEST_F(PreferenceStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreTakesOver) {
  const auto randomBytes = [](const fs::path& file) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(8192, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    writeBytes(file, bytes);
  };
  const auto truncatedDatabase = [](const fs::path& file) {
    {
      // The inner block closes the store, which saves its rows, before the file is cut. 2000
      // values of 100 bytes spread over many pages, so half the file is lost data and not just
      // spare room.
      auto store = PreferenceStore::open(file);
      for (int i = 0; i < 2000; ++i) store->setString(fmt::format("key{}", i), std::string(100, 'v'));
    }
    fs::resize_file(file, fs::file_size(file) / 2);
  };
  const auto textFile = [](const fs::path& file) { writeBytes(file, "soundEnabled=1\nmusicVol=0.55\n"); };
  const auto otherProgramsDatabase = [](const fs::path& file) {
    RawDatabase db(file);
    // The table has the name the store uses but was not made by it, so the score of 5 must not be
    // taken over.
    db.exec("CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('score', '5');");
  };
  const auto newerSchema = [](const fs::path& file) {
    // The temporary store is destroyed at the end of this statement, which saves the value and
    // releases the file before the raw connection opens it.
    PreferenceStore::open(file)->setInt("score", 5);
    RawDatabase db(file);
    db.exec("PRAGMA user_version = 2");
  };
  const auto keysOutOfOrder = [](const fs::path& file) {
    // Well formed page by page, but a key edited in place now sorts before the one stored ahead of
    // it: lookups by key would miss rows, and saved values would be lost on the next start.
    {
      auto store = PreferenceStore::open(file);
      store->setInt("ball", 1);
      store->setInt("coins", 5);
    }
    std::string bytes = readBytes(file);
    // "aaaaa" is as long as "coins", so no size or offset in the page changes. Only the order
    // breaks: "coins" belongs after "ball", but "aaaaa" belongs before it.
    bytes.replace(bytes.find("coins"), 5, "aaaaa");
    writeBytes(file, bytes);
  };
  const auto headerForbidsWriting = [](const fs::path& file) {
    // A file format version SQLite does not know: it opens the file read-only without a word.
    PreferenceStore::open(file)->setInt("score", 5);
    std::string bytes = readBytes(file);
    // Byte 18 of an SQLite header is the write version, normally 1 or 2. A larger value forbids
    // writing, while reading still works.
    bytes[18] = 6;
    writeBytes(file, bytes);
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"random bytes", randomBytes},
      {"truncated database", truncatedDatabase},
      {"text file", textFile},
      {"another program's database", otherProgramsDatabase},
      {"newer schema", newerSchema},
      {"keys out of order", keysOutOfOrder},
      {"header forbids writing", headerForbidsWriting},
  };

  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    // The loop variable is a reference into the array, so subtracting the array's start gives the
    // case's index. With a folder per case, the copy set aside is always number 1.
    const fs::path file = dir_ / fmt::format("case{}", &damage - cases) / "prefs.db";
    fs::create_directories(file.parent_path());
    damage.make(file);
    // Read before the store opens, because opening moves the file away.
    const std::string original = readBytes(file);
    {
      log::Capture capture;
      auto store = PreferenceStore::open(file);
      EXPECT_TRUE(capture.contains(file.string())) << "the log line names the file";
      EXPECT_TRUE(store->isPersistent());
      EXPECT_FALSE(store->hasKey("score"));
      EXPECT_FALSE(store->hasKey("key0"));
      store->setInt("score", 1000);
    }
    const fs::path aside = fs::path(file.string() + ".corrupt-1");
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of binary bytes.
    EXPECT_TRUE(readBytes(aside) == original) << "the damaged file is kept as it was";
    // Reading the value back through a new store shows that the replacement file really saves.
    EXPECT_EQ(PreferenceStore::open(file)->getInt("score"), 1000);
    EXPECT_EQ(integrityOf(file), "ok");
  }
}

TEST_F(PreferenceStoreTest, MovingAsideTakesTheJournalAlongAndKeepsEarlierCopies) {
  writeBytes(file_, "not a database");
  // SQLite finds a journal by the database's name, so one left behind would sit beside the fresh
  // file as if it belonged to it.
  writeBytes(file_.string() + "-wal", "an old journal");
  writeBytes(file_.string() + ".corrupt-1", "an earlier damaged copy");

  auto store = open();
  EXPECT_TRUE(store->isPersistent());
  EXPECT_EQ(readBytes(file_.string() + ".corrupt-1"), "an earlier damaged copy");
  // Number 1 is taken, so the next free number is used, and the journal gets the same number to
  // stay with its database.
  EXPECT_EQ(readBytes(file_.string() + ".corrupt-2"), "not a database");
  EXPECT_EQ(readBytes(file_.string() + ".corrupt-2-wal"), "an old journal");
  store->setInt("score", 1);
  store->flush();
  EXPECT_EQ(integrityOf(file_), "ok");
}

TEST_F(PreferenceStoreTest, StoredValuesOfUnknownTypesAreSkippedButKept) {
  PreferenceStore::open(file_)->setInt("good", 1);
  {
    RawDatabase disk(file_);
    // None of these fits a type the store returns: a blob, an integer above INT_MAX (2147483647)
    // and a real above the largest float, about 3.4e38.
    disk.exec("INSERT INTO prefs VALUES ('blob', x'00ff'), ('hugeInt', 9999999999), ('hugeReal', 1e300)");
  }
  {
    log::Capture capture;
    auto store = open();
    EXPECT_TRUE(capture.contains("ignored 3"));
    EXPECT_EQ(store->getInt("good"), 1);
    EXPECT_FALSE(store->hasKey("blob"));
    // Saving another key must leave the skipped rows alone, so the store may not rewrite the table
    // from what it has in memory.
    store->setInt("later", 2);
  }
  EXPECT_EQ(open()->getInt("later"), 2);
  RawDatabase disk(file_);
  EXPECT_EQ(disk.valueOf("blob"), "X'00FF'");
}

TEST_F(PreferenceStoreTest, NaNIsRefusedAndDoesNotBlockLaterWrites) {
  {
    auto store = open();
    store->setFloat("musicVol", 0.5f);
    log::Capture capture;
    // SQLite stores NaN as NULL, so it could not be read back as a number. The setter has to
    // refuse it, name the key in the log and keep the 0.5 from before.
    store->setFloat("musicVol", std::nanf(""));
    EXPECT_TRUE(capture.contains("musicVol"));
    EXPECT_EQ(store->getFloat("musicVol"), 0.5f);
    store->setInt("later", 1);
  }
  auto store = open();
  EXPECT_EQ(store->getFloat("musicVol"), 0.5f);
  EXPECT_EQ(store->getInt("later"), 1);
}

TEST_F(PreferenceStoreTest, WithoutAUsableFileTheStoreKeepsValuesInMemory) {
  // A plain file where a folder is needed makes the path unusable for any user, even one who may
  // ignore file permissions.
  writeBytes(dir_ / "notAFolder", "x");
  const fs::path file = dir_ / "notAFolder" / "prefs.db";
  log::Capture capture;
  auto store = PreferenceStore::open(file);
  EXPECT_TRUE(capture.contains(file.string()));
  EXPECT_FALSE(store->isPersistent());
  store->setInt("score", 1200);
  store->setInt("Detail", 1);
  store->deleteKey("Detail");
  // With no database behind the store, flush() and writeBehind() must leave the values in memory
  // as they are.
  store->flush();
  EXPECT_EQ(store->getInt("score"), 1200);
  EXPECT_FALSE(store->hasKey("Detail"));
  store->deleteAll();
  store->writeBehind();
  EXPECT_FALSE(store->hasKey("score"));
}

TEST_F(PreferenceStoreTest, ASecondStoreOnTheSameFileStaysInMemory) {
  auto first = open();
  {
    log::Capture capture;
    auto second = open();
    EXPECT_TRUE(capture.contains("already open"));
    EXPECT_FALSE(second->isPersistent());
    // Accepted in memory, then lost with the second store; it must not show up in the file later.
    second->setInt("fromSecond", 1);
  }
  EXPECT_TRUE(first->isPersistent());
  first->setInt("fromFirst", 1);
  // Destroying the first store saves its key and frees the file for the next open().
  first.reset();
  auto reopened = open();
  EXPECT_TRUE(reopened->isPersistent()) << "closing releases the file";
  EXPECT_TRUE(reopened->hasKey("fromFirst"));
  EXPECT_FALSE(reopened->hasKey("fromSecond"));
}

// The child flushes kFlushedKeys keys, then writes without flushing (committing behind each
// "frame") until it is killed.
constexpr int kFlushedKeys = 500;
constexpr int kLooseKeys = 5000;

// Runs in the forked child and leaves only through _exit() or the kill, so the child never returns
// into the test and its teardown cannot delete the directory the parent still needs.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int readyPipe) {
  log::setEchoToStderr(false);
  auto store = PreferenceStore::open(file);
  // The round is part of the value, so one left from an earlier round counts as wrong: flushed3 is
  // 30, then 31, then 32.
  for (int i = 0; i < kFlushedKeys; ++i) store->setInt(fmt::format("flushed{}", i), i * 10 + round);
  store->flush();
  for (int i = 0; i < 5'000'000; ++i) {
    // The number in the value gives away its key: i = 5007 writes "value 5007" to loose7, and 5007
    // % 5000 is 7. The parent can check any row without knowing how far the child got.
    store->setString(fmt::format("loose{}", i % kLooseKeys), fmt::format("value {}", i));
    if (i % 64 == 63) store->writeBehind();
    // By now each loose key has been written twice and writeBehind() has run 156 times, so the
    // kill lands while existing rows are being overwritten.
    if (i == 2 * kLooseKeys) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(2);
    }
  }
  _exit(0);
}

TEST_F(PreferenceStoreTest, FlushedKeysSurviveAKillInTheMiddleOfUnflushedWrites) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int readyPipe[2];
    ASSERT_EQ(pipe(readyPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(readyPipe[0]);
      writeUntilKilled(file_, round, readyPipe[1]);
    }
    // With its own copy of the write end closed, the parent's read() returns 0 if the child dies
    // early, where it would otherwise wait forever.
    close(readyPipe[1]);
    char ready = 0;
    const ssize_t got = read(readyPipe[0], &ready, 1);
    close(readyPipe[0]);
    usleep(static_cast<useconds_t>(round * 2000));  // vary where the kill lands
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so its hold on the file has ended before the store is
    // opened again.
    waitpid(child, &status, 0);
    // Checked only after the child has been killed and waited for, so a failure here leaves no
    // process running.
    ASSERT_EQ(got, 1) << "the writer died before it was ready";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer finished before the kill";

    EXPECT_EQ(integrityOf(file_), "ok");
    auto store = open();
    ASSERT_TRUE(store->isPersistent());
    int wrongFlushed = 0;
    for (int i = 0; i < kFlushedKeys; ++i) {
      if (store->getInt(fmt::format("flushed{}", i), -1) != i * 10 + round) ++wrongFlushed;
    }
    EXPECT_EQ(wrongFlushed, 0);
    // Unflushed keys may or may not be there, but what is there is a value that was written.
    int looseFound = 0;
    int wrongLoose = 0;
    for (int i = 0; i < kLooseKeys; ++i) {
      const std::string key = fmt::format("loose{}", i);
      if (!store->hasKey(key)) continue;
      ++looseFound;
      const std::string value = store->getString(key);
      // rfind() from position 0 tests for the prefix. If that fails, the rest is skipped and
      // std::stoi never sees text without the expected number.
      if (value.rfind("value ", 0) != 0 || std::stoi(value.substr(6)) % kLooseKeys != i) ++wrongLoose;
    }
    // Without this, the check on loose values would also pass if none had been saved.
    EXPECT_GT(looseFound, 0) << "commits behind the frame reached the file";
    EXPECT_EQ(wrongLoose, 0);
  }
}

}  // namespace
}  // namespace pinrova
