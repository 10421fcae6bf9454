/*
 * Averages a per-frame rate over an interval, shows it and starts over with cleared sums.
 */
#include "shell/widgets/fps.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

void fps::onFirstFrame() {
  timeleft = updateInterval;
  text_ = gameObject().getComponent<Text>();
  if (!text_) log::error("fps on '{}': no Text to show the rate on", gameObject().path());
}

void fps::onUpdate() {
  const GameTime& time = *services().time;
  const auto step = static_cast<float>(time.deltaTime());
  // Also keeps the division below from dividing by zero.
  if (!(step > 0.0f)) return;  // no game time passed: nothing to count
  timeleft -= step;
  // Dividing the time scale by the scaled step cancels the scale: at half speed with a step of
  // 1/120 s, 0.5 × 120 gives the true 60 frames per second.
  accum += static_cast<float>(time.timeScale()) / step;
  frames += 1.0f;
  if (timeleft <= 0.0f) {
    if (text_) text_->setText(fmt::format("{}  {:.2f}", prefixForDebug, accum / frames));
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0.0f;
  }
}

void registerFps() {
  ClassRegistry::instance()
      .add<fps>("fps")
      .field("updateInterval", &fps::updateInterval)
      .field("accum", &fps::accum)
      .field("frames", &fps::frames)
      .field("timeleft", &fps::timeleft)
      .staticField("prefixForDebug", &fps::prefixForDebug);
}

}  // namespace pinrova
