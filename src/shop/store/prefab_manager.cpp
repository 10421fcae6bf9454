/*
 * Lets the player choose one trail, keeps a single live copy of it under parentObject and
 * remembers the choice in the preferences. Creation reads the stored index and goes through the
 * same SelectTrail as a button press, which replaces the trail, saves the index and redraws the
 * buttons. The live trail is held by id, so each use looks it up afresh and copes with one already
 * destroyed.
 */
#include "shop/store/prefab_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace pinrova {

namespace {
void setShown(GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
}  // namespace

void PrefabManager::onCreated() {
  selectedTextureIndex = services().prefs->getInt("LastSelectedTextureIndex", 0);
  SelectTrail(selectedTextureIndex);
  // SelectTrail returns before marking when the stored index is out of range, so the buttons are
  // marked here as well.
  markButtons();
  setShown(at3, true);  // trail 3 is open from the start
  setShown(dt3, false);
}

void PrefabManager::onDestroyed() {
  // The trail is ours: it goes with the chooser.
  if (GameObject* trail = lastTrailInstance()) scene().destroy(*trail);
}

void PrefabManager::SelectTrail(int index) {
  // Checked before the old trail is destroyed: a bad index leaves the current trail, the saved
  // choice and the buttons as they were.
  if (index < 0 || index >= static_cast<int>(trailTemplates.size())) {
    log::error("Prefab index out of range!");
    return;
  }
  if (GameObject* old = lastTrailInstance()) scene().destroy(*old);
  GameObject* parent = parentObject ? &parentObject->gameObject() : nullptr;
  GameObject* trail = scene().instantiate(trailTemplates[static_cast<std::size_t>(index)], parent);
  // Id 0 stands for no trail, which is also the result when nothing could be instantiated;
  // lastTrailInstance then returns null.
  lastTrailId_ = trail ? trail->instanceId() : 0;
  selectedTextureIndex = index;
  services().prefs->setInt("LastSelectedTextureIndex", index);
  markButtons();
}

// Swaps the buttons of one trail card and nothing else: no preference is written and no trail
// selected. Numbers without a case are ignored.
void PrefabManager::showTrailUnlocked(int trailNumber) {
  GameObject* select = nullptr;
  GameObject* locked = nullptr;
  switch (trailNumber) {
    case 2: select = a2, locked = d2; break;
    case 5: select = a5, locked = d5; break;
    case 8: select = a8, locked = d8; break;
    case 11: select = a11, locked = d11; break;
    case 14: select = a14, locked = d14; break;
    default: return;
  }
  setShown(select, true);
  setShown(locked, false);
}

void PrefabManager::markButtons() {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    GameObject* button = buttons[i];
    Image* image = button ? button->getComponent<Image>() : nullptr;
    if (!image) continue;
    // Button i belongs to trailTemplates[i], so the two lists must keep the same order. A null
    // button or one without an image is skipped but still takes up its index.
    const bool chosen = static_cast<int>(i) == selectedTextureIndex;
    image->sprite = chosen ? selected : defaultSprite;
    // The label is expected on the button's first child; without one, only the sprite changes.
    Transform* labelAt = button->transform().child(0);
    Text* label = labelAt ? labelAt->gameObject().getComponent<Text>() : nullptr;
    if (!label) continue;
    if (chosen) log::info("{}", labelAt->gameObject().path());
    label->setText(chosen ? "Selected" : "Select");
  }
}

GameObject* PrefabManager::lastTrailInstance() const {
  GameObject* live = lastTrailId_ != 0 ? scene().findObject(lastTrailId_) : nullptr;
  // An object marked destroyed may still be found by its id, so it is filtered out here and not
  // destroyed twice.
  return live && !live->isDestroyed() ? live : nullptr;
}

void registerPrefabManager() {
  ClassRegistry::instance()
      .add<PrefabManager>("PrefabManager")
      .field("trailTemplates", &PrefabManager::trailTemplates)
      .field("parentObject", &PrefabManager::parentObject)
      .property<GameObject*>("lastTrailInstance", [](const PrefabManager& p) { return p.lastTrailInstance(); }, {})
      .field("selectedTextureIndex", &PrefabManager::selectedTextureIndex)
      .field("a2", &PrefabManager::a2)
      .field("d2", &PrefabManager::d2)
      .field("a5", &PrefabManager::a5)
      .field("d5", &PrefabManager::d5)
      .field("a8", &PrefabManager::a8)
      .field("d8", &PrefabManager::d8)
      .field("a11", &PrefabManager::a11)
      .field("d11", &PrefabManager::d11)
      .field("a14", &PrefabManager::a14)
      .field("d14", &PrefabManager::d14)
      .field("at3", &PrefabManager::at3)
      .field("dt3", &PrefabManager::dt3)
      .field("selected", &PrefabManager::selected)
      .field("defaultSprite", &PrefabManager::defaultSprite)
      .field("buttons", &PrefabManager::buttons)
      .method("SelectTrail", &PrefabManager::SelectTrail);
}

}  // namespace pinrova
