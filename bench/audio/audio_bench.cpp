// Sound costs: opening the mixer and loading every generated clip into it (both before the first
// frame, which has 300 ms in all), and the output limiter, which runs on SDL's audio thread for
// every 1024-frame buffer (23 ms of sound at 44.1 kHz).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/master_limiter.hpp"
#include "platform/audio/sdl/sdl_audio.hpp"
#include "platform/core/log.hpp"

namespace {

std::vector<pinrova::GeneratedClip> clipsOrSkip(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pinrova::log::setEchoToStderr(false);
  auto clips = pinrova::listGeneratedClips();
  if (clips.empty()) state.SkipWithError("no clip list: build pinrova_assets_generated");
  return clips;
}

// Opening the device; the mixer is closed outside the timing.
void BM_OpenMixer(benchmark::State& state) {
  if (clipsOrSkip(state).empty()) return;
  for (auto _ : state) {
    auto audio = std::make_unique<pinrova::SdlAudio>();
    state.PauseTiming();
    audio.reset();
    state.ResumeTiming();
  }
}

// Reading and converting every clip, on an open mixer.
void BM_LoadEveryClip(benchmark::State& state) {
  const auto clips = clipsOrSkip(state);
  if (clips.empty()) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto audio = std::make_unique<pinrova::SdlAudio>();
    state.ResumeTiming();
    for (const auto& clip : clips) benchmark::DoNotOptimize(audio->loadClip(clip.path));
    state.PauseTiming();
    audio.reset();
    state.ResumeTiming();
  }
  state.counters["clips"] = double(clips.size());
}

void BM_MasterLimiterBuffer(benchmark::State& state) {
  constexpr std::size_t kFrames = 1024;
  std::vector<float> loud(kFrames * 2);
  for (std::size_t i = 0; i < kFrames; ++i) loud[2 * i] = loud[2 * i + 1] = 1.5f * std::sin(0.0627f * float(i));
  pinrova::MasterLimiter limiter(44100);
  std::vector<float> buffer;
  for (auto _ : state) {
    buffer = loud;
    limiter.process(buffer.data(), kFrames, 2);
    benchmark::DoNotOptimize(buffer.data());
  }
}

}  // namespace

BENCHMARK(BM_OpenMixer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MasterLimiterBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
