#pragma once
// A named object of a scene: a transform, a tag, a layer, an active flag and components.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/scene/transform.hpp"

namespace pinrova {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, bool withRectTransform);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active. Kept up to date by setActive and reparenting, as
  // every script's frame asks it.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  // The rectangle transform of an interface element, or null for a 3D object.
  RectTransform* rectTransform() const { return rectTransform_; }
  GameObject* parent() const;
  Scene& scene() const { return *scene_; }
  InstanceId instanceId() const { return id_; }
  bool isDestroyed() const { return destroyPending_; }
  // "Canvas/InGame/TermDisplay": the names from the scene root down to this object.
  std::string path() const;

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object's component of type T, else the first found depth-first among its descendants.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

  // Adds a component built in code. Its creation callbacks run at once if the object is live.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  // Adds a component made elsewhere (e.g. by the class registry from a scene file).
  Component& attach(std::unique_ptr<Component> component, bool runCallbacks = true);
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class SceneBuilder;
  void refreshLiveInHierarchy();
  // Recomputes activeInHierarchy of this object and everything below it; runs no callbacks.
  void refreshActiveInHierarchy();
  void removeComponent(Component& component);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  InstanceId id_;
  Transform* transform_ = nullptr;  // owned as components_[0]
  RectTransform* rectTransform_ = nullptr;  // the same object when it is one; asked for on every layout pass
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().template getComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* own : getComponents<T>()) out.push_back(own);
  for (Transform* child : transform_->children()) {
    for (T* found : child->gameObject().template getComponentsInChildren<T>(includeInactive)) out.push_back(found);
  }
  return out;
}

}  // namespace pinrova
