#pragma once
// Drives a GameTime and a Scheduler through frames in the engine's order and
// records what ran, tagged with the frame and phase it ran in.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/time/game_time.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova::testing {

class FrameLoop {
 public:
  FrameLoop() { log::setEchoToStderr(false); }
  ~FrameLoop() { log::setEchoToStderr(true); }
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // One frame: per-frame updates, due calls, routines, end-of-frame waits.
  void frame(double realStepSeconds = kStep) {
    time.beginFrame(realStepSeconds);
    scheduler.setNow(time.time());
    phase = "update";
    if (onUpdate) onUpdate();
    phase = "calls";
    runCalls(time.time());
    phase = "routines";
    scheduler.resumeRoutines(time.time());
    phase = "end";
    scheduler.resumeEndOfFrame();
    phase = "between";
  }

  // The due-call pass alone, for tests that need no frames.
  void runCalls(double gameSeconds) {
    scheduler.runDueCalls(gameSeconds, [this](InstanceId instance, const std::string& method) {
      ++callbacks;
      if (gone.count(instance)) return false;
      mark(fmt::format("{}.{}", instance, method));
      if (onCall) onCall(instance, method);
      return true;
    });
  }

  void frames(int count, double realStepSeconds = kStep) {
    for (int i = 0; i < count; ++i) frame(realStepSeconds);
  }

  // Records "f<frame> <phase> <what>".
  void mark(const std::string& what) {
    trace.push_back(fmt::format("f{} {} {}", time.frameCount(), phase, what));
  }

  // The trace without its frame and phase tags.
  std::vector<std::string> ran() const {
    std::vector<std::string> out;
    for (const std::string& line : trace) out.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
    return out;
  }

  // A power of two, so sums of steps are exact and due times compare cleanly.
  static constexpr double kStep = 1.0 / 64.0;

  GameTime time;
  Scheduler scheduler;
  std::vector<std::string> trace;
  std::string phase = "between";
  int callbacks = 0;
  std::set<InstanceId> gone;  // instances the engine reports as destroyed
  std::function<void()> onUpdate;
  std::function<void(InstanceId, const std::string&)> onCall;
  log::Capture logs;
};

class FrameLoopTest : public ::testing::Test, public FrameLoop {};

}  // namespace pinrova::testing
