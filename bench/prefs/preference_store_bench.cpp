// Preference store costs: a burst of writes made durable, and single reads.
// Runs in a folder under the system temp folder, or in $PINROVA_BENCH_DIR when set (to measure
// another disk: the flush's fsyncs dominate).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 10'000;

class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("PINROVA_BENCH_DIR");
    const fs::path parent = base != nullptr ? fs::path(base) : fs::temp_directory_path();
    dir_ = parent / fmt::format("pinrova_prefs_bench_{}", getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~BenchFolder() { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "prefs.db"; }

 private:
  fs::path dir_;
};

std::vector<std::string> makeKeys() {
  std::vector<std::string> keys;
  keys.reserve(kWrites);
  for (int i = 0; i < kWrites; ++i) keys.push_back(fmt::format("highscoresVal{}", i));
  return keys;
}

// 10,000 keys already on disk get new values, then one flush.
void BM_TenThousandUpdatesThenFlush(benchmark::State& state) {
  pinrova::log::setEchoToStderr(false);
  BenchFolder folder;
  const std::vector<std::string> keys = makeKeys();
  auto store = pinrova::PreferenceStore::open(folder.file());
  for (const std::string& key : keys) store->setInt(key, 0);
  store->flush();
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < kWrites; ++i) store->setInt(keys[static_cast<size_t>(i)], i + round);
    store->flush();
  }
}
BENCHMARK(BM_TenThousandUpdatesThenFlush)->Unit(benchmark::kMillisecond);

// 10,000 keys new to the file, then one flush (a first run writing everything).
void BM_TenThousandNewKeysThenFlush(benchmark::State& state) {
  pinrova::log::setEchoToStderr(false);
  BenchFolder folder;
  const std::vector<std::string> keys = makeKeys();
  auto store = pinrova::PreferenceStore::open(folder.file());
  for (auto _ : state) {
    state.PauseTiming();
    store->deleteAll();
    store->flush();
    state.ResumeTiming();
    for (int i = 0; i < kWrites; ++i) store->setInt(keys[static_cast<size_t>(i)], i);
    store->flush();
  }
}
BENCHMARK(BM_TenThousandNewKeysThenFlush)->Unit(benchmark::kMillisecond);

// One frame's worth of writes committed behind the frame, without the durable flush.
void BM_TenWritesThenWriteBehind(benchmark::State& state) {
  pinrova::log::setEchoToStderr(false);
  BenchFolder folder;
  const std::vector<std::string> keys = makeKeys();
  auto store = pinrova::PreferenceStore::open(folder.file());
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 10; ++i) store->setInt(keys[static_cast<size_t>(i)], round);
    store->writeBehind();
  }
}
BENCHMARK(BM_TenWritesThenWriteBehind)->Unit(benchmark::kMicrosecond);

// A read of one key among 10,000 (hit and miss).
void BM_GetInt(benchmark::State& state) {
  pinrova::log::setEchoToStderr(false);
  BenchFolder folder;
  const std::vector<std::string> keys = makeKeys();
  auto store = pinrova::PreferenceStore::open(folder.file());
  for (int i = 0; i < kWrites; ++i) store->setInt(keys[static_cast<size_t>(i)], i);
  store->flush();
  const std::string_view key = state.range(0) != 0 ? std::string_view("highscoresVal4242") : "isUnlocked_99";
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, -1));
}
BENCHMARK(BM_GetInt)->ArgName("hit")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
