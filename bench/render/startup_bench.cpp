// The windowed game as a player starts it, measured from outside: the time from launching the
// process to its first presented frame, and the peak memory of a match. Launches the game binary
// with an automation script and a fresh data folder. Needs a display: run it under xvfb-run.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/render/startup_bench
//
// First frame: the game logs a line as soon as its first frame is presented; the time is taken
// when that line reaches us. (A script's step runs in the frame after, which first waits for the
// sound device to open: on a machine without sound that is a tenth of a second of timeouts.)
// Peak memory: the process's high-water mark of resident memory (as /usr/bin/time -v reports it)
// over a match in the game scene with one ball rolled and scored.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstFrameLine = "window: first frame presented";

struct Run {
  bool ok = false;
  double firstLineSeconds = -1;  // from launch to `awaited` on the output, or -1
  double peakMegabytes = 0;
  std::string output;
};

// Runs the game windowed at 540 × 960 with `steps` as its script and `extra` arguments, in a fresh
// data folder; notes when `awaited` shows in its output.
Run runGame(const std::string& steps, const std::vector<std::string>& extra, const std::string& awaited) {
  const fs::path dir = fs::temp_directory_path() / ("pinrova_startup_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "script.json") << "{\"steps\": [" << steps << "]}";

  std::vector<std::string> args = {PINROVA_GAME, "--windowed", "--size", "540x960", "--seed", "7",
                                   "--data-dir", (dir / "data").string(), "--script", (dir / "script.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  Run run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  const auto launched = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return run;
  }
  char buffer[4096];
  while (true) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
    if (run.firstLineSeconds < 0 && !awaited.empty() && run.output.find(awaited) != std::string::npos) {
      run.firstLineSeconds = std::chrono::duration<double>(Clock::now() - launched).count();
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  fs::remove_all(dir);
  return run;
}

bool haveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no DISPLAY: run under xvfb-run");
  return false;
}

// The default start (the boot scene, as a player launches the game).
void BM_FirstFrame(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const std::string steps = std::string(R"({"do": "wait", "seconds": 0.001}, {"do": "quit"})");
  std::vector<double> ms;
  for (auto _ : state) {
    const Run run = runGame(steps, {}, kFirstFrameLine);
    if (!run.ok || run.firstLineSeconds < 0) {
      state.SkipWithError(("the game did not present a frame: " + run.output.substr(0, 400)).c_str());
      return;
    }
    state.SetIterationTime(run.firstLineSeconds);
    ms.push_back(run.firstLineSeconds * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["first_frame_ms_median"] = ms[ms.size() / 2];
  state.counters["first_frame_ms_min"] = ms.front();
}
BENCHMARK(BM_FirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A match in the game scene: one ball rolled into the pins and scored, the scorecard up.
void BM_PeakMemoryInMatch(benchmark::State& state) {
  if (!haveDisplay(state)) return;
  const std::string steps = R"({"do": "waitUntil", "screen": "MainMenu", "timeout": 60},
      {"do": "setActive", "path": "Canvas/MoreGames", "active": false},
      {"do": "call", "target": "mainScript", "method": "setGameMode", "arg": 0},
      {"do": "call", "target": "mainScript", "method": "setPlayerCount", "arg": 1},
      {"do": "call", "target": "mainScript", "method": "switchScreen", "arg": "EnterName"},
      {"do": "call", "target": "mainScript", "method": "startGame"},
      {"do": "waitUntil", "screen": "Help", "timeout": 10},
      {"do": "tap", "at": [270, 750]},
      {"do": "waitUntil", "screen": "InGame", "timeout": 10},
      {"do": "wait", "seconds": 0.5},
      {"do": "swipe", "from": [275, 75], "to": [282, 450], "seconds": 0.2},
      {"do": "wait", "seconds": 7},
      {"do": "quit"})";
  for (auto _ : state) {
    const Run run = runGame(steps, {"--scene", "1"}, "");
    if (!run.ok) {
      state.SkipWithError(("the match did not play: " + run.output.substr(0, 400)).c_str());
      return;
    }
    state.counters["peak_rss_mb"] = run.peakMegabytes;
  }
}
BENCHMARK(BM_PeakMemoryInMatch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
