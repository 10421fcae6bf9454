#pragma once
// A whole engine running a small interface scene: a canvas whose children the test gives, and the
// widget scripts registered. The menu transition values the widgets read are statics of the match
// controller; the fixture puts them back to their launch values and lets tests set them.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/engine/engine.hpp"

namespace pinrova::test {

// An interface element; `components` and `children` are JSON arrays.
nlohmann::json element(const std::string& name, nlohmann::json rect, nlohmann::json components = nlohmann::json::array(),
                       nlohmann::json children = nlohmann::json::array());
nlohmann::json rectAt(float x, float y, float w = 100, float h = 100, float anchorX = 0.5f, float anchorY = 0.5f);

class WidgetFixture {
 public:
  // `canvasChildren` go under "Canvas"; `extraRoots` beside it at the scene root.
  explicit WidgetFixture(nlohmann::json canvasChildren, nlohmann::json extraRoots = nlohmann::json::array());
  ~WidgetFixture();
  WidgetFixture(const WidgetFixture&) = delete;
  WidgetFixture& operator=(const WidgetFixture&) = delete;

  static constexpr double kFrameSeconds = 1.0 / 60.0;

  Engine& engine() { return *engine_; }
  GameObject& object(const std::string& path);
  template <class T>
  T& part(const std::string& path) {
    T* found = object(path).getComponent<T>();
    if (!found) throw std::runtime_error("no such component on " + path);
    return *found;
  }
  void frames(int count = 1);

  log::Capture logs;

 private:
  std::unique_ptr<Engine> engine_;
  std::filesystem::path sceneFile_;
};

}  // namespace pinrova::test
