#pragma once
// The first-run notice scene's continue button: remembers that the notice was seen, so later runs
// boot straight into the game, and goes on to the game scene.

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Detailmanage : public Behaviour {
 public:
  void Nextbtn();
};

// Asks the ad manager to load its banner. The ad manager is another subsystem's script that
// outlives scene changes, so it is reached by name; without one this is a log line.
void requestBannerAd(const Scene& activeScene, const Scene& persistentScene);

void registerDetailmanage();

}  // namespace pinrova
