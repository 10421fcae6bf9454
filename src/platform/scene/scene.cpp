#include "platform/scene/scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/core/log.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/time/scheduler.hpp"

namespace pinrova {

namespace {
const Services& emptyServices() {
  static const Services none;
  return none;
}
}  // namespace

Scene::Scene(std::string name, const Services* services)
    : name_(std::move(name)), services_(services ? services : &emptyServices()) {}

Scene::~Scene() {
  // Free children before parents so no object outlives the transform list it sits in.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

void Scene::setServices(const Services* services) { services_ = services ? services : &emptyServices(); }

GameObject& Scene::createObject(std::string name, GameObject* parent, bool withRectTransform) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), withRectTransform));
  GameObject& object = *objects_.back();
  objectsById_[object.instanceId()] = &object;
  if (parent) {
    object.transform_->parent_ = &parent->transform();
    parent->transform().children_.push_back(object.transform_);
    object.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&object);
  }
  markLayoutDirty();
  return object;
}

GameObject* Scene::findImpl(std::string_view path, bool activeOnly) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  auto usable = [&](const GameObject& o) { return !o.isDestroyed() && (!activeOnly || o.activeSelf()); };

  for (GameObject* root : roots_) {
    if (root->name() != first || !usable(*root)) continue;
    GameObject* current = root;
    std::string_view remaining = rest;
    while (current && !remaining.empty()) {
      const auto next = remaining.find('/');
      const std::string_view part = remaining.substr(0, next);
      remaining = next == std::string_view::npos ? std::string_view() : remaining.substr(next + 1);
      GameObject* match = nullptr;
      for (Transform* child : current->transform().children()) {
        if (child->gameObject().name() == part && usable(child->gameObject())) {
          match = &child->gameObject();
          break;
        }
      }
      current = match;
    }
    if (current) return current;
  }
  // A bare name also matches an object deeper down, searched in scene order.
  if (slash == std::string_view::npos) {
    for (const auto& object : objects_) {
      if (object && object->name() == first && usable(*object) &&
          (!activeOnly || object->activeInHierarchy())) {
        return object.get();
      }
    }
  }
  return nullptr;
}

GameObject* Scene::find(std::string_view path) const { return findImpl(path, true); }

GameObject* Scene::findIncludingInactive(std::string_view path) const { return findImpl(path, false); }

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& object : objects_) {
    if (object && !object->isDestroyed() && object->compareTag(tag) && object->activeInHierarchy()) {
      out.push_back(object.get());
    }
  }
  return out;
}

GameObject* Scene::instantiate(std::string_view templateName, GameObject* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) {
    log::error("scene '{}': no object template named '{}'", name_, templateName);
    return nullptr;
  }
  std::string error;
  GameObject* object = buildObjectTree(*this, it->second, parent, "template " + std::string(templateName), error);
  if (!object) {
    log::error("scene '{}': template '{}': {}", name_, templateName, error);
    return nullptr;
  }
  awakeAll();
  return object;
}

void Scene::destroy(GameObject& object) {
  // A surviving script may ask its own scene to destroy an object of the running one.
  if (&object.scene() != this) return object.scene().destroy(object);
  if (object.destroyPending_) return;
  std::vector<GameObject*> subtree;
  collectSubtree(object, subtree);
  for (GameObject* o : subtree) {
    o->destroyPending_ = true;
    // Its calls and routines stop now, not at the end of the frame: the frame's due calls and
    // routines run before destruction and must not reach an object already destroyed.
    if (services_->scheduler) {
      for (const auto& c : o->components_) services_->scheduler->forgetInstance(c->instanceId());
    }
  }
  pendingDestroy_.push_back(&object);
}

void Scene::collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) collectSubtree(child->gameObject(), out);
}

