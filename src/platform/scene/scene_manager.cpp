/*
 * Owns the running scene and the persistent one, and swaps the running scene on request. loadNow
 * switches at once, loadScene only notes a name, and loadSceneAsync parses the file and leaves a
 * builder behind. endOfFrame then clears destroyed objects, advances that builder and carries out
 * the noted request. Both ways of loading end in activate, which tears down the old scene before
 * the new one wakes.
 */
#include "platform/scene/scene_manager.hpp"

#include "platform/core/log.hpp"

namespace pinrova {

SceneManager::SceneManager(std::filesystem::path scenesFolder, const Services* services)
    : folder_(std::move(scenesFolder)), services_(services), persistent_("DontDestroyOnLoad", services) {}

SceneManager::~SceneManager() {
  // Let scripts see their scene go in order: the running scene first, then the persistent objects.
  if (active_) {
    // Loops over a copy of the root list, so changes to the list during destruction cannot upset
    // the iteration.
    for (GameObject* root : std::vector<GameObject*>(active_->roots())) active_->destroy(*root);
    active_->processDestroyed();
  }
  for (GameObject* root : std::vector<GameObject*>(persistent_.roots())) persistent_.destroy(*root);
  persistent_.processDestroyed();
}

std::filesystem::path sceneFileFor(const std::filesystem::path& scenesFolder, std::string_view name) {
  if (name.ends_with(".json")) return std::filesystem::path(name);
  return scenesFolder / (std::string(name) + ".json");
}

std::filesystem::path SceneManager::fileFor(std::string_view name) const { return sceneFileFor(folder_, name); }

// "Menu" stays "Menu", while a path such as "levels/cave.json" gives "cave".
std::string SceneManager::sceneNameOf(std::string_view name) const {
  return name.ends_with(".json") ? std::filesystem::path(name).stem().string() : std::string(name);
}

void SceneManager::fail(std::string message) {
  log::error("{}", message);
  lastError_ = std::move(message);
}

// The new scene is fully built before activate is called, so a broken file leaves the running
// scene in place.
bool SceneManager::loadNow(std::string_view name) {
  SceneLoadError error;
  auto scene = loadSceneFile(fileFor(name), sceneNameOf(name), services_, error);
  if (!scene) {
    fail(error.message);
    return false;
  }
  activate(std::move(scene));
  return true;
}

// Only the last name requested before endOfFrame counts.
void SceneManager::loadScene(std::string_view name) { pendingName_ = std::string(name); }

// Reading and parsing happen inside this call; only the building is spread over frames. If the
// file cannot be read, the returned handle stays at progress 0 and the reason is in lastError().
std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  if (builder_) {
    log::error("scene '{}' is still loading; the load of '{}' is refused", async_->sceneName, name);
    return nullptr;
  }
  async_ = std::make_shared<AsyncSceneLoad>();
  async_->sceneName = std::string(name);
  nlohmann::json document;
  SceneLoadError error;
  if (!readSceneDocument(fileFor(name), document, error)) {
    fail(error.message);
    return async_;
  }
  builder_ = std::make_unique<SceneBuilder>(sceneNameOf(name), fileFor(name).string(), std::move(document), services_);
  return async_;
}

void SceneManager::dontDestroyOnLoad(GameObject& root) {
  if (&root.scene() == &persistent_) return;
  if (root.parent()) {
    log::error("'{}' is not a root object; only root objects can outlive scene changes", root.path());
    return;
  }
  root.scene().moveRoot(root, persistent_);
}

GameObject* SceneManager::find(std::string_view path) const {
  if (active_) {
    if (GameObject* found = active_->find(path)) return found;
  }
  return persistent_.find(path);
}

// Ids are unique across the process, so the search order cannot change the result.
Component* SceneManager::findComponent(InstanceId id) const {
  if (active_) {
    if (Component* found = active_->findComponent(id)) return found;
  }
  return persistent_.findComponent(id);
}

// Needs a non-null scene. The order matters: the old scene is gone before the new one becomes
// active_, and services and the callback come before awakeAll, so waking components find both
// already in place.
void SceneManager::activate(std::unique_ptr<Scene> scene) {
  if (active_) {
    for (GameObject* root : std::vector<GameObject*>(active_->roots())) active_->destroy(*root);
    active_->processDestroyed();
  }
  active_ = std::move(scene);
  active_->setServices(services_);
  log::info("scene '{}' is active", active_->name());
  if (onActivated_) onActivated_(*active_);
  active_->awakeAll();
}

void SceneManager::endOfFrame() {
  if (active_) active_->processDestroyed();
  persistent_.processDestroyed();

  if (builder_) {
    builder_->step(budget_);
    if (builder_->failed()) {
      fail(builder_->error());
      builder_.reset();
      return;
    }
    // Building fills the first 0.9 of the range: a half-built scene shows 0.45.
    async_->progress = 0.9f * builder_->progress();
    if (builder_->finished()) {
      async_->progress = 0.9f;
      if (async_->allowSceneActivation) {
        auto scene = builder_->takeScene();
        builder_.reset();
        pendingName_.clear();  // a background load that completes wins over an older request
        activate(std::move(scene));
        async_->progress = 1.0f;
        async_->isDone = true;
      }
    }
  }
  if (!pendingName_.empty()) {
    // The name is taken and cleared before loading, so a loadScene call made while the new scene
    // wakes is kept for the next endOfFrame.
    const std::string name = std::move(pendingName_);
    pendingName_.clear();
    loadNow(name);
  }
}

}  // namespace pinrova
