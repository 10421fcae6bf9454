#pragma once
// Deferred named calls and stepwise routines, per script instance, on game time.
//
// [SECTION] One frame, as the engine runs it
//   1. Input: events are read; "this frame" edges of pointer and keys are set.
//   2. Clocks: n = GameTime::beginFrame(realStep); setNow(time()). Scripts made
//      since the last frame get their first-frame callback.
//   3. Physics, n times: beginFixedStep; setNow(time()); every script's
//      physics-step callback; one Bullet step; the trigger and collision
//      callbacks recorded during it; endFixedStep.
//   4. Per-frame updates: setNow(time()); the interface's pointer events and
//      bindings, then every script's per-frame callback.
//   5. runDueCalls(time(), ...), then resumeRoutines(time()).
//   6. resumeEndOfFrame(): routines waiting for the end of the frame.
//   7. Destruction: objects destroyed this frame go; forgetInstance() for each
//      of their scripts drops its calls and routines.
//   8. Render.
//
// [SECTION] Rules that follow from it
//   - A call scheduled with delay 0 runs in step 5 of the same frame when it was
//     scheduled in steps 1-4, and in the next frame's step 5 when scheduled in
//     steps 5-7: it never runs inside the step that scheduled it.
//   - Due calls run in due-time order, ties in the order they were scheduled.
//     A repeating call owes every period that has passed and catches up in
//     order within one pass, so what it does does not depend on the frame rate.
//   - Cancelling a call stops it at once, also from inside another call due in
//     the same pass.
//   - Routines resume in the order they were started. A routine started during
//     a pass is not resumed again in that pass. waitFrame resumes in the next
//     frame's step 5; waitSeconds once time() reaches the start of the wait plus
//     its seconds; waitEndOfFrame in this frame's step 6 (the next frame's when
//     awaited during step 6).
//   - Everything runs on game time: at time scale 0 no delay elapses and no
//     seconds wait ends; delay-0 calls and frame waits still run.
//
// Instances are plain ids: an id is never reused and 0 means none, so a call
// to an instance that is gone is dropped rather than reaching a dangling object.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/routine.hpp"

namespace pinrova {

using InstanceId = std::uint64_t;
using RoutineId = std::uint64_t;  // never reused; 0 means none

class Scheduler {
 public:
  // Periods shorter than this would run hundreds of times per frame; see invokeRepeating.
  static constexpr double kMinPeriodSeconds = 0.001;

  // Runs one deferred call; returns false when the instance no longer exists.
  using CallFunction = std::function<bool(InstanceId instance, const std::string& method)>;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Game time that delays and waits count from; the engine sets it before each
  // phase that runs scripts. runDueCalls and resumeRoutines set it too.
  void setNow(double gameSeconds) { now_ = gameSeconds; }
  double now() const { return now_; }

  // --- Deferred named calls -------------------------------------------------

  // Calls `method` once, `delaySeconds` of game time from now (negative means now).
  // A non-finite delay, an empty name or instance 0 is logged and nothing is scheduled.
  void invoke(InstanceId instance, std::string_view method, double delaySeconds);
  // Calls `method` after `firstDelaySeconds`, then every `periodSeconds`. A period
  // under kMinPeriodSeconds (zero, negative and NaN included) is logged and the
  // call runs once, as invoke would: the caller asked for at least one call, and
  // a runaway repeat would stall the frame.
  void invokeRepeating(InstanceId instance, std::string_view method, double firstDelaySeconds,
                       double periodSeconds);
  // Cancels every pending call of `method` on the instance.
  void cancelInvoke(InstanceId instance, std::string_view method);
  void cancelAllInvokes(InstanceId instance);
  // A one-shot call counts as pending until it starts running; a repeating one until cancelled.
  bool isInvoking(InstanceId instance, std::string_view method) const;
  bool isInvoking(InstanceId instance) const;

  // Runs every call due at `gameTimeNow`. Calls scheduled meanwhile wait for the next pass.
  // When `call` returns false the instance is forgotten (its calls and routines go).
  void runDueCalls(double gameTimeNow, const CallFunction& call);

  // --- Stepwise routines ------------------------------------------------------

  // Takes the routine and runs its first step before returning. The id stays
  // valid for isRunning/stopRoutine after the routine ends. Returns 0 for an
  // empty routine or instance 0 (logged).
  RoutineId startRoutine(InstanceId owner, Routine routine);
  // Ends a routine and frees its frame. From inside the routine itself (or a
  // routine it started) it ends at its next wait instead.
  void stopRoutine(RoutineId routine);
  void stopAllRoutines(InstanceId owner);
  bool isRunning(RoutineId routine) const;

  // Resumes the routines whose frame or seconds wait is over.
  void resumeRoutines(double gameTimeNow);
  // Resumes the routines waiting for the end of the frame. Called once a frame:
  // it closes the frame, so frame waits begun until now resume in the next pass.
  void resumeEndOfFrame();

  // Drops the instance's calls and routines; the engine calls it when an object is destroyed.
  void forgetInstance(InstanceId instance);

  // Counts for tests and benchmarks.
  std::size_t pendingCallCount() const { return liveCalls_; }
  std::size_t runningRoutineCount() const;

 private:
  // --- calls: slots in a pool, and a min-heap of (due, order) entries that go
  // stale when their slot is cancelled.
  static constexpr std::uint32_t kPooledCalls = 64;
  static constexpr std::size_t kPooledNameBytes = 48;
  struct Call {
    InstanceId owner = 0;  // 0 while the slot is free
    std::string method;
    double firstDueSeconds = 0.0;
    double periodSeconds = 0.0;  // 0 for a one-shot call
    std::uint64_t repeats = 0;   // periods already run
    std::uint32_t generation = 0;
  };
  struct DueEntry {
    double dueSeconds;
    std::uint64_t order;  // scheduling order, breaks ties
    std::uint32_t slot;
    std::uint32_t generation;
  };

  void schedule(InstanceId instance, std::string_view method, double delaySeconds, double periodSeconds);
  void pushDue(const DueEntry& entry);
  void releaseSlot(std::uint32_t slot);
  void dropStaleEntries();

  std::vector<Call> calls_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<DueEntry> dueHeap_;
  std::vector<DueEntry> arrivals_;  // scheduled during a pass; join the heap after it
  std::size_t liveCalls_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::string runningMethod_;  // the running call's name, safe from slot reuse
  bool runningCalls_ = false;

  // --- routines: records in start order (ids ascending), dead ones removed after each pass.
  struct RoutineRecord {
    RoutineId id = 0;
    InstanceId owner = 0;
    Routine::Handle handle;  // null once ended
    RoutineWait wait = RoutineWait::None;
    double wakeSeconds = 0.0;
    std::uint64_t wakeFrame = 0;
    bool running = false;  // its frame is on the call stack: must not be destroyed now
    bool stopRequested = false;
  };

  void step(std::size_t index);
  void endRoutine(RoutineRecord& record);
  RoutineRecord* findRoutine(RoutineId routine);
  const RoutineRecord* findRoutine(RoutineId routine) const;
  void removeEndedRoutines();

  std::vector<RoutineRecord> routines_;
  RoutineId nextRoutineId_ = 1;
  std::uint64_t frame_ = 0;  // frames closed by resumeEndOfFrame
  int routinePassDepth_ = 0;
  double now_ = 0.0;
};

}  // namespace pinrova
