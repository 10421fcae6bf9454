// A whole headless one-player match, played by the game's own run path exactly as
//   pinrova --headless --fast --seed 7 --scene 1 --script tests/automation/match/one_player.json
// plays it: the game scene loaded, the menus passed, ten frames thrown by scripted swipes, the
// game-over checks run, game time as fast as the CPU allows, from an empty data folder.
//
//   build/release/bench/match/match_bench
//
// The CPU time per iteration is the figure to watch (target: under a second). Counters:
//   physics_share  the part of the match's CPU time spent inside the physics steps
//   physics_ms     that CPU time itself; step_us, the mean of one 0.02 s step; steps, how many
// PINROVA_MATCH_SCRIPT=FILE and PINROVA_MATCH_SEED=N play another script or seed; PINROVA_MATCH_LOG=1
// shows the game's log.

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/run.hpp"
#include "platform/core/log.hpp"
#include "platform/physics_scene/physics_system.hpp"

namespace pinrova {
namespace {

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::string fromEnvironment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : fallback;
}

void BM_HeadlessOnePlayerMatch(benchmark::State& state) {
  log::setEchoToStderr(std::getenv("PINROVA_MATCH_LOG") != nullptr);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("pinrova_match_bench_" + std::to_string(::getpid()));
  std::string error;
  const std::optional<CommandLine> commandLine = parseCommandLine(
      {"--headless", "--fast", "--seed", fromEnvironment("PINROVA_MATCH_SEED", "7"), "--scene", "1", "--script",
       fromEnvironment("PINROVA_MATCH_SCRIPT", std::string(PINROVA_SOURCE_DIR) + "/tests/automation/match/one_player.json"),
       "--data-dir", data.string()},
      error);
  if (!commandLine) {
    state.SkipWithError(error.c_str());
    return;
  }

  const PhysicsStats before = PhysicsSystem::processStats();
  double cpuSeconds = 0.0;
  for (auto _ : state) {
    std::filesystem::remove_all(data);  // a fresh install's first match
    const double start = processCpuSeconds();
    const int exitCode = runGame(*commandLine);
    cpuSeconds += processCpuSeconds() - start;
    if (exitCode != kExitOk) {
      state.SkipWithError("the match did not play to its end (PINROVA_MATCH_LOG=1 shows why)");
      break;
    }
  }
  std::filesystem::remove_all(data);

  const PhysicsStats& after = PhysicsSystem::processStats();
  const double runs = static_cast<double>(state.iterations());
  const double physicsSeconds = after.stepSeconds - before.stepSeconds;
  const auto steps = static_cast<double>(after.steps - before.steps);
  if (runs == 0 || steps == 0) return;
  state.counters["physics_share"] = physicsSeconds / cpuSeconds;
  state.counters["physics_ms"] = 1000.0 * physicsSeconds / runs;
  state.counters["step_us"] = 1e6 * physicsSeconds / steps;
  state.counters["steps"] = steps / runs;
}

BENCHMARK(BM_HeadlessOnePlayerMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pinrova

BENCHMARK_MAIN();
