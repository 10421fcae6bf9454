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
  static thread_local std::vector<Component*> components;
  static thread_local std::vector<Transform*> children;
  const std::size_t firstComponent = components.size(), firstChild = children.size();
  for (const auto& c : components_) components.push_back(c.get());
  children.insert(children.end(), transform_->children().begin(), transform_->children().end());
  const std::size_t endComponent = components.size(), endChild = children.size();
  for (std::size_t i = firstComponent; i < endComponent; ++i) components[i]->refreshLive();
  for (std::size_t i = firstChild; i < endChild; ++i) children[i]->gameObject().refreshLiveInHierarchy();
  components.resize(firstComponent);
  children.resize(firstChild);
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
