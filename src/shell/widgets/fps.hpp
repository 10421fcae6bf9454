#pragma once
// A frame-rate display for debugging: every `updateInterval` seconds of game time, the mean of
// time scale ÷ frame step over the frames since, with two decimals. It stops while paused.

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Text;

class fps : public Behaviour {
 public:
  float updateInterval = 0.5f;
  float accum = 0.0f;
  float frames = 0.0f;
  float timeleft = 0.0f;
  static inline std::string prefixForDebug;

  void onFirstFrame() override;
  void onUpdate() override;

 private:
  Text* text_ = nullptr;
};

void registerFps();

}  // namespace pinrova
