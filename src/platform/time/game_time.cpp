#include "platform/time/game_time.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.hpp"

namespace pinrova {
namespace {

// Sums of steps like 1/60 land a hair under an exact multiple of the fixed step;
// without this slack that step would slip to the next frame now and then.
constexpr double kStepToleranceSeconds = 1e-9;

}  // namespace

int GameTime::beginFrame(double realStepSeconds) {
  assert(!inFixedStep_ && "beginFrame inside a fixed step");
  if (!std::isfinite(realStepSeconds) || realStepSeconds < 0.0) {
    log::error("time: frame step {} is negative or not finite; counted as 0", realStepSeconds);
    realStepSeconds = 0.0;
  }
  ++frameCount_;
  realSeconds_ += realStepSeconds;
  realStepSeconds_ = std::min(realStepSeconds, kMaxRealStepSeconds);
  gameStepSeconds_ = realStepSeconds_ * timeScale_;
  gameSeconds_ += gameStepSeconds_;

  accumulatorSeconds_ += gameStepSeconds_;
  int steps = 0;
  while (accumulatorSeconds_ >= kFixedStepSeconds - kStepToleranceSeconds) {
    accumulatorSeconds_ -= kFixedStepSeconds;
    ++steps;
  }
  return steps;
}

void GameTime::beginFixedStep() {
  assert(!inFixedStep_ && "fixed steps do not nest");
  ++fixedStepCount_;
  // A product, not a running sum, so physics time never drifts.
  fixedSeconds_ = static_cast<double>(fixedStepCount_) * kFixedStepSeconds;
  inFixedStep_ = true;
}

void GameTime::endFixedStep() { inFixedStep_ = false; }

void GameTime::setTimeScale(double scale) {
  if (!(scale >= 0.0)) {
    log::error("time: time scale {} is negative or not a number; keeping {}", scale, timeScale_);
    return;
  }
  if (scale > kMaxTimeScale) {
    log::error("time: time scale {} is above {}; clamped", scale, kMaxTimeScale);
    scale = kMaxTimeScale;
  }
  timeScale_ = scale;
}

}  // namespace pinrova
