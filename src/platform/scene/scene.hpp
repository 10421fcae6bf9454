#pragma once
// [SECTION] Scene: owns its objects, finds them by path, runs their lifecycle callbacks, and
// destroys objects at the end of the frame (never in the middle of one).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/services.hpp"

namespace pinrova {

class Behaviour;

class Scene {
 public:
  explicit Scene(std::string name, const Services* services = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const Services& services() const { return *services_; }
  void setServices(const Services* services);

  // Creates an active object under `parent` (null: at the root). No callbacks run until a component is attached.
  GameObject& createObject(std::string name, GameObject* parent = nullptr, bool withRectTransform = false);

  // The active object at `path` ("Canvas/InGame/TermDisplay"): every object along the path must be
  // active. Null when there is none.
  GameObject* find(std::string_view path) const;
  // Same, but inactive objects are found too (scene references, hidden screens).
  GameObject* findIncludingInactive(std::string_view path) const;
  // Every active object with this tag, in scene order.
  std::vector<GameObject*> findWithTag(std::string_view tag) const;

  const std::vector<GameObject*>& roots() const { return roots_; }

  // Builds a copy of the named object template under `parent`. Null (with a log line) for an unknown name.
  GameObject* instantiate(std::string_view templateName, GameObject* parent = nullptr);
  void setTemplates(std::map<std::string, nlohmann::json, std::less<>> templates) { templates_ = std::move(templates); }
  bool hasTemplate(std::string_view templateName) const { return templates_.contains(templateName); }

  // Marks the object and its descendants for destruction at the end of the frame (in the scene
  // that owns it). Their scripts' deferred calls and routines stop at once.
  void destroy(GameObject& object);
  // Destroys everything marked so far: hidden and destroyed callbacks, then the objects are freed.
  void processDestroyed();

  // Moves a root object (with its descendants) into another scene, e.g. the one that outlives scene changes.
  void moveRoot(GameObject& root, Scene& target);

  // Every behaviour script of the scene in creation order; destroyed ones are removed at the end of the frame.
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  Component* findComponent(InstanceId id) const;
  GameObject* findObject(InstanceId id) const;

  // Runs the creation and shown callbacks of every live component that has not had them yet, in
  // creation order. Scene files call this once all objects and fields exist.
  void awakeAll();

  // Interface layout is recomputed only after something changed. This asks for a whole pass: the
  // tree, a component or a canvas changed.
  void markLayoutDirty() {
    ++layoutVersion_;
    movedRects_.clear();  // the whole pass places them too
  }
  std::uint64_t layoutVersion() const { return layoutVersion_; }
  // An element that only moved, resized or was scaled: the next layout places it and what is below
  // it again, not the whole interface (an animated arrow would otherwise cost a full pass a frame).
  void markRectMoved(RectTransform& rect);
  // Moved since the last layout, duplicates included; a destroyed element is never left in here,
  // because freeing objects asks for a whole pass.
  const std::vector<RectTransform*>& movedRects() const { return movedRects_; }
  void clearMovedRects() { movedRects_.clear(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void registerComponent(Component& component);
  void unregisterComponent(Component& component);
  void collectSubtree(GameObject& object, std::vector<GameObject*>& out);
  GameObject* findImpl(std::string_view path, bool activeOnly) const;

  std::string name_;
  const Services* services_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> behaviours_;
  std::unordered_map<InstanceId, Component*> components_;
  std::unordered_map<InstanceId, GameObject*> objectsById_;
  std::vector<GameObject*> pendingDestroy_;
  std::map<std::string, nlohmann::json, std::less<>> templates_;
  std::uint64_t layoutVersion_ = 1;
  std::vector<RectTransform*> movedRects_;
};

}  // namespace pinrova
