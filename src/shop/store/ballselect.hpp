#pragma once
// One ball card of the shop: the ball is unlocked with coins or a rewarded advert, and stays
// unlocked ("isUnlocked_" + `no` = 1). Unlocked, the card shows its select button; locked, its
// price and advert buttons.
//
// A rewarded advert carries no identity: the ad manager grants reward 1 to whichever ball card it
// finds. The card that asked is remembered when its advert button is pressed, and the grant goes
// to that card whatever card receives it.

#include <string>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;

class ballselect : public Behaviour {
 public:
  bool isunlock = false;
  std::string no;                 // the ball's number in its unlock key
  GameObject* Activebtn = nullptr;  // the select button, shown once unlocked
  GameObject* buybtn = nullptr;     // the price and advert buttons, hidden once unlocked

  void onFirstFrame() override;
  void onDestroyed() override;

  void BAllunlockbtn(int ballprice);
  void WatchAd();
  void AdsBallUnlock();

 private:
  void showUnlocked();
  static inline InstanceId askedForAdvert_ = 0;  // the card whose advert button was pressed last
};

void registerBallSelect();

}  // namespace pinrova
