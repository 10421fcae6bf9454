#pragma once
// The trail chooser of the shop's trail list: the chosen trail is an object built from one of the
// trail templates and attached under `parentObject` (the ball), one at a time. The choice is
// stored ("LastSelectedTextureIndex") and attached again when the scene starts.
//
// It also holds the select and locked buttons of the trails that rewarded adverts unlock
// (2, 5, 8, 11, 14) and of trail 3, which is open from the start.

#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace pinrova {

class GameObject;
class Transform;

class PrefabManager : public Behaviour {
 public:
  std::vector<std::string> trailTemplates;  // object template names, index 0 upward
  Transform* parentObject = nullptr;
  int selectedTextureIndex = 0;
  GameObject *a2 = nullptr, *d2 = nullptr, *a5 = nullptr, *d5 = nullptr, *a8 = nullptr, *d8 = nullptr;
  GameObject *a11 = nullptr, *d11 = nullptr, *a14 = nullptr, *d14 = nullptr, *at3 = nullptr, *dt3 = nullptr;
  std::string selected, defaultSprite;  // sprites of the chosen trail's button and of the others
  std::vector<GameObject*> buttons;     // button i chooses template i

  void onCreated() override;
  void onDestroyed() override;

  void SelectTrail(int index);
  // The trail attached now, or null (also once something else destroyed it).
  GameObject* lastTrailInstance() const;
  // Trail `trailNumber` (2, 5, 8, 11 or 14) shows its select button and hides its locked one.
  void showTrailUnlocked(int trailNumber);

 private:
  void markButtons();
  InstanceId lastTrailId_ = 0;  // a handle: the trail may be destroyed with its parent
};

void registerPrefabManager();

}  // namespace pinrova
