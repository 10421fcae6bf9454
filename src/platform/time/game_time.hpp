#pragma once
// The clocks scripts read, and the fixed-step accumulator that decides how many
// physics steps each frame runs ("Fix Your Timestep": render frames of any
// length, physics in fixed slices of game time, the remainder carried over).
//
// All values are seconds in double precision. Game time is real time scaled by
// the time scale, so a time scale of 0 (pause) stops game time, physics, deferred
// calls and routine waits while real time keeps running for the menus.

#include <cstdint>

namespace pinrova {

class GameTime {
 public:
  // One physics step, in game time. The game's per-step amounts assume this rate.
  static constexpr double kFixedStepSeconds = 0.02;
  // Longest real step one frame may simulate. A stall (loading, a debugger, a
  // dragged window) would otherwise ask for dozens of physics steps at once, each
  // making the next frame slower still; past this the game just runs slow.
  static constexpr double kMaxRealStepSeconds = 0.25;
  // Highest time scale accepted; also bounds the physics steps of one frame.
  static constexpr double kMaxTimeScale = 100.0;

  // Starts a frame that covers `realStepSeconds` of wall-clock time: clamps it,
  // advances real and game time, and returns how many fixed steps to run before
  // this frame's updates. A negative or non-finite step is logged and counted as 0.
  int beginFrame(double realStepSeconds);

  // Bracket each fixed step the engine runs. Inside, time() is the game time
  // that step brings physics up to and deltaTime() is the fixed step.
  void beginFixedStep();
  void endFixedStep();
  bool inFixedStep() const { return inFixedStep_; }

  // The engine calls this when a scene becomes active.
  void markSceneLoaded() { sceneLoadedAtSeconds_ = gameSeconds_; }

  // Scaled game time since start-up.
  double time() const { return inFixedStep_ ? fixedSeconds_ : gameSeconds_; }
  // This frame's scaled step; the fixed step while inside one.
  double deltaTime() const { return inFixedStep_ ? kFixedStepSeconds : gameStepSeconds_; }
  // The real step this frame simulates, after the clamp, before scaling.
  double unscaledDeltaTime() const { return realStepSeconds_; }
  double fixedDeltaTime() const { return kFixedStepSeconds; }
  // Wall-clock time since start-up; never clamped or scaled.
  double realTimeSinceStartup() const { return realSeconds_; }
  // Game time since the last markSceneLoaded().
  double timeSinceSceneLoad() const { return time() - sceneLoadedAtSeconds_; }
  // Number of frames begun so far (1 during the first frame).
  std::int64_t frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  // 0 stops game time. Negative or NaN is logged and ignored; above kMaxTimeScale is clamped.
  void setTimeScale(double scale);

  // Frames per second the host loop should aim for; 0 or less means as fast as it can.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

 private:
  double realSeconds_ = 0.0;
  double gameSeconds_ = 0.0;
  double fixedSeconds_ = 0.0;
  double realStepSeconds_ = 0.0;
  double gameStepSeconds_ = 0.0;
  double accumulatorSeconds_ = 0.0;  // game time not yet covered by fixed steps
  double sceneLoadedAtSeconds_ = 0.0;
  double timeScale_ = 1.0;
  std::int64_t frameCount_ = 0;
  std::int64_t fixedStepCount_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
};

}  // namespace pinrova
