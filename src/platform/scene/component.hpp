#pragma once
// A component: a piece of an object's behaviour or data. Engine components (transforms, bodies,
// widgets, audio sources) and the game's behaviour scripts both derive from this.

#include <string_view>

#include "platform/scene/services.hpp"

namespace pinrova {

class GameObject;
class Transform;
class Scene;
struct ClassInfo;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  bool attached() const { return gameObject_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;
  const Services& services() const;
  InstanceId instanceId() const { return id_; }

  // The registered class, or null for a class that was never registered.
  const ClassInfo* classInfo() const { return classInfo_; }
  std::string_view className() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, driven by the scene. `onCreated` runs once, the first time the component is live
  // (its object active in the hierarchy); `onShown`/`onHidden` whenever it becomes live or stops being live.
  virtual void onCreated() {}
  virtual void onShown() {}
  virtual void onHidden() {}
  virtual void onDestroyed() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class SceneBuilder;

  // Runs onCreated/onShown/onHidden as the live state changes.
  void refreshLive();

  GameObject* gameObject_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  InstanceId id_;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
};

}  // namespace pinrova
