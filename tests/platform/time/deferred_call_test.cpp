/*
 * Queues delayed and repeating calls by instance id and method name, moves the clock by hand, and
 * checks which calls ran, in what order and in which frame. A pass hands each due call to the
 * fixture's callback, which refuses instances listed in `gone`, records the others in `trace` and
 * then runs `onCall`, where a test can schedule, cancel or throw in mid-pass. Tests that call
 * runCalls directly test one pass at a chosen time; those that call frames also test the order of
 * phases. The hooks must be set before the pass that needs them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/time/frame_loop_fixture.hpp"
#include "platform/time/routine.hpp"

namespace pinrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// GoogleTest builds a new object for each test, so the clock, queue, trace and captured log start
// fresh and instance ids can be reused between tests.
class DeferredCalls : public testing::FrameLoopTest {};

TEST_F(DeferredCalls, RunInDueOrderWithTiesInSchedulingOrder) {
  scheduler.invoke(1, "c", 0.3);
  scheduler.invoke(2, "a", 0.1);
  scheduler.invoke(1, "b", 0.1);
  scheduler.invoke(3, "d", 0.5);
  // Due by 0.35 are the calls at 0.1, 0.1 and 0.3. The tie at 0.1 goes to instance 2 because its
  // call was queued first; the instance id plays no part.
  runCalls(0.35);
  EXPECT_THAT(ran(), ElementsAre("2.a", "1.b", "1.c"));
  EXPECT_TRUE(scheduler.isInvoking(3, "d"));
  runCalls(0.5);
  EXPECT_EQ(ran().back(), "3.d");
}

TEST_F(DeferredCalls, DelayZeroRunsAfterTheStepThatAskedNeverInsideIt) {
  onUpdate = [&] {
    // The update phase comes before the calls phase, so this one still runs in frame 1. The call
    // it leads to is queued during that pass and has to wait for frame 2; otherwise a method that
    // requeues itself with delay 0 would keep the pass from ending.
    if (time.frameCount() == 1) scheduler.invoke(1, "fromUpdate", 0.0);
  };
  onCall = [&](InstanceId, const std::string& method) {
    // Due at once, yet it must wait for the next pass.
    if (method == "fromUpdate") scheduler.invoke(1, "fromCall", 0.0);
  };
  frames(2);
  EXPECT_THAT(trace, ElementsAre("f1 calls 1.fromUpdate", "f2 calls 1.fromCall"));
}

TEST_F(DeferredCalls, CancelStopsEveryPendingCallOfThatNameOnlyOnThatInstance) {
  scheduler.invoke(1, "a", 1.0);
  scheduler.invoke(1, "a", 2.0);
  scheduler.invoke(1, "b", 1.0);
  scheduler.invokeRepeating(1, "r", 0.5, 0.5);
  scheduler.invoke(2, "a", 1.0);

  scheduler.cancelInvoke(1, "a");
  EXPECT_FALSE(scheduler.isInvoking(1, "a"));
  EXPECT_TRUE(scheduler.isInvoking(1, "b"));
  EXPECT_TRUE(scheduler.isInvoking(2, "a"));

  scheduler.cancelAllInvokes(1);
  EXPECT_FALSE(scheduler.isInvoking(1));
  EXPECT_TRUE(scheduler.isInvoking(2));

  // The freed slots are reused; their old heap entries must not fire the new calls early.
  scheduler.invoke(1, "x", 5.0);
  scheduler.invoke(1, "y", 6.0);
  // The cancelled calls were due between 0.5 and 2.0, so a stale entry that woke a reused slot
  // would show up here as an early "1.x" or "1.y".
  runCalls(3.0);
  EXPECT_THAT(ran(), ElementsAre("2.a"));
  runCalls(6.0);
  EXPECT_THAT(ran(), ElementsAre("2.a", "1.x", "1.y"));
  EXPECT_EQ(scheduler.pendingCallCount(), 0u);
}

TEST_F(DeferredCalls, ACallCancelledByAnEarlierCallOfTheSamePassNeverRuns) {
  // As the computer's pot does: four repeating counters, the one that reaches
  // the target cancels them all, including those still due in this pass.
  int pot = 0;
  for (int i = 0; i < 4; ++i) scheduler.invokeRepeating(1, "IncreaseScore", 0.1, 0.1);
  scheduler.invoke(1, "other", 0.1);
  onCall = [&](InstanceId, const std::string& method) {
    if (method != "IncreaseScore") return;
    EXPECT_TRUE(scheduler.isInvoking(1, "IncreaseScore"));  // repeating: still pending while it runs
    pot += 2;
    // 14 is reached on the seventh call: four at 0.1 and three at 0.2. The fourth counter is also
    // due at 0.2 in this same pass and must be dropped.
    if (pot == 14) scheduler.cancelInvoke(1, "IncreaseScore");
  };
  runCalls(1.0);  // owes ten periods to each of the four
  EXPECT_EQ(pot, 14);
  // Cancelling by name leaves "other" alone. The tag is "f0 between" because runCalls was used
  // without a frame.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "f0 between 1.other"), 1);
  EXPECT_FALSE(scheduler.isInvoking(1));
  runCalls(2.0);
  EXPECT_EQ(pot, 14);
}

TEST_F(DeferredCalls, AOneShotCallIsNoLongerPendingWhileItRuns) {
  // Starts as true so that the test also fails if the callback never runs. Unlike a repeating
  // call, a one-shot call has left the queue by the time its method runs.
  bool pendingInside = true;
  scheduler.invoke(1, "once", 0.1);
  onCall = [&](InstanceId, const std::string&) { pendingInside = scheduler.isInvoking(1, "once"); };
  runCalls(0.1);
  EXPECT_FALSE(pendingInside);
}

TEST_F(DeferredCalls, RepeatingCallsCatchUpInOrderSoTheFrameRateDoesNotMatter) {
  scheduler.invokeRepeating(1, "A", 0.03, 0.1);
  scheduler.invoke(1, "B", 0.2);
  runCalls(0.25);
  EXPECT_THAT(ran(), ElementsAre("1.A", "1.A", "1.B", "1.A"));  // 0.03, 0.13, 0.2, 0.23

  // These steps are powers of two, so 128, 16 or 8 frames add up to exactly 2.0 s. At 1/4 s a
  // single frame can owe several ticks, and the total must still be 20.
  for (double step : {1.0 / 64.0, 1.0 / 8.0, 1.0 / 4.0}) {
    SCOPED_TRACE(step);
    testing::FrameLoop loop;
    loop.scheduler.invokeRepeating(1, "tick", 0.05, 0.1);
    loop.frames(static_cast<int>(2.0 / step), step);
    EXPECT_DOUBLE_EQ(loop.time.time(), 2.0);
    EXPECT_EQ(loop.trace.size(), 20u);  // 0.05, 0.15, ... 1.95
  }
}

TEST_F(DeferredCalls, AGoneInstanceLosesItsCallsAndRoutinesAtTheFirstRefusal) {
  auto waitForever = []() -> Routine {
    for (;;) co_await waitFrame();
  };
  scheduler.invoke(2, "a", 0.1);
  scheduler.invokeRepeating(2, "r", 0.1, 0.05);
  scheduler.invoke(1, "kept", 0.2);
  const RoutineId routine = scheduler.startRoutine(2, waitForever());
  // From here on the callback returns false for instance 2, which is how the scheduler learns that
  // it is gone. The refusal of one call must also drop its other call and its waiting routine.
  gone.insert(2);

  runCalls(1.0);
  EXPECT_THAT(ran(), ElementsAre("1.kept"));
  EXPECT_EQ(callbacks, 2);  // asked once about instance 2, then it was forgotten
  EXPECT_FALSE(scheduler.isInvoking(2));
  EXPECT_FALSE(scheduler.isRunning(routine));
}

TEST_F(DeferredCalls, PausedGameTimeHoldsDelaysButDelayZeroStillRuns) {
  scheduler.invoke(1, "delayed", 0.1);
  time.setTimeScale(0.0);
  frames(30);
  EXPECT_TRUE(scheduler.isInvoking(1, "delayed"));

  // A menu transition's pending action is a delay-0 call made while paused.
  scheduler.setNow(time.time());
  scheduler.invoke(1, "resumeGameFunction", 0.0);
  frame();
  EXPECT_THAT(ran(), ElementsAre("1.resumeGameFunction"));

  time.setTimeScale(1.0);
  frames(6);  // 6/64 s of game time: not yet
  EXPECT_TRUE(scheduler.isInvoking(1, "delayed"));
  // Frames 1 to 31 ran at scale 0 and added no game time. This is the seventh frame since then,
  // and 7/64 = 0.109 s is the first frame time past the 0.1 s delay.
  frame();
  EXPECT_EQ(trace.back(), "f38 calls 1.delayed");
}

TEST_F(DeferredCalls, BadRequestsAreLoggedAndNothingBreaks) {
  // A zero or NaN period still leaves a usable delay, so the call runs once at 0.1 and does not
  // repeat. A NaN delay gives no due time, so that call is dropped.
  scheduler.invokeRepeating(1, "zeroPeriod", 0.1, 0.0);
  scheduler.invokeRepeating(1, "nanPeriod", 0.1, std::nan(""));
  scheduler.invoke(1, "nanDelay", std::nan(""));
  scheduler.invoke(0, "noInstance", 0.1);
  scheduler.invoke(1, "", 0.1);
  scheduler.invoke(1, "throws", 0.2);
  scheduler.invoke(1, "afterThrow", 0.3);
  EXPECT_TRUE(logs.contains("'zeroPeriod' on instance 1 has period 0 s"));
  EXPECT_TRUE(logs.contains("'nanDelay' on instance 1 has delay nan s"));
  EXPECT_TRUE(logs.contains("'noInstance' on instance 0"));

  onCall = [&](InstanceId, const std::string& method) {
    // The scheduler has to catch this itself: "afterThrow" is due later in the same pass and must
    // still run.
    if (method == "throws") throw std::runtime_error("boom");
    runCalls(9.0);  // re-entry is refused
  };
  runCalls(10.0);
  EXPECT_THAT(ran(), ElementsAre("1.zeroPeriod", "1.nanPeriod", "1.throws", "1.afterThrow"));
  EXPECT_TRUE(logs.contains("call 'throws' on instance 1 threw: boom"));
  EXPECT_TRUE(logs.contains("runDueCalls called from inside a deferred call"));
  EXPECT_FALSE(scheduler.isInvoking(1));

  // Instance 0 owns nothing, so asking about it or cancelling for it touches no one's calls.
  scheduler.invoke(2, "kept", 1.0);
  scheduler.cancelInvoke(0, "kept");
  scheduler.cancelAllInvokes(0);
  EXPECT_FALSE(scheduler.isInvoking(0));
  EXPECT_EQ(scheduler.pendingCallCount(), 1u);
}

TEST_F(DeferredCalls, ManyMoreCallsThanUsualRunAndCancelAsAFewDo) {
  for (InstanceId instance = 1; instance <= 10; ++instance) {
    for (int i = 0; i < 20; ++i) scheduler.invoke(instance, "call" + std::to_string(i), 0.01 * i);
  }
  scheduler.cancelAllInvokes(3);
  scheduler.cancelInvoke(4, "call7");
  // 10 instances with 20 calls each make 200; cancelling instance 3 removes 20 and "call7" on
  // instance 4 removes one more, leaving 179.
  EXPECT_EQ(scheduler.pendingCallCount(), 179u);
  EXPECT_FALSE(scheduler.isInvoking(3));
  EXPECT_FALSE(scheduler.isInvoking(4, "call7"));
  EXPECT_TRUE(scheduler.isInvoking(4, "call8"));
  runCalls(1.0);
  const Strings runs = ran();
  EXPECT_EQ(runs.size(), 179u);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "4.call7"), 0);
  EXPECT_EQ(scheduler.pendingCallCount(), 0u);
}

}  // namespace
}  // namespace pinrova
