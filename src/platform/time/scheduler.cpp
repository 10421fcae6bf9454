#include "platform/time/scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// Heap order: the earliest due first, ties by scheduling order.
struct DueLater {
  template <class Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    if (a.dueSeconds != b.dueSeconds) return a.dueSeconds > b.dueSeconds;
    return a.order > b.order;
  }
};

std::string describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

Scheduler::Scheduler() {
  // A warm pool, so the first time more calls are pending than ever before allocates nothing.
  calls_.resize(kPooledCalls);
  freeSlots_.reserve(kPooledCalls);
  for (std::uint32_t slot = kPooledCalls; slot-- > 0;) {
    calls_[slot].method.reserve(kPooledNameBytes);
    freeSlots_.push_back(slot);
  }
  dueHeap_.reserve(2 * kPooledCalls);  // cancelled entries stay until they surface
  arrivals_.reserve(kPooledCalls);
}

Scheduler::~Scheduler() {
  // Index loop: a frame's destructors may still reach the scheduler.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].handle) std::exchange(routines_[i].handle, {}).destroy();
  }
}

// [SECTION] Deferred named calls

void Scheduler::invoke(InstanceId instance, std::string_view method, double delaySeconds) {
  schedule(instance, method, delaySeconds, 0.0);
}

void Scheduler::invokeRepeating(InstanceId instance, std::string_view method, double firstDelaySeconds,
                                double periodSeconds) {
  if (!std::isfinite(periodSeconds) || periodSeconds < kMinPeriodSeconds) {
    log::error("scheduler: repeating call '{}' on instance {} has period {} s (minimum {}); it runs once",
               method, instance, periodSeconds, kMinPeriodSeconds);
    periodSeconds = 0.0;
  }
  schedule(instance, method, firstDelaySeconds, periodSeconds);
}

void Scheduler::schedule(InstanceId instance, std::string_view method, double delaySeconds,
                         double periodSeconds) {
  if (instance == 0 || method.empty()) {
    log::error("scheduler: call '{}' on instance {} has no instance or no name; not scheduled", method,
               instance);
    return;
  }
  if (!std::isfinite(delaySeconds)) {
    log::error("scheduler: call '{}' on instance {} has delay {} s; not scheduled", method, instance,
               delaySeconds);
    return;
  }
  std::uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.emplace_back();
    freeSlots_.reserve(calls_.capacity());  // a call that is done never allocates to free its slot
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Call& call = calls_[slot];
  call.owner = instance;
  call.method.assign(method);  // reuses the slot's buffer: no allocation once warm
  call.firstDueSeconds = now_ + std::max(delaySeconds, 0.0);
  call.periodSeconds = periodSeconds;
  call.repeats = 0;
  ++liveCalls_;

  const DueEntry entry{call.firstDueSeconds, nextOrder_++, slot, call.generation};
  if (runningCalls_) {
    arrivals_.push_back(entry);
  } else {
    pushDue(entry);
  }
}

void Scheduler::pushDue(const DueEntry& entry) {
  dueHeap_.push_back(entry);
  std::push_heap(dueHeap_.begin(), dueHeap_.end(), DueLater{});
}

// Frees a slot; its heap entry goes stale because the generation moves on.
void Scheduler::releaseSlot(std::uint32_t slot) {
  calls_[slot].owner = 0;
  ++calls_[slot].generation;
  freeSlots_.push_back(slot);
  --liveCalls_;
}

// The pool is small (a few dozen calls are ever pending), so an instance's calls are found by
// looking at every slot rather than kept in a list per instance, which would allocate for each
// instance's first call.
void Scheduler::cancelInvoke(InstanceId instance, std::string_view method) {
  if (instance == 0) return;  // a free slot's owner
  for (std::uint32_t slot = 0; slot < calls_.size(); ++slot) {
    if (calls_[slot].owner == instance && calls_[slot].method == method) releaseSlot(slot);
  }
}

void Scheduler::cancelAllInvokes(InstanceId instance) {
  if (instance == 0) return;
  for (std::uint32_t slot = 0; slot < calls_.size(); ++slot) {
    if (calls_[slot].owner == instance) releaseSlot(slot);
  }
}

bool Scheduler::isInvoking(InstanceId instance, std::string_view method) const {
  if (instance == 0) return false;
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& call) { return call.owner == instance && call.method == method; });
}

bool Scheduler::isInvoking(InstanceId instance) const {
  if (instance == 0) return false;
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) { return call.owner == instance; });
}

// Cancelled calls leave their entries in the heap until they surface; a game that
// keeps cancelling long delays would grow it without bound, so sweep now and then.
void Scheduler::dropStaleEntries() {
  if (dueHeap_.size() < 64 || dueHeap_.size() < 2 * liveCalls_) return;
  std::erase_if(dueHeap_,
                [&](const DueEntry& entry) { return calls_[entry.slot].generation != entry.generation; });
  std::make_heap(dueHeap_.begin(), dueHeap_.end(), DueLater{});
}

