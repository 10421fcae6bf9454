#pragma once
// Radio behaviour for the toggles that name this group: turning one on turns the others off.
// Without `allowSwitchOff` the last toggle on cannot be turned off by itself.
// The group acts whether or not its objects are active, so code may set hidden toggles.

#include <vector>

#include "platform/scene/component.hpp"

namespace pinrova {

class Toggle;

class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;

  bool allowSwitchOff = false;

  bool anyTogglesOn() const;
  // Turns every toggle off (even without `allowSwitchOff`), running their change events.
  void setAllTogglesOff();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void add(Toggle& toggle);
  void remove(Toggle& toggle);
  bool anyOtherOn(const Toggle& toggle) const;
  void switchOthersOff(const Toggle& on, bool notify);

  std::vector<Toggle*> toggles_;
};

}  // namespace pinrova
