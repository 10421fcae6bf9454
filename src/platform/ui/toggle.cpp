/*
 * Keeps toggles and their group consistent while values change. The two hold plain pointers to
 * each other, so whichever is destroyed first removes itself from the other. A toggle's change
 * passes through set, which asks the group for permission, updates the check mark, switches the
 * others off and then runs its own event.
 */
#include "platform/ui/toggle.hpp"

#include <algorithm>

#include "platform/ui/toggle_group.hpp"

namespace pinrova {

// [SECTION] Toggle

Toggle::~Toggle() {
  if (group_) group_->remove(*this);
}

void Toggle::set(bool on, bool notify) {
  // Refused before anything changes, so a tap on the only toggle on runs no event and leaves the
  // check mark alone.
  if (!on && isOn_ && group_ && !group_->allowSwitchOff && !group_->anyOtherOn(*this)) return;
  if (on == isOn_) return;
  isOn_ = on;
  showGraphic();
  // This toggle is already on here, so handlers of the others see the new choice. A silent change
  // stays silent for them too.
  if (on && group_) group_->switchOthersOff(*this, notify);
  if (notify && attached()) onValueChanged.invoke(scene(), on);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) group_->remove(*this);
  group_ = group;
  if (!group_) return;
  group_->add(*this);
  if (isOn_) group_->switchOthersOff(*this, false);
}

void Toggle::setGraphic(Graphic* graphic) {
  graphic_ = graphic;
  showGraphic();
}

void Toggle::showGraphic() {
  if (graphic_) graphic_->setEnabled(isOn_);
}

// [SECTION] ToggleGroup

ToggleGroup::~ToggleGroup() {
  // Without this, a toggle outliving the group would call remove on a destroyed object.
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::add(Toggle& toggle) { toggles_.push_back(&toggle); }

void ToggleGroup::remove(Toggle& toggle) { std::erase(toggles_, &toggle); }

bool ToggleGroup::anyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

bool ToggleGroup::anyOtherOn(const Toggle& toggle) const {
  return std::any_of(toggles_.begin(), toggles_.end(), [&](const Toggle* t) { return t != &toggle && t->isOn(); });
}

void ToggleGroup::switchOthersOff(const Toggle& on, bool notify) {
  // By index: a change handler may move toggles in or out of the group.
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* other = toggles_[i];
    if (other == &on || !other->isOn_) continue;
    other->isOn_ = false;
    other->showGraphic();
    if (notify && other->attached()) other->onValueChanged.invoke(other->scene(), false);
  }
}

void ToggleGroup::setAllTogglesOff() {
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    Toggle* t = toggles_[i];
    if (!t->isOn_) continue;
    // Written directly because set would refuse to turn the last one off when allowSwitchOff is
    // false.
    t->isOn_ = false;
    t->showGraphic();
    if (t->attached()) t->onValueChanged.invoke(t->scene(), false);
  }
}

}  // namespace pinrova