void Scene::processDestroyed() {
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(pendingDestroy_);
    // A root whose ancestor is destroyed in the same pass is already in that ancestor's subtree.
    std::erase_if(roots, [](GameObject* root) {
      for (GameObject* p = root->parent(); p; p = p->parent()) {
        if (p->destroyPending_) return true;
      }
      return false;
    });
    std::vector<GameObject*> doomed;
    for (GameObject* root : roots) collectSubtree(*root, doomed);
    // Callbacks first, deepest objects first, while every object still exists.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
      for (const auto& c : (*it)->components_) {
        if (c->live_) {
          c->live_ = false;
          c->onHidden();
        }
        if (c->created_) c->onDestroyed();
        if (services_->scheduler) services_->scheduler->forgetInstance(c->instanceId());
      }
    }
    for (GameObject* root : roots) {
      Transform* parent = root->transform().parent_;
      if (parent) std::erase(parent->children_, &root->transform());
      else std::erase(roots_, root);
    }
    for (GameObject* o : doomed) {
      for (const auto& c : o->components_) unregisterComponent(*c);
      objectsById_.erase(o->instanceId());
    }
    // Only this pass's objects: ones destroyed by its callbacks get their own pass next.
    const std::unordered_set<GameObject*> freed(doomed.begin(), doomed.end());
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return freed.contains(o.get()); });
    markLayoutDirty();
  }
  std::erase(behaviours_, nullptr);
}

void Scene::moveRoot(GameObject& root, Scene& target) {
  if (root.parent() || &target == this) return;
  std::vector<GameObject*> subtree;
  collectSubtree(root, subtree);
  std::erase(roots_, &root);
  target.roots_.push_back(&root);
  for (GameObject* o : subtree) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == o; });
    target.objects_.push_back(std::move(*it));
    objects_.erase(it);
    objectsById_.erase(o->instanceId());
    target.objectsById_[o->instanceId()] = o;
    for (const auto& c : o->components_) {
      unregisterComponent(*c);
      o->scene_ = &target;
      target.registerComponent(*c);
    }
    o->scene_ = &target;
  }
  std::erase(behaviours_, nullptr);
  markLayoutDirty();
  target.markLayoutDirty();
}

void Scene::markRectMoved(RectTransform& rect) {
  // Nothing may lay this scene out for a while (it is not the active one): past this many moves
  // one whole pass is cheaper than the list, and the list stays small.
  constexpr std::size_t kMaxMovedRects = 256;
  if (movedRects_.size() >= kMaxMovedRects) {
    markLayoutDirty();
    return;
  }
  movedRects_.push_back(&rect);
}

Component* Scene::findComponent(InstanceId id) const {
  auto it = components_.find(id);
  return it == components_.end() ? nullptr : it->second;
}

GameObject* Scene::findObject(InstanceId id) const {
  auto it = objectsById_.find(id);
  return it == objectsById_.end() ? nullptr : it->second;
}

void Scene::awakeAll() {
  // Walk a copy: a callback may move objects to another scene (dontDestroyOnLoad), which would
  // shift the list, and the moved objects' descendants still need waking. Objects a callback
  // creates run their own callbacks as their components are attached.
  std::vector<GameObject*> order;
  order.reserve(objects_.size());
  for (const auto& o : objects_) order.push_back(o.get());
  std::vector<Component*> own;
  for (GameObject* object : order) {
    if (object->isDestroyed() || !object->activeInHierarchy()) continue;
    own.clear();
    for (const auto& c : object->components_) own.push_back(c.get());
    for (Component* c : own) c->refreshLive();
  }
}

void Scene::registerComponent(Component& component) {
  components_[component.instanceId()] = &component;
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviours_.push_back(behaviour);
}

void Scene::unregisterComponent(Component& component) {
  components_.erase(component.instanceId());
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
    // Leave a hole while a frame may be walking the list; holes are removed after destruction.
    auto it = std::find(behaviours_.begin(), behaviours_.end(), behaviour);
    if (it != behaviours_.end()) *it = nullptr;
  }
}

}  // namespace pinrova
