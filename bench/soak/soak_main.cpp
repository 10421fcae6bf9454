// The soak: many headless matches in a row in one process, as a player plays them — main menu,
// (settings,) mode, names, match, game over, back to the menu — cycling one player with either
// spin mode, against the computer and pass-and-play for 2 to 4. It checks that nothing crashes,
// that no error line comes up that is not on the expected list, that peak memory stays flat after
// the warm-up, and that every statistics key and the coin wallet end equal to the sum of what the
// matches produced (read from each finished match's own score arrays, not from the totals).
//
//   build/release/bench/soak/soak --matches 1000 --seed 1
//
// Options: --matches N (default 1000), --seed N (default 1), --warmup N (matches before the
// memory baseline, default 20), --report-every N (a progress line every N matches, default 50),
// --data-dir DIR (default a fresh temporary folder), --verbose
// (echo the game's log). Exit code 0 when every check passed.

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/automation_driver.hpp"
#include "app/run.hpp"
#include "match_script.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/clip_catalogue.hpp"
#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/crash/crash_reporter.hpp"
#include "platform/engine/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova::soak {
namespace {

using nlohmann::json;

// Error lines a healthy soak may log, each with why. Anything else fails the run.
struct ExpectedError {
  std::string_view fragment;
  std::string_view why;
};
constexpr std::array<ExpectedError, 1> kExpectedErrors{{
    {"Message: No fill.", "scripted runs play without advert fill, so every advert load fails this way"},
}};

struct Options {
  int matches = 1000;
  std::uint64_t seed = 1;
  int warmup = 20;
  int reportEvery = 50;
  std::filesystem::path dataDir;
  bool verbose = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--matches" && hasValue) {
      options.matches = std::atoi(argv[++i]);
    } else if (arg == "--seed" && hasValue) {
      options.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--warmup" && hasValue) {
      options.warmup = std::atoi(argv[++i]);
    } else if (arg == "--report-every" && hasValue) {
      options.reportEvery = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else {
      std::fprintf(stderr, "soak: unknown or incomplete option %s\n", arg.c_str());
      return false;
    }
  }
  return options.matches > 0 && options.warmup >= 0;
}

// Resident memory of this process in KiB, from /proc: now (VmRSS) and the peak so far (VmHWM).
struct Memory {
  long rssKiB = 0;
  long peakKiB = 0;
};

Memory memoryNow() {
  Memory memory;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) memory.rssKiB = std::atol(line.c_str() + 6);
    if (line.starts_with("VmHWM:")) memory.peakKiB = std::atol(line.c_str() + 6);
  }
  return memory;
}

