// One frame of scheduler work at a busy scene's scale: 10,000 pending deferred
// calls (most far from due, a few due each frame and rescheduled by their
// callbacks, repeating ones re-armed, a few cancelled and requested again) and
// 1,000 live routines waiting frames or seconds. Target: at most 1 ms a frame.
// The allocation counter checks that a steady frame allocates nothing.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/time/routine.hpp"
#include "platform/time/scheduler.hpp"

namespace {

std::atomic<std::uint64_t> allocations{0};

}  // namespace

// GCC 12 inlines these into the delete expressions it sees and then mistakes
// free() for a mismatched deallocation; the pairing here is malloc/free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

using pinrova::InstanceId;
using pinrova::Routine;
using pinrova::Scheduler;

constexpr int kInstances = 1000;
constexpr int kOneShotCalls = 8800;  // plus one "resetBall" per instance
constexpr int kRepeatingCalls = 200;
constexpr int kRoutines = 1000;
constexpr int kCancelsPerFrame = 4;

// The game's own names, long and short, so the slots' string buffers are exercised.
constexpr std::array<const char*, 5> kNames = {"scorecardHideInvoke", "gutterballSoundInvoke",
                                               "showGameOverBtnsInvoke", "bounceInvoke", "loadLevelInvoke"};

// Deterministic, allocation-free randomness.
struct Random {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  double between(double low, double high) {
    return low + (high - low) * static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
  }
  InstanceId instance() { return 1 + next() % kInstances; }
  const char* name() { return kNames[next() % kNames.size()]; }
};

Routine everyFrame(std::uint64_t* work) {
  for (;;) {
    ++*work;
    co_await pinrova::waitFrame();
  }
}

Routine everyFewSeconds(std::uint64_t* work, double seconds) {
  for (;;) {
    ++*work;
    co_await pinrova::waitSeconds(seconds);
  }
}

// The argument is the frame rate: 60 for a normal frame, 4 for frames as long as the clamp allows.
void BM_SchedulerFrame(benchmark::State& state) {
  const double frameSeconds = 1.0 / static_cast<double>(state.range(0));
  Scheduler scheduler;
  Random random;
  std::uint64_t routineSteps = 0;
  std::uint64_t callsRun = 0;
  double now = 0.0;

  for (InstanceId instance = 1; instance <= kInstances; ++instance) {
    scheduler.invoke(instance, "resetBall", random.between(1.0, 30.0));
  }
  for (int i = 0; i < kOneShotCalls; ++i) {
    scheduler.invoke(random.instance(), random.name(), random.between(1.0, 30.0));
  }
  for (int i = 0; i < kRepeatingCalls; ++i) {
    scheduler.invokeRepeating(random.instance(), "IncreaseScore", random.between(0.1, 1.0),
                              random.between(0.1, 1.0));
  }
  for (int i = 0; i < kRoutines; ++i) {
    const InstanceId owner = 1 + static_cast<InstanceId>(i % kInstances);
    if (i % 2 == 0) {
      scheduler.startRoutine(owner, everyFrame(&routineSteps));
    } else {
      scheduler.startRoutine(owner, everyFewSeconds(&routineSteps, random.between(0.05, 2.0)));
    }
  }

  // A fired one-shot call asks for its successor, as a script's sequence does.
  const Scheduler::CallFunction call = [&](InstanceId instance, const std::string& method) {
    ++callsRun;
    if (method != "IncreaseScore") scheduler.invoke(instance, method, random.between(1.0, 30.0));
    return true;
  };
  auto runFrame = [&] {
    now += frameSeconds;
    scheduler.setNow(now);
    // A new shot cancels the pending reset and asks for it again.
    for (int i = 0; i < kCancelsPerFrame; ++i) {
      const InstanceId instance = random.instance();
      scheduler.cancelInvoke(instance, "resetBall");
      scheduler.invoke(instance, "resetBall", random.between(1.0, 30.0));
    }
    scheduler.runDueCalls(now, call);
    scheduler.resumeRoutines(now);
    scheduler.resumeEndOfFrame();
  };

  // A minute in, every buffer has reached its size.
  for (int frame = 0; frame < 60 * state.range(0); ++frame) runFrame();

  const std::uint64_t allocationsBefore = allocations.load();
  const std::uint64_t callsBefore = callsRun;
  const std::uint64_t stepsBefore = routineSteps;
  for (auto _ : state) runFrame();

  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - allocationsBefore) / frames;
  state.counters["calls_per_frame"] = static_cast<double>(callsRun - callsBefore) / frames;
  state.counters["routine_steps_per_frame"] = static_cast<double>(routineSteps - stepsBefore) / frames;
  state.counters["pending_calls"] = static_cast<double>(scheduler.pendingCallCount());
  state.counters["live_routines"] = static_cast<double>(scheduler.runningRoutineCount());
}
BENCHMARK(BM_SchedulerFrame)->ArgName("fps")->Arg(60)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
