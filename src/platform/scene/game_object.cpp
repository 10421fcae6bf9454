#include "platform/scene/game_object.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {

GameObject::GameObject(Scene& scene, std::string name, bool withRectTransform)
    : scene_(&scene), name_(std::move(name)), id_(nextInstanceId()) {
  if (withRectTransform) transform_ = rectTransform_ = new RectTransform();
  else transform_ = new Transform();
  std::unique_ptr<Component> transform(transform_);
  attach(std::move(transform), false);
}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::error("object '{}': layer {} is outside 0-31; kept {}", path(), layer, layer_);
    return;
  }
  layer_ = layer;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
  // No layout: hidden elements keep their rectangles, so a screen is placed before it shows.
  refreshLiveInHierarchy();
}

GameObject* GameObject::parent() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const GameObject* o = parent(); o; o = o->parent()) result = o->name_ + "/" + result;
  return result;
}

Component& GameObject::attach(std::unique_ptr<Component> component, bool runCallbacks) {
  Component& ref = *component;
  ref.gameObject_ = this;
  if (!ref.classInfo_) ref.classInfo_ = ClassRegistry::instance().find(typeid(ref));
  components_.push_back(std::move(component));
  scene_->registerComponent(ref);
  if (runCallbacks) ref.refreshLive();
  return ref;
}

void GameObject::refreshLiveInHierarchy() {
  // The components and children there were when it began, copied first: a callback may add,
  // remove or move some. The copies go on one stack that the whole walk shares and keeps, so
  // showing and hiding objects (every frame of a match) allocates nothing once it has grown.
  static thread_local std::vector<void*> pending;
  const std::size_t first = pending.size();
  for (const auto& c : components_) pending.push_back(c.get());
  const std::size_t firstChild = pending.size();
  for (Transform* child : transform_->children()) pending.push_back(child);
  const std::size_t end = pending.size();
  for (std::size_t i = first; i < firstChild; ++i) static_cast<Component*>(pending[i])->refreshLive();
  for (std::size_t i = firstChild; i < end; ++i) static_cast<Transform*>(pending[i])->gameObject().refreshLiveInHierarchy();
  pending.resize(first);
}

void GameObject::refreshActiveInHierarchy() {
  const GameObject* p = parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
  for (Transform* child : transform_->children()) child->gameObject().refreshActiveInHierarchy();
}

void GameObject::removeComponent(Component& component) {
  scene_->unregisterComponent(component);
  std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

}  // namespace pinrova
