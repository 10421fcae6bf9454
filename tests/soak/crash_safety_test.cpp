// The saved data against a killed game: the real binary plays one-player matches headless while
// it is killed with SIGKILL at seeded random moments — anywhere, or just after a throw or a game
// over, where the statistics, coins and high scores are written. After every kill the store must
// open without being moved aside, hold every value it held just before the kill, and be whole:
// the writes of one game over land together or not at all. At the end the game plays one more
// match to its end.
//
// PINROVA_CRASH_KILLS=N (default 20) and PINROVA_CRASH_SEED=N (default 1) set the length and the
// moments of the run; the full run is 200 kills.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "soak/match_script.hpp"

namespace pinrova {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Stored = std::map<std::string, long long>;  // the store's integer keys

const fs::path kGame = fs::path(PINROVA_BINARY_DIR) / "src/app/pinrova";

int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// The integer rows of the store, read by a connection of our own that writes nothing, as
// another program would see them. Empty while the file does not exist yet.
Stored readStore(const fs::path& file) {
  Stored values;
  if (!fs::exists(file)) return values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
      while (sqlite3_step(select) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 1) != SQLITE_INTEGER) continue;
        values[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int64(select, 1);
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return values;
}

long long valueOf(const Stored& stored, const std::string& key, long long fallback = 0) {
  const auto found = stored.find(key);
  return found == stored.end() ? fallback : found->second;
}

// Keys that only ever grow while one-player matches are played.
const std::vector<std::string> kGrowingKeys = {"startupCounter", "totalGamesPlayed", "totalThrowsVal",
                                               "totalStrikesVal", "totalSparesVal",  "totalScore",
                                               "bestScore",      "score",            "highscoresVal0"};

// What must hold between the keys of a store written only by whole one-player game overs.
void expectWhole(const Stored& s, const std::string& when) {
  SCOPED_TRACE(when);
  const long long games = valueOf(s, "totalGamesPlayed");
  EXPECT_EQ(valueOf(s, "score", 1000), 1000 + 100 * games) << "coins do not match the games played";
  int slots = 0;
  long long slotSum = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string key = fmt::format("highscoresVal{}", i);
    if (!s.count(key)) continue;
    ++slots;
    slotSum += s.at(key);
  }
  EXPECT_EQ(slots, std::min<long long>(games, 5)) << "high-score slots do not match the games played";
  if (games > 0) {
    EXPECT_EQ(valueOf(s, "highscoresVal0"), valueOf(s, "bestScore"));
  }
  if (games <= 5) {
    EXPECT_EQ(valueOf(s, "totalScore"), slotSum) << "the total score does not match the high scores";
  } else {
    EXPECT_GE(valueOf(s, "totalScore"), slotSum);
  }
  EXPECT_GE(valueOf(s, "totalThrowsVal"), 11 * games) << "a finished match throws at least 11 balls";
  EXPECT_LE(valueOf(s, "totalStrikesVal") + valueOf(s, "totalSparesVal"), valueOf(s, "totalThrowsVal"));
}

// One run of the game as a child process, its log read from a pipe.
class GameProcess {
 public:
  GameProcess(const fs::path& script, const fs::path& dataDir, int seed) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDERR_FILENO);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDOUT_FILENO);
      close(pipeEnds[0]);
      const std::string seedText = std::to_string(seed);
      execl(kGame.c_str(), "pinrova", "--headless", "--fast", "--seed", seedText.c_str(), "--scene", "1", "--script",
            script.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    log_ = pipeEnds[0];
  }

  ~GameProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (log_ >= 0) close(log_);
  }

  bool started() const { return pid_ > 0 && log_ >= 0; }

  // Reads the log until `deadline`, or until `marker` has been seen `times` times; false when the
  // game ended first.
  bool readLogUntil(Clock::time_point deadline, const std::string& marker = {}, int times = 0) {
    int seen = 0;
    while (Clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd pending{log_, POLLIN, 0};
      if (poll(&pending, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(log_, buffer, sizeof buffer);
      if (got <= 0) return false;  // the game closed its log: it has ended
      // A marker may straddle two reads; one wholly in the earlier text was counted already.
      const std::size_t scanFrom = text_.size() + 1 >= marker.size() ? text_.size() + 1 - marker.size() : 0;
      text_.append(buffer, static_cast<std::size_t>(got));
      if (marker.empty()) continue;
      for (std::size_t at = text_.find(marker, scanFrom); at != std::string::npos; at = text_.find(marker, at + 1)) {
        if (++seen == times) return true;
      }
    }
    return true;
  }

  // SIGKILL now; true when that is what ended the game (it had not ended by itself).
  bool kill() {
    ::kill(pid_, SIGKILL);
    return waitStatus() == -SIGKILL;
  }

  // The exit code, or minus the signal that ended it.
  int waitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    char buffer[4096];
    for (ssize_t got; (got = read(log_, buffer, sizeof buffer)) > 0;) text_.append(buffer, static_cast<std::size_t>(got));
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
  }

  const std::string& log() const { return text_; }

 private:
  pid_t pid_ = -1;
  int log_ = -1;
  bool reaped_ = false;
  std::string text_;
};

