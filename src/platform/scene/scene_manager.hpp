#pragma once
// Which scene is running, and changing it: at once (at the end of the frame) or in the background,
// built a little each frame with activation held back until the caller allows it. Objects marked
// to outlive scene changes live in a scene of their own that is never unloaded.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/scene.hpp"
#include "platform/scene/scene_loader.hpp"

namespace pinrova {

// A background load. `progress` climbs to 0.9 while the scene is built and holds there until
// `allowSceneActivation` is set; it is 1 and `isDone` true once the scene is active.
struct AsyncSceneLoad {
  std::string sceneName;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

// The file of a scene: `name`.json in `scenesFolder`, or `name` itself when it ends in ".json" (a
// scene file given by path, as tests and tools do).
std::filesystem::path sceneFileFor(const std::filesystem::path& scenesFolder, std::string_view name);

class SceneManager {
 public:
  SceneManager(std::filesystem::path scenesFolder, const Services* services);
  ~SceneManager();

  // Loads and activates a scene now (start-up). False, with `lastError()` set, on a bad scene file.
  bool loadNow(std::string_view name);
  // Replaces the running scene at the end of this frame.
  void loadScene(std::string_view name);
  // Starts a background load; a second request while one runs is refused with a log line.
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);

  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return persistent_; }
  // Keeps a root object (and its descendants) alive across scene changes.
  void dontDestroyOnLoad(GameObject& root);

  // Finds an active object by path in the running scene, then among the persistent objects.
  GameObject* find(std::string_view path) const;
  Component* findComponent(InstanceId id) const;

  // Runs at the end of every frame: destroys what was marked, then performs a pending change.
  void endOfFrame();
  // Set when a scene file turned out broken; the engine stops cleanly with this message.
  const std::string& lastError() const { return lastError_; }
  // How many objects a background load builds per frame.
  void setBackgroundBudget(int objectsPerFrame) { budget_ = objectsPerFrame; }
  // Called after a scene becomes active (the engine restarts scene time and clears stale state).
  void setOnActivated(std::function<void(Scene&)> callback) { onActivated_ = std::move(callback); }

 private:
  std::filesystem::path fileFor(std::string_view name) const;
  std::string sceneNameOf(std::string_view name) const;
  void activate(std::unique_ptr<Scene> scene);
  void fail(std::string message);

  std::filesystem::path folder_;
  const Services* services_;
  std::unique_ptr<Scene> active_;
  Scene persistent_;
  std::string pendingName_;
  std::unique_ptr<SceneBuilder> builder_;
  std::shared_ptr<AsyncSceneLoad> async_;
  std::string lastError_;
  int budget_ = 64;
  std::function<void(Scene&)> onActivated_;
};

}  // namespace pinrova
