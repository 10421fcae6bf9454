#pragma once
// One trail card of the shop: the trail is unlocked with coins or a rewarded advert and stays
// unlocked ("_Unlocked" + `trailIndex` = 1). Trails 3, 6, 10 and 12 are open from the start.
//
// The advert grants (rewards 2, 5, 8, 11, 14) each unlock one fixed trail whichever card they run
// on, and switch that trail's buttons on the trail chooser at once; the cards themselves follow at
// the next start of the game scene.

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;

class trailselect : public Behaviour {
 public:
  bool isunlock = false;
  std::string trailIndex;           // the trail's number as text ("2", "5", ...)
  GameObject* Activebtn = nullptr;  // the select button, shown once unlocked
  GameObject* buybtn = nullptr;     // the price and advert buttons, hidden once unlocked

  void onFirstFrame() override;

  void Trailunlockbtn(int trailPrice);
  void WatchAdTrail(int no);
  void AdstrailUnlock();   // trail 2
  void AdstrailUnlock2();  // trail 5
  void AdstrailUnlock3();  // trail 8
  void AdstrailUnlock4();  // trail 11
  void AdstrailUnlock5();  // trail 14

  static bool isOpenFromStart(const std::string& trailNumber);

 private:
  void grantTrail(int trailNumber);
  // Switches trail `trailNumber`'s buttons on the trail chooser found in the scene, if any.
  void showOnChooser(int trailNumber);
};

void registerTrailSelect();

}  // namespace pinrova