// What the running game holds, printed beside the memory so growth can be traced to its source.
std::string holdings(Engine& engine) {
  std::size_t objects = 0, behaviours = 0;
  if (Scene* scene = engine.scenes().activeScene()) {
    behaviours = scene->behaviours().size();
    std::vector<const Transform*> open;
    for (const GameObject* root : scene->roots()) open.push_back(&root->transform());
    while (!open.empty()) {
      const Transform* next = open.back();
      open.pop_back();
      ++objects;
      for (const Transform* child : next->children()) open.push_back(child);
    }
  }
  const struct mallinfo2 heap = mallinfo2();
  return fmt::format("objects {} scripts {} calls {} routines {} heap {} KiB", objects, behaviours,
                     engine.scheduler().pendingCallCount(), engine.scheduler().runningRoutineCount(),
                     heap.uordblks / 1024);
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What one finished match adds to the statistics and the wallet, worked out from its own score
// arrays the way a scorer on paper would.
struct MatchFigures {
  int throws = 0;   // every ball thrown by a person
  int strikes = 0;  // one-player matches only
  int spares = 0;   // one-player matches only
  int playerOneTotal = 0;
  int coins = 0;
};

// The balls of one player in throwing order: a new rack starts after a strike or a second ball.
void countMarks(const json& balls, int& strikes, int& spares) {
  bool firstOfRack = true;
  int firstBall = 0;
  for (const json& ball : balls) {
    const int pins = ball.get<int>();
    if (pins < 0) continue;  // the empty second box of a strike frame, or never thrown
    if (firstOfRack && pins == 10) {
      ++strikes;
    } else if (firstOfRack) {
      firstBall = pins;
      firstOfRack = false;
    } else {
      if (firstBall + pins == 10) ++spares;
      firstOfRack = true;
    }
  }
}

int coinsFor(MatchKind kind, const std::vector<int>& totals) {
  if (kind == MatchKind::VersusCpu) {
    if (totals[0] == totals[1]) return 0;
    return totals[0] > totals[1] ? 200 : -100;
  }
  if (kind == MatchKind::PassAndPlay2 && totals[0] == totals[1]) return 0;
  return 100;
}

class Soak {
 public:
  explicit Soak(Options options) : options_(std::move(options)), random_(options_.seed) {}

  int run();

 private:
  bool startEngine();
  bool play(const json& script, const std::string& label);
  bool readFigures(MatchKind kind, MatchFigures& figures);
  json field(const std::string& name);
  void checkLogLines(const std::vector<log::Capture::Line>& lines, int match);
  void checkStoredTotals(const PreferenceStore& prefs, const char* where);
  void fail(const std::string& message) {
    std::fprintf(stderr, "soak: FAIL: %s\n", message.c_str());
    ++failures_;
  }

  Options options_;
  std::mt19937 random_;
  std::unique_ptr<Engine> engine_;
  int failures_ = 0;
  // Expected totals, summed from the matches.
  int games_ = 0, throws_ = 0, strikes_ = 0, spares_ = 0, totalScore_ = 0, bestScore_ = 0, coins_ = 1000;
  std::vector<int> onePlayerTotals_;
  std::map<std::string, int> expectedErrorCounts_;
};

bool Soak::startEngine() {
  EngineConfig config;
  config.assetsFolder = assetsDir();
  config.dataFolder = prepareDataDir(options_.dataDir);
  if (config.dataFolder.empty()) return false;
  CrashReporter::install(config.dataFolder / "crash-reports", HeadlessAppServices().versionText());
  config.seed = options_.seed;

  // The same back ends as `pinrova --headless`.
  EngineBackends backends;
  auto app = std::make_unique<HeadlessAppServices>();
  app->setScreenSize({1080, 1920});
  backends.app = std::move(app);
  backends.audio = std::make_unique<HeadlessAudio>(ClipCatalogue::loadGenerated());
  engine_ = std::make_unique<Engine>(config, std::move(backends));

  AutomationDriver settingsOnly;
  settingsOnly.applySettings(engine_->settings());
  if (!engine_->start("1")) {
    fail(fmt::format("the game scene did not start: {}", engine_->lastError()));
    return false;
  }
  return true;
}

// Plays one script to its end on the running game, a fixed 1/60 s per frame, as fast as the CPU allows.
bool Soak::play(const json& script, const std::string& label) {
  AutomationDriver driver;
  if (!driver.loadText(script.dump(), label)) {
    fail(driver.error());
    return false;
  }
  while (true) {
    driver.beforeFrame(*engine_);
    if (driver.failed()) {
      fail(driver.error());
      return false;
    }
    if (driver.finished()) return true;
    engine_->tick(1.0 / 60.0);
    if (engine_->shouldStop()) {
      fail(fmt::format("{}: the game stopped ({})", label, engine_->lastError()));
      return false;
    }
  }
}

json Soak::field(const std::string& name) {
  FieldRef ref;
  std::string why;
  if (!AutomationDriver::resolveField(*engine_, name, ref, why)) {
    fail(fmt::format("{}: {}", name, why));
    return nullptr;
  }
  return ref.read();
}

bool Soak::readFigures(MatchKind kind, MatchFigures& figures) {
  const json balls = field("mainScript.eachShotScoreArray");
  const json totals = field("mainScript.runningTotalScoreArray");
  const int players = playersOf(kind);
  if (!balls.is_array() || !totals.is_array() || balls.size() < 4 || totals.size() < 4) return false;

  std::vector<int> finals;
  const int people = kind == MatchKind::VersusCpu ? 1 : players;  // the computer's throws are not counted
  for (int p = 0; p < players; ++p) {
    if (p < people) {
      for (const json& ball : balls[p]) figures.throws += ball.get<int>() >= 0 ? 1 : 0;
    }
    finals.push_back(totals[p][9].get<int>());
    if (finals.back() < 0) {
      fail(fmt::format("player {} has no tenth-frame total at game over", p + 1));
      return false;
    }
  }
  if (players == 1) countMarks(balls[0], figures.strikes, figures.spares);
  figures.playerOneTotal = finals[0];
  figures.coins = coinsFor(kind, finals);
  return true;
}

void Soak::checkLogLines(const std::vector<log::Capture::Line>& lines, int match) {
  for (const log::Capture::Line& line : lines) {
    if (line.level != log::Level::Error) continue;
    const auto expected = std::find_if(kExpectedErrors.begin(), kExpectedErrors.end(), [&](const ExpectedError& e) {
      return line.text.find(e.fragment) != std::string::npos;
    });
    if (expected != kExpectedErrors.end()) {
      ++expectedErrorCounts_[std::string(expected->fragment)];
    } else {
      fail(fmt::format("match {}: unexpected error line: {}", match + 1, line.text));
    }
  }
}

void Soak::checkStoredTotals(const PreferenceStore& prefs, const char* where) {
  const auto check = [&](const char* key, int expected) {
    const int stored = prefs.getInt(key, std::string_view(key) == "score" ? 1000 : 0);
    std::printf("  %-17s stored %8d   sum of the matches %8d%s\n", key, stored, expected, stored == expected ? "" : "   <-- differs");
    if (stored != expected) fail(fmt::format("{}: \"{}\" holds {}, the matches add up to {}", where, key, stored, expected));
  };
  std::printf("%s:\n", where);
  check("totalGamesPlayed", games_);
  check("totalThrowsVal", throws_);
  check("totalStrikesVal", strikes_);
  check("totalSparesVal", spares_);
  check("totalScore", totalScore_);
  check("bestScore", bestScore_);
  check("score", coins_);

  // The high-score table holds the best five one-player totals.
  std::vector<int> best = onePlayerTotals_;
  std::sort(best.begin(), best.end(), std::greater<>());
  for (std::size_t slot = 0; slot < 5 && slot < best.size(); ++slot) {
    const std::string key = fmt::format("highscoresVal{}", slot);
    if (prefs.getInt(key, -1) != best[slot]) {
      fail(fmt::format("{}: \"{}\" holds {}, the {}. best one-player total is {}", where, key, prefs.getInt(key, -1),
                       slot + 1, best[slot]));
    }
  }
}

int Soak::run() {
  log::setEchoToStderr(options_.verbose);
  // A fresh install, so every total starts at 0: a folder of our own, or an empty one given.
  const bool ownFolder = options_.dataDir.empty();
  std::error_code ec;
  if (ownFolder) {
    options_.dataDir = std::filesystem::temp_directory_path() / fmt::format("pinrova_soak_{}", ::getpid());
    std::filesystem::remove_all(options_.dataDir, ec);
  } else if (std::filesystem::exists(options_.dataDir, ec) && !std::filesystem::is_empty(options_.dataDir, ec)) {
    std::fprintf(stderr, "soak: %s is not empty; the totals must start from a fresh install\n",
                 options_.dataDir.string().c_str());
    return 2;
  }

  registerEngineComponents();
  registerGameScripts();
  const auto wallStart = std::chrono::steady_clock::now();
  {
    auto capture = std::make_unique<log::Capture>();
    if (!startEngine()) return 1;
    Memory baseline;
    for (int match = 0; match < options_.matches && failures_ == 0; ++match) {
      const MatchKind kind = kindOfMatch(match);
      Swipe swipe;
      swipe.fromX = std::uniform_int_distribution<int>(548, 572)(random_);
      swipe.toX = swipe.fromX + std::uniform_int_distribution<int>(5, 25)(random_);
      const std::string label = fmt::format("match {} ({})", match + 1, kindName(kind));

      MatchFigures figures;
      const json throwsBefore = field("mainScript.totalThrowsVal");
      if (!play(playMatchScript(kind, swipe), label) || !readFigures(kind, figures)) break;
      // The running count shows which match went wrong, long before the totals at the end would.
      const json throwsAfter = field("mainScript.totalThrowsVal");
      if (!throwsBefore.is_number_integer() || !throwsAfter.is_number_integer()) break;
      if (throwsAfter.get<int>() - throwsBefore.get<int>() != figures.throws) {
        fail(fmt::format("{}: {} balls on the card, the throw count rose by {}; balls: {}", label, figures.throws,
                         throwsAfter.get<int>() - throwsBefore.get<int>(), field("mainScript.eachShotScoreArray").dump()));
      }
      ++games_;
      throws_ += figures.throws;
      strikes_ += figures.strikes;
      spares_ += figures.spares;
      totalScore_ += figures.playerOneTotal;
      bestScore_ = std::max(bestScore_, figures.playerOneTotal);
      coins_ += figures.coins;
      if (playersOf(kind) == 1) onePlayerTotals_.push_back(figures.playerOneTotal);
      if (!play(backToMenuScript(), label + ", back to the menu")) break;

      // A fresh capture per match, so the soak's own record of the log does not grow.
      checkLogLines(capture->lines(), match);
      capture.reset();
      capture = std::make_unique<log::Capture>();

      const Memory memory = memoryNow();
      if (match + 1 == options_.warmup) baseline = memory;
      if ((match + 1) % options_.reportEvery == 0 || match + 1 == options_.warmup || match + 1 == options_.matches) {
        std::printf("match %4d  %-34s  player 1 %3d  rss %6ld KiB  peak %6ld KiB  cpu %7.1f s  %s\n", match + 1,
                    kindName(kind).c_str(), figures.playerOneTotal, memory.rssKiB, memory.peakKiB, cpuSeconds(),
                    holdings(*engine_).c_str());
        std::fflush(stdout);
      }
    }
    checkLogLines(capture->lines(), options_.matches);

    if (failures_ == 0) checkStoredTotals(*engine_->services().prefs, "in the running game");
    const Memory end = memoryNow();
    if (failures_ == 0 && options_.matches > options_.warmup && baseline.peakKiB > 0) {
      const double growth = static_cast<double>(end.peakKiB - baseline.peakKiB) / static_cast<double>(baseline.peakKiB);
      std::printf("peak rss after match %d: %ld KiB, at the end: %ld KiB (growth %.2f %%); rss now %ld KiB\n",
                  options_.warmup, baseline.peakKiB, end.peakKiB, 100.0 * growth, end.rssKiB);
      if (growth >= 0.05) fail(fmt::format("peak memory grew {:.2f} % after the warm-up", 100.0 * growth));
    }
    engine_.reset();  // closes the store, flushing it
  }

  // What a next start of the game would find on disk.
  if (failures_ == 0) {
    const std::unique_ptr<PreferenceStore> reopened = PreferenceStore::open(options_.dataDir / "preferences.sqlite");
    checkStoredTotals(*reopened, "in the store on disk");
  }
  for (const auto& [fragment, count] : expectedErrorCounts_) {
    std::printf("expected error line \"%s\": %d times\n", fragment.c_str(), count);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("%d matches: %s; cpu %.1f s, wall %.1f s\n", games_, failures_ == 0 ? "PASS" : "FAIL", cpuSeconds(), wall);
  if (ownFolder) std::filesystem::remove_all(options_.dataDir, ec);
  return failures_ == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pinrova::soak

int main(int argc, char** argv) {
  pinrova::soak::Options options;
  if (!pinrova::soak::parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: soak [--matches N] [--seed N] [--warmup N] [--report-every N] [--data-dir DIR] [--verbose]\n");
    return 2;
  }
  return pinrova::soak::Soak(options).run();
}