// One-player matches, one after another, through the menus, `matches` times.
fs::path writeScript(const fs::path& folder, const std::string& name, int matches) {
  nlohmann::json match = soak::playMatchScript(soak::MatchKind::OnePlayer, soak::Swipe{})["steps"];
  const nlohmann::json back = soak::backToMenuScript();
  for (const nlohmann::json& step : back["steps"]) match.push_back(step);
  // From the third start on the rate prompt would come up over the menus; it is not what this is about.
  const nlohmann::json noRatePrompt = {
      {"do", "set"}, {"field", "Canvas/RateGameMsg:rateGameMsgScript.alreadyAskedToRate"}, {"value", true}};
  const nlohmann::json script = {
      {"steps", nlohmann::json::array({noRatePrompt, {{"do", "repeat"}, {"times", matches}, {"steps", match}}})}};
  const fs::path file = folder / name;
  std::ofstream(file) << script.dump(1);
  return file;
}

std::vector<fs::path> movedAsideFiles(const fs::path& dataDir) {
  std::vector<fs::path> moved;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataDir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) moved.push_back(entry.path());
  }
  return moved;
}

void expectStoreOpened(const GameProcess& game, const std::string& when) {
  EXPECT_EQ(game.log().find("is damaged"), std::string::npos) << when << ": the store was found damaged:\n"
                                                              << game.log().substr(0, 2000);
  EXPECT_EQ(game.log().find("in memory only"), std::string::npos) << when << ": the store could not be used";
}

TEST(CrashSafety, SavedDataSurvivesKillsAtRandomMoments) {
  ASSERT_TRUE(fs::exists(kGame)) << kGame;
  const fs::path folder = fs::temp_directory_path() / fmt::format("pinrova_crash_safety_{}", getpid());
  const fs::path dataDir = folder / "data";
  const fs::path storeFile = dataDir / "preferences.sqlite";
  fs::remove_all(folder);
  fs::create_directories(dataDir);
  const fs::path keepPlaying = writeScript(folder, "keep_playing.json", 1000);
  const fs::path oneMatch = writeScript(folder, "one_match.json", 1);

  const int kills = fromEnvironment("PINROVA_CRASH_KILLS", 20);
  std::mt19937 random(static_cast<unsigned>(fromEnvironment("PINROVA_CRASH_SEED", 1)));
  std::map<std::string, int> momentCounts;

  for (int k = 0; k < kills && !testing::Test::HasFailure(); ++k) {
    GameProcess game(keepPlaying, dataDir, k + 1);
    ASSERT_TRUE(game.started());

    // Where to kill it: at any moment of its first seconds, or a little after the n-th throw or
    // game over (the moments the store is written most).
    const int moment = std::uniform_int_distribution<int>(0, 2)(random);
    const auto now = Clock::now();
    bool alive = true;
    if (moment == 0) {
      alive = game.readLogUntil(now + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
      ++momentCounts["any moment"];
    } else {
      const bool gameOver = moment == 2;
      const int times = std::uniform_int_distribution<int>(1, gameOver ? 2 : 12)(random);
      alive = game.readLogUntil(now + std::chrono::seconds(60), gameOver ? "overdfa" : "shootforce..", times) &&
              game.readLogUntil(Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 30)(random)));
      ++momentCounts[gameOver ? "after a game over" : "after a throw"];
    }
    ASSERT_TRUE(alive) << "run " << k + 1 << " ended by itself:\n" << game.log();

    const Stored beforeKill = readStore(storeFile);
    ASSERT_TRUE(game.kill()) << "run " << k + 1 << " ended by itself:\n" << game.log();
    expectStoreOpened(game, fmt::format("run {}", k + 1));

    const std::string when = fmt::format("after kill {}", k + 1);
    EXPECT_TRUE(movedAsideFiles(dataDir).empty()) << when;
    const Stored afterKill = readStore(storeFile);
    for (const std::string& key : kGrowingKeys) {
      EXPECT_GE(valueOf(afterKill, key, key == "score" ? 1000 : 0), valueOf(beforeKill, key, key == "score" ? 1000 : 0))
          << when << ": \"" << key << "\" lost a value it held before the kill";
    }
    expectWhole(afterKill, when);
  }

  // And the game plays on: one more match to its end, counted with the rest.
  const Stored before = readStore(storeFile);
  GameProcess last(oneMatch, dataDir, kills + 1);
  ASSERT_TRUE(last.started());
  ASSERT_EQ(last.waitStatus(), 0) << last.log();
  expectStoreOpened(last, "the last run");
  EXPECT_TRUE(movedAsideFiles(dataDir).empty());
  const Stored after = readStore(storeFile);
  EXPECT_EQ(valueOf(after, "totalGamesPlayed"), valueOf(before, "totalGamesPlayed") + 1);
  expectWhole(after, "after the last run");

  for (const auto& [moment, count] : momentCounts) std::printf("killed %s: %d times\n", moment.c_str(), count);
  std::printf("after %d kills: %lld matches finished, %lld throws, %lld coins\n", kills,
              valueOf(after, "totalGamesPlayed"), valueOf(after, "totalThrowsVal"), valueOf(after, "score", 1000));
  if (!testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace pinrova