void Scheduler::runDueCalls(double gameTimeNow, const CallFunction& call) {
  if (runningCalls_) {
    log::error("scheduler: runDueCalls called from inside a deferred call; ignored");
    return;
  }
  now_ = gameTimeNow;
  dropStaleEntries();
  runningCalls_ = true;
  while (!dueHeap_.empty() && dueHeap_.front().dueSeconds <= gameTimeNow) {
    std::pop_heap(dueHeap_.begin(), dueHeap_.end(), DueLater{});
    DueEntry entry = dueHeap_.back();
    dueHeap_.pop_back();
    if (calls_[entry.slot].generation != entry.generation) continue;  // cancelled

    const InstanceId owner = calls_[entry.slot].owner;
    const bool repeating = calls_[entry.slot].periodSeconds > 0.0;
    runningMethod_.assign(calls_[entry.slot].method);
    if (!repeating) releaseSlot(entry.slot);

    bool alive = true;
    try {
      alive = call(owner, runningMethod_);
    } catch (const std::exception& e) {
      log::error("scheduler: call '{}' on instance {} threw: {}", runningMethod_, owner, e.what());
    } catch (...) {
      log::error("scheduler: call '{}' on instance {} threw an unknown exception", runningMethod_, owner);
    }
    if (!alive) {
      forgetInstance(owner);
      continue;
    }
    // Re-arm unless the call cancelled itself. The next due time is a product of
    // the period, not a running sum, so a long repeat does not drift.
    Call& again = calls_[entry.slot];
    if (repeating && again.generation == entry.generation) {
      ++again.repeats;
      entry.dueSeconds = again.firstDueSeconds + static_cast<double>(again.repeats) * again.periodSeconds;
      pushDue(entry);
    }
  }
  runningCalls_ = false;
  for (const DueEntry& entry : arrivals_) pushDue(entry);
  arrivals_.clear();
}

// [SECTION] Stepwise routines

RoutineId Scheduler::startRoutine(InstanceId owner, Routine routine) {
  if (owner == 0 || !routine.handle_) {
    log::error("scheduler: routine for instance {} has no owner or no body; not started", owner);
    return 0;
  }
  const RoutineId id = nextRoutineId_++;
  RoutineRecord record;
  record.id = id;
  record.owner = owner;
  record.handle = routine.release();
  routines_.push_back(record);
  step(routines_.size() - 1);
  return id;
}

// Runs one step of a routine: from where it waits up to its next wait or its end.
void Scheduler::step(std::size_t index) {
  Routine::Handle handle = routines_[index].handle;
  Routine::Stack& stack = handle.promise().ownStack;
  stack.wait = RoutineWait::None;
  routines_[index].running = true;
  ++routinePassDepth_;
  stack.innermost.resume();
  --routinePassDepth_;

  // The step may have started routines, so the vector may have moved.
  RoutineRecord& record = routines_[index];
  record.running = false;
  if (handle.done()) {
    if (handle.promise().exception) {
      log::error("scheduler: routine {} of instance {} ended by an exception: {}", record.id, record.owner,
                 describe(handle.promise().exception));
    }
    endRoutine(record);
    return;
  }
  if (record.stopRequested) {
    endRoutine(record);
    return;
  }
  record.wait = stack.wait;
  if (stack.wait == RoutineWait::Seconds) {
    double seconds = stack.waitSeconds;
    if (std::isnan(seconds)) {
      log::error("scheduler: routine {} of instance {} waits NaN seconds; waits 0", record.id, record.owner);
      seconds = 0.0;
    }
    record.wakeSeconds = now_ + std::max(seconds, 0.0);
  } else if (stack.wait == RoutineWait::Frame) {
    record.wakeFrame = frame_ + 1;
  }
}

void Scheduler::endRoutine(RoutineRecord& record) {
  if (!record.handle) return;
  if (record.running) {
    record.stopRequested = true;  // its frame is executing; step() ends it at its next wait
    return;
  }
  std::exchange(record.handle, {}).destroy();
}

Scheduler::RoutineRecord* Scheduler::findRoutine(RoutineId routine) {
  return const_cast<RoutineRecord*>(std::as_const(*this).findRoutine(routine));
}

const Scheduler::RoutineRecord* Scheduler::findRoutine(RoutineId routine) const {
  auto at = std::lower_bound(routines_.begin(), routines_.end(), routine,
                             [](const RoutineRecord& record, RoutineId id) { return record.id < id; });
  if (at == routines_.end() || at->id != routine) return nullptr;
  return &*at;
}

void Scheduler::stopRoutine(RoutineId routine) {
  if (RoutineRecord* record = findRoutine(routine)) endRoutine(*record);
}

void Scheduler::stopAllRoutines(InstanceId owner) {
  // Index loop: destroying a frame runs its destructors, which may start routines.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].owner == owner) endRoutine(routines_[i]);
  }
}

bool Scheduler::isRunning(RoutineId routine) const {
  const RoutineRecord* record = findRoutine(routine);
  return record && record->handle && !record->stopRequested;
}

std::size_t Scheduler::runningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(),
                    [](const RoutineRecord& r) { return r.handle && !r.stopRequested; }));
}

void Scheduler::resumeRoutines(double gameTimeNow) {
  if (routinePassDepth_ > 0) {
    log::error("scheduler: resumeRoutines called from inside a routine; ignored");
    return;
  }
  now_ = gameTimeNow;
  // Routines started during the pass sit past `count` and wait for the next one.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineRecord& record = routines_[i];
    if (!record.handle || record.stopRequested) continue;
    const bool due = (record.wait == RoutineWait::Seconds && record.wakeSeconds <= gameTimeNow) ||
                     (record.wait == RoutineWait::Frame && record.wakeFrame <= frame_);
    if (due) step(i);
  }
  removeEndedRoutines();
}

void Scheduler::resumeEndOfFrame() {
  if (routinePassDepth_ > 0) {
    log::error("scheduler: resumeEndOfFrame called from inside a routine; ignored");
    return;
  }
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const RoutineRecord& record = routines_[i];
    if (record.handle && !record.stopRequested && record.wait == RoutineWait::EndOfFrame) step(i);
  }
  ++frame_;
}

void Scheduler::removeEndedRoutines() {
  std::erase_if(routines_, [](const RoutineRecord& record) { return !record.handle; });
}

// [SECTION] Instances

void Scheduler::forgetInstance(InstanceId instance) {
  cancelAllInvokes(instance);
  stopAllRoutines(instance);
}

}  // namespace pinrova
