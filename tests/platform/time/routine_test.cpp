/*
 * Runs coroutine routines under the scheduler and checks when each wait resumes, how nested
 * routines and exceptions pass control, and when a stopped routine's frame is freed. startRoutine
 * runs a routine up to its first wait before it returns; after that, frame and seconds waits
 * resume in the routines phase and end-of-frame waits in the end phase. The routines report
 * through the shared `trace`, so the expected lists show both order and frame number. Routines
 * take the fixture by reference and may call the scheduler while it is running them, which is the
 * hard case for stopping and forgetting.
 */
#include "platform/time/routine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/time/frame_loop_fixture.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using testing::FrameLoop;
using testing::FrameLoopTest;

class Routines : public FrameLoopTest {};

// Counts destroyed coroutine frames: a local of the routine.
struct FrameGuard {
  // The counter is a local of the test body, while the scheduler belongs to the fixture and
  // outlives it. A guarded routine must therefore be destroyed before the body returns, or the
  // destructor would write to a dead variable.
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

Routine twoSteps(FrameLoop& loop) {
  loop.mark("step 1");
  co_await waitFrame();
  loop.mark("step 2");
}

Routine oneStep(FrameLoop& loop) {
  loop.mark("only step");
  // A body without co_await needs this to be a coroutine at all.
  co_return;
}

TEST_F(Routines, StartingOneRunsItsFirstStepBeforeTheStarterContinues) {
  const RoutineId waiting = scheduler.startRoutine(1, twoSteps(*this));
  mark("after start");
  const RoutineId finished = scheduler.startRoutine(1, oneStep(*this));
  EXPECT_THAT(ran(), ElementsAre("step 1", "after start", "only step"));
  EXPECT_TRUE(scheduler.isRunning(waiting));
  // A routine that finishes in its first step still gets a real id; 0 is returned for an empty
  // routine or for owner 0.
  EXPECT_NE(finished, 0u);
  EXPECT_FALSE(scheduler.isRunning(finished));

  EXPECT_EQ(scheduler.startRoutine(1, Routine{}), 0u);
  EXPECT_EQ(scheduler.startRoutine(0, oneStep(*this)), 0u);
  EXPECT_TRUE(logs.contains("routine for instance 0 has no owner"));
}

Routine startedInsideAPass(FrameLoop& loop) {
  loop.mark("S start");
  co_await waitFrame();
  loop.mark("S after frame");
}

Routine throughEveryWait(FrameLoop& loop) {
  loop.mark("R start");
  co_await waitFrame();
  loop.mark("R after frame");
  // Started from inside the routines pass, S runs its first step at once, nested in R. Its frame
  // wait must not end in the pass already under way, so it resumes in frame 3.
  loop.scheduler.startRoutine(2, startedInsideAPass(loop));
  co_await waitEndOfFrame();
  loop.mark("R end of frame");
  co_await waitEndOfFrame();  // awaited during the end pass: the next frame's end
  loop.mark("R next end of frame");
  co_await waitSeconds(0.05);  // from 3/64 s: due at 0.096875, first reached in frame 7
  loop.mark("R after seconds");
}

TEST_F(Routines, EachWaitResumesInItsOwnPhaseOfALaterFrame) {
  onUpdate = [&] {
    if (time.frameCount() != 1) return;
    scheduler.startRoutine(1, throughEveryWait(*this));
    mark("after start");
    scheduler.invoke(1, "call", 0.0);
  };
  frames(8);
  // R begins its frame wait in the update phase of frame 1, yet the routines phase of that same
  // frame does not resume it. The delay-0 call, by contrast, does run in frame 1.
  EXPECT_THAT(trace, ElementsAre("f1 update R start", "f1 update after start", "f1 calls 1.call",
                                 "f2 routines R after frame", "f2 routines S start", "f2 end R end of frame",
                                 "f3 routines S after frame", "f3 end R next end of frame",
                                 "f7 routines R after seconds"));
}

// Loops forever, so it ends only when it is stopped, its instance is forgotten or the scheduler
// goes away.
Routine pausable(FrameLoop& loop, RoutineWait wait) {
  for (;;) {
    if (wait == RoutineWait::Seconds) {
      co_await waitSeconds(0.1);
      loop.mark("seconds");
    } else {
      co_await waitFrame();
      loop.mark("frame");
    }
  }
}

TEST_F(Routines, PausedGameTimeHoldsSecondsWaitsButNotFrameWaits) {
  scheduler.startRoutine(1, pausable(*this, RoutineWait::Seconds));
  scheduler.startRoutine(2, pausable(*this, RoutineWait::Frame));
  time.setTimeScale(0.0);
  frames(20);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "f20 routines frame"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "f20 routines seconds"), 0);
  EXPECT_EQ(trace.size(), 19u);  // a wait begun before frame 1 ends in frame 2

  time.setTimeScale(1.0);
  trace.clear();
  // Game time stood still for 20 frames, so the 0.1 s wait is counted from here: 6/64 = 0.094 is
  // too early and 7/64 = 0.109 is enough, which makes it frame 27.
  frames(7);  // 7/64 s of game time passes 0.1
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "f27 routines seconds"), 1);
}

