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
  // By index over the ones there were when it began: a callback may add components or children
  // (they start live by themselves), or remove some. No copies: objects are shown and hidden
  // every frame of a match.
  const std::size_t componentCount = components_.size();
  for (std::size_t i = 0; i < componentCount && i < components_.size(); ++i) components_[i]->refreshLive();
  const std::size_t childCount = transform_->children().size();
  for (std::size_t i = 0; i < childCount && i < transform_->children().size(); ++i) {
    transform_->children()[i]->gameObject().refreshLiveInHierarchy();
  }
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
