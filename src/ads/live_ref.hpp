#pragma once
// A script reached from an SDK callback that may come after the script is gone: the callback
// holds the script's id, never a pointer, and finds it again (or not) when it runs.

#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"

namespace pinrova {

template <class T>
class LiveRef {
 public:
  explicit LiveRef(const T& script) : services_(&script.services()), id_(script.instanceId()) {}

  // The script while it lives; null once it is destroyed.
  T* get() const {
    Component* found = services_->scenes ? services_->scenes->findComponent(id_) : nullptr;
    if (!found || found->gameObject().isDestroyed()) return nullptr;
    return dynamic_cast<T*>(found);
  }

 private:
  const Services* services_;
  InstanceId id_;
};

}  // namespace pinrova