Routine inner(FrameLoop& loop, bool fail) {
  loop.mark("inner 1");
  co_await waitFrame();
  loop.mark("inner 2");
  if (fail) throw std::runtime_error("inner failed");
  co_await waitSeconds(0.01);
  loop.mark("inner 3");
}

Routine outer(FrameLoop& loop) {
  loop.mark("outer before");
  co_await inner(loop, false);
  loop.mark("outer after");
  try {
    // An exception thrown inside the awaited routine comes out of this co_await, even though it is
    // thrown a frame later, so an ordinary try block catches it and the outer routine carries on.
    co_await inner(loop, true);
  } catch (const std::exception& e) {
    loop.mark(std::string("caught ") + e.what());
  }
  co_await waitFrame();
  loop.mark("outer end");
}

TEST_F(Routines, AnAwaitedRoutineRunsToCompletionInsideItsCaller) {
  RoutineId id = 0;
  onUpdate = [&] {
    if (time.frameCount() == 1) id = scheduler.startRoutine(1, outer(*this));
  };
  frames(6);
  // Passing control between inner and outer costs no frame: in frame 3 the first inner ends, outer
  // continues and the second inner takes its first step. The 0.01 s wait begun at 2/64 s is due at
  // 0.041 and so is met at 3/64 s.
  EXPECT_THAT(trace,
              ElementsAre("f1 update outer before", "f1 update inner 1", "f2 routines inner 2",
                          "f3 routines inner 3", "f3 routines outer after", "f3 routines inner 1",
                          "f4 routines inner 2", "f4 routines caught inner failed", "f5 routines outer end"));
  EXPECT_FALSE(scheduler.isRunning(id));
}

Routine failsLater(FrameLoop& loop) {
  co_await waitFrame();
  loop.mark("about to throw");
  throw std::runtime_error("lost the ball");
}

Routine failsAtOnce() {
  throw std::logic_error("no first step");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // plain call in the test before startRoutine was entered.
  co_return;
}

TEST_F(Routines, AnExceptionEndsOnlyItsRoutineWithALogLine) {
  const RoutineId failing = scheduler.startRoutine(1, failsLater(*this));
  const RoutineId healthy = scheduler.startRoutine(2, pausable(*this, RoutineWait::Frame));
  const RoutineId atOnce = scheduler.startRoutine(3, failsAtOnce());
  EXPECT_TRUE(logs.contains("of instance 3 ended by an exception: no first step"));
  frames(3);
  // The waits began before frame 1, so they first end in frame 2. The failing routine throws
  // there, and the healthy one still runs in frames 2 and 3.
  EXPECT_THAT(ran(), ElementsAre("about to throw", "frame", "frame"));
  EXPECT_TRUE(logs.contains("of instance 1 ended by an exception: lost the ball"));
  EXPECT_FALSE(scheduler.isRunning(failing));
  EXPECT_FALSE(scheduler.isRunning(atOnce));
  EXPECT_TRUE(scheduler.isRunning(healthy));
}

