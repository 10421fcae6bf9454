#pragma once
// [SECTION] Scene files: JSON documents in assets/scenes/ that list a scene's objects, their
// components and the fields of those components.
//
//   {"objects": [ OBJECT, ... ], "templates": {"Name": OBJECT, ...}}
//   OBJECT = {"name": "ball", "active": true, "tag": "Player", "layer": 8,
//             "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//             "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                      "anchoredPosition": [x, y], "sizeDelta": [w, h]},
//             "components": [{"type": "mainScript", "enabled": true, "<field>": value, ...}],
//             "children": [ OBJECT, ... ]}
//
// A mistake (unknown key, type, field or method, a value of the wrong type, a dangling path) is an
// error naming the file, the object's path and the field; nothing half-built is kept.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/scene.hpp"

namespace pinrova {

struct SceneLoadError {
  std::string message;  // "<file>: <object path>: <field>: <what is wrong>"
};

// Builds a scene in steps, so a background load can spread the work over frames. Objects are
// created first, then fields are set (so references can point anywhere in the scene); no callback
// runs until the caller activates the scene.
class SceneBuilder {
 public:
  SceneBuilder(std::string sceneName, std::string fileLabel, nlohmann::json document, const Services* services,
               Scene* fallbackScene = nullptr);

  // Does up to `objectBudget` objects' worth of work. Returns false once finished or failed.
  bool step(int objectBudget);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool finished() const { return finished_; }
  // 0 → 1 as work is done.
  float progress() const;
  // The built scene, once finished without error.
  std::unique_ptr<Scene> takeScene();

 private:
  struct Pending {
    const nlohmann::json* json;
    GameObject* object;
  };
  bool createOne(const nlohmann::json& objectJson, GameObject* parent);
  bool setFields(const Pending& pending);

  std::string fileLabel_;
  Scene* fallbackScene_;
  nlohmann::json document_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::pair<const nlohmann::json*, GameObject*>> toCreate_;  // (object json, parent)
  std::size_t created_ = 0;
  std::vector<Pending> toFill_;
  std::size_t filled_ = 0;
  std::size_t total_ = 0;
  bool finished_ = false;
  std::string error_;
};

// Reads and parses a scene file; an unreadable or broken file is an error naming it.
bool readSceneDocument(const std::filesystem::path& file, nlohmann::json& out, SceneLoadError& error);

// Loads a whole scene file at once (callbacks not yet run: call awakeAll when it becomes active).
std::unique_ptr<Scene> loadSceneFile(const std::filesystem::path& file, std::string sceneName,
                                     const Services* services, SceneLoadError& error);

// Builds one object description (and its children) into an existing scene, fields included.
GameObject* buildObjectTree(Scene& scene, const nlohmann::json& objectJson, GameObject* parent,
                            const std::string& where, std::string& error);

}  // namespace pinrova
