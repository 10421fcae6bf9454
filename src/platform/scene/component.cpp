/*
 * Gives components their ids, their access to the owning object's scene, and their lifecycle
 * callbacks. refreshLive compares the wanted state with created_ and live_ and fires only on a
 * change, so repeated calls are harmless.
 */
#include "platform/scene/component.hpp"

#include <atomic>

#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

InstanceId nextInstanceId() {
  static std::atomic<InstanceId> counter{0};
  // Ids start at 1, and the atomic increment keeps them distinct across threads.
  return ++counter;
}

Component::Component() : id_(nextInstanceId()) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

const Services& Component::services() const { return gameObject_->scene().services(); }

std::string_view Component::className() const { return classInfo_ ? std::string_view(classInfo_->name) : "?"; }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::refreshLive() {
  const bool shouldBeLive = gameObject_ && !gameObject_->isDestroyed() && gameObject_->activeInHierarchy();
  // onCreated follows the object's activity alone, as a disabled script is still created.
  if (shouldBeLive && !created_) {
    // Set before the callback, because onCreated may call setEnabled, which re-enters here and
    // would otherwise run onCreated again.
    created_ = true;
    onCreated();
    // onCreated may have hidden its own object or disabled itself: decide afresh.
    refreshLive();
    return;
  }
  const bool live = shouldBeLive && enabled_;
  if (live == live_) return;
  // Stored before the callback for the same reason: if onShown disables the component, the nested
  // call sees it live and runs onHidden.
  live_ = live;
  if (live) onShown();
  else onHidden();
}

}  // namespace pinrova
