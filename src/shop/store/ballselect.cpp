/*
 * Keeps one card's unlocked state in the preferences and its buttons in step with it. Buying
 * checks and charges the shared wallet on the spot, while an advert takes two steps: the request
 * notes this card's id in a static shared by the cards, and the later grant reads it.
 */
#include "shop/store/ballselect.hpp"

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

namespace {
void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
}  // namespace

void ballselect::onFirstFrame() {
  isunlock = services().prefs->getInt("isUnlocked_" + no, 0) == 1;
  // A locked card keeps the look the scene gave it.
  if (isunlock) showUnlocked();
}

void ballselect::onDestroyed() {
  // Withdraws only this card's own request; one made since by another card stays.
  if (askedForAdvert_ == instanceId()) askedForAdvert_ = 0;
}

void ballselect::BAllunlockbtn(int ballprice) {
  mainScript* wallet = mainScript::inst;
  if (!wallet) {
    log::error("ballselect {}: no coin wallet in the scene", log::printable(no));
    return;
  }
  log::info("ballprice :::: {} score  :::: ", ballprice);
  // A score equal to the price is enough and leaves 0; a smaller one changes nothing.
  if (wallet->score < ballprice) return;
  wallet->addCoins(-ballprice);
  log::info("ballprice :::: {} score  :::: ", ballprice);
  isunlock = true;
  services().prefs->setInt("isUnlocked_" + no, 1);
  showUnlocked();
}

void ballselect::WatchAd() {
  askedForAdvert_ = instanceId();
  mainScript::requestRewardedAd(*this, 1);
}

void ballselect::AdsBallUnlock() {
  // The receiver is the fallback, used when no request is noted or the asking card is gone. The
  // noted id is cleared either way, so a later grant is not sent to the same card by mistake.
  ballselect* entry = this;
  if (askedForAdvert_ != 0) {
    auto* asked = dynamic_cast<ballselect*>(scene().findComponent(askedForAdvert_));
    if (asked && !asked->gameObject().isDestroyed()) entry = asked;
    askedForAdvert_ = 0;
  }
  log::info("{} ballno", log::printable(entry->no));
  entry->services().prefs->setInt("isUnlocked_" + entry->no, 1);
  entry->isunlock = true;
  log::info("ads unlock btn");
  entry->showUnlocked();
}

void ballselect::showUnlocked() {
  setShown(Activebtn, true);
  setShown(buybtn, false);
}

void registerBallSelect() {
  ClassRegistry::instance()
      .add<ballselect>("ballselect")
      .field("isunlock", &ballselect::isunlock)
      .field("no", &ballselect::no)
      .field("Activebtn", &ballselect::Activebtn)
      .field("buybtn", &ballselect::buybtn)
      .method("BAllunlockbtn", &ballselect::BAllunlockbtn)
      .method("WatchAd", &ballselect::WatchAd)
      .method("AdsBallUnlock", &ballselect::AdsBallUnlock);
}

}  // namespace pinrova