// Takes a pointer to its id because startRoutine returns the id after the first step has already
// run. The id may be read only after the first wait, when the test has stored it.
Routine stopsItself(FrameLoop& loop, const RoutineId* self, int* destroyed) {
  FrameGuard guard{destroyed};
  co_await waitFrame();
  loop.scheduler.stopRoutine(*self);
  EXPECT_FALSE(loop.scheduler.isRunning(*self));
  loop.mark("runs on to its next wait");
  co_await waitFrame();
  loop.mark("never");
}

Routine stopsItsStarter(FrameLoop& loop, const RoutineId* starter) {
  loop.scheduler.stopRoutine(*starter);
  co_await waitFrame();
  loop.mark("stopper resumed");
}

Routine startsItsOwnStopper(FrameLoop& loop, const RoutineId* self, int* destroyed) {
  FrameGuard guard{destroyed};
  co_await waitFrame();
  // The new routine stops this one while it is still on the call stack beneath startRoutine. Its
  // frame must stay alive until the next wait; freeing it at once would leave the following line
  // running in a destroyed frame.
  loop.scheduler.startRoutine(2, stopsItsStarter(loop, self));
  loop.mark("starter runs on");
  co_await waitFrame();
  loop.mark("never");
}

TEST_F(Routines, ARoutineStoppedFromInsideItselfEndsAtItsNextWait) {
  int destroyed = 0;
  RoutineId self = 0;
  self = scheduler.startRoutine(1, stopsItself(*this, &self, &destroyed));
  RoutineId starter = 0;
  starter = scheduler.startRoutine(1, startsItsOwnStopper(*this, &starter, &destroyed));
  frames(2);
  // Both resume in frame 2, are stopped there and reach their next wait, where their frames are
  // destroyed along with the guards.
  EXPECT_EQ(destroyed, 2);
  frames(2);
  EXPECT_THAT(ran(), ElementsAre("runs on to its next wait", "starter runs on", "stopper resumed"));
  EXPECT_EQ(scheduler.runningRoutineCount(), 0u);
}

Routine waitsLong(int* destroyed) {
  FrameGuard guard{destroyed};
  co_await waitSeconds(10.0);
  ADD_FAILURE() << "resumed after its instance was forgotten";
}

Routine awaitsWaitsLong(int* destroyed) {
  FrameGuard guard{destroyed};
  // While waiting here the routine is two nested frames, each with its own guard. Freeing the
  // outer one has to free the inner one too.
  co_await waitsLong(destroyed);
  ADD_FAILURE() << "resumed after its instance was forgotten";
}

Routine forgetsItsOwnInstance(FrameLoop& loop, int* destroyed) {
  FrameGuard guard{destroyed};
  co_await waitFrame();
  // Forgets the owner of the routine that is running now, so as with a stop from inside, the frame
  // can go only once the next wait is reached.
  loop.scheduler.forgetInstance(3);
  co_await waitFrame();
  ADD_FAILURE() << "resumed after its instance was forgotten";
}

TEST_F(Routines, ForgettingAnInstanceFreesItsRoutinesEvenMidWait) {
  int destroyed = 0;
  const RoutineId nested = scheduler.startRoutine(1, awaitsWaitsLong(&destroyed));
  const RoutineId other = scheduler.startRoutine(2, pausable(*this, RoutineWait::Frame));
  scheduler.startRoutine(3, forgetsItsOwnInstance(*this, &destroyed));
  scheduler.invoke(3, "dropped", 0.5);
  frames(2);

  scheduler.forgetInstance(1);
  // One came from instance 3 during frame 2 and two from this call, which frees suspended frames
  // at once without resuming them.
  EXPECT_EQ(destroyed, 3);  // both frames of the nested pair, and the self-forgetting one
  EXPECT_FALSE(scheduler.isRunning(nested));
  EXPECT_FALSE(scheduler.isInvoking(3));
  EXPECT_TRUE(scheduler.isRunning(other));

  scheduler.stopAllRoutines(2);
  EXPECT_FALSE(scheduler.isRunning(other));
  // Brings game time to 42/64 = 0.656 s, past the 0.5 s at which the dropped call was due. The
  // single "frame" dates from frame 2, before that routine was stopped.
  frames(40);
  EXPECT_THAT(ran(), ElementsAre("frame"));
}

}  // namespace
}  // namespace pinrova
