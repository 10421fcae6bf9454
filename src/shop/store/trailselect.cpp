/*
 * Decides whether a trail card is unlocked and stores new unlocks under one key per trail. A
 * purchase unlocks the card's own trail and switches its buttons at once; an advert grant stores
 * the key of a fixed trail and updates the trail chooser, leaving this card's buttons alone. Both
 * are read back through the same keys at a card's first frame.
 */
#include "shop/store/trailselect.hpp"

#include <array>
#include <string_view>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "shop/store/prefab_manager.hpp"

namespace pinrova {

namespace {

void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

// The trail chooser of the scene, shown or not (the shop's lists are hidden most of the time).
PrefabManager* findChooser(Scene& scene) {
  // The first chooser whose object is not destroyed wins; the cast gives null for other kinds of
  // script, which are passed over.
  for (Behaviour* script : scene.behaviours()) {
    if (auto* chooser = dynamic_cast<PrefabManager*>(script); chooser && !chooser->gameObject().isDestroyed()) return chooser;
  }
  return nullptr;
}

}  // namespace

// The comparison is on text, so "3" matches but "03" does not.
bool trailselect::isOpenFromStart(const std::string& trailNumber) {
  static constexpr std::array<std::string_view, 4> kOpen = {"3", "6", "10", "12"};
  for (std::string_view open : kOpen) {
    if (trailNumber == open) return true;
  }
  return false;
}

void trailselect::onFirstFrame() {
  // Card "5" reads "_Unlocked5", the key that grantTrail(5) writes, so the key's spelling must
  // stay the same in all three places that build it.
  isunlock = services().prefs->getInt("_Unlocked" + trailIndex, 0) == 1 || isOpenFromStart(trailIndex);
  if (!isunlock) return;  // the card keeps the look the scene gave it
  setShown(Activebtn, true);
  setShown(buybtn, false);
  // Only trails on this list are passed to the chooser; a card for trail 3, though open, matches
  // none of them and switches just its own buttons.
  for (int advertTrail : {2, 5, 8, 11, 14}) {
    if (trailIndex == std::to_string(advertTrail)) showOnChooser(advertTrail);
  }
}

void trailselect::Trailunlockbtn(int trailPrice) {
  mainScript* wallet = mainScript::inst;
  if (!wallet) {
    log::error("trailselect {}: no coin wallet in the scene", log::printable(trailIndex));
    return;
  }
  // A balance equal to the price is enough: 500 coins buy a trail priced 500, while with 499 the
  // click changes nothing.
  if (wallet->score < trailPrice) return;
  wallet->addCoins(-trailPrice);
  isunlock = true;
  services().prefs->setInt("_Unlocked" + trailIndex, 1);
  setShown(Activebtn, true);
  setShown(buybtn, false);
}

void trailselect::WatchAdTrail(int no) { mainScript::requestRewardedAd(*this, no); }

void trailselect::AdstrailUnlock() { grantTrail(2); }
void trailselect::AdstrailUnlock2() { grantTrail(5); }
void trailselect::AdstrailUnlock3() { grantTrail(8); }
void trailselect::AdstrailUnlock4() { grantTrail(11); }
void trailselect::AdstrailUnlock5() { grantTrail(14); }

// The key comes from `trailNumber` and not from `trailIndex`: a grant of trail 8 that runs on card
// "2" stores "_Unlocked8".
void trailselect::grantTrail(int trailNumber) {
  isunlock = true;
  services().prefs->setInt("_Unlocked" + std::to_string(trailNumber), 1);
  log::info("----trailIndex--------{}", log::printable(trailIndex));
  showOnChooser(trailNumber);
}

void trailselect::showOnChooser(int trailNumber) {
  // Without a chooser the unlock is not lost: grantTrail() has already stored the key, and the
  // trail's card makes this call again at its first frame.
  if (PrefabManager* chooser = findChooser(scene())) chooser->showTrailUnlocked(trailNumber);
}

void registerTrailSelect() {
  ClassRegistry::instance()
      .add<trailselect>("trailselect")
      .field("isunlock", &trailselect::isunlock)
      .field("trailIndex", &trailselect::trailIndex)
      .field("Activebtn", &trailselect::Activebtn)
      .field("buybtn", &trailselect::buybtn)
      .method("Trailunlockbtn", &trailselect::Trailunlockbtn)
      .method("WatchAdTrail", &trailselect::WatchAdTrail)
      .method("AdstrailUnlock", &trailselect::AdstrailUnlock)
      .method("AdstrailUnlock2", &trailselect::AdstrailUnlock2)
      .method("AdstrailUnlock3", &trailselect::AdstrailUnlock3)
      .method("AdstrailUnlock4", &trailselect::AdstrailUnlock4)
      .method("AdstrailUnlock5", &trailselect::AdstrailUnlock5);
}

}  // namespace pinrova
