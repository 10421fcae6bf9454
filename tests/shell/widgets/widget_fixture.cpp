/*
 * Turns JSON pieces into a temporary scene file and runs a real engine on it. element and rectAt
 * make the pieces; the constructor resets the shared statics, wraps the children in a Canvas and
 * starts the engine. Tests then look objects up by path and advance time with frames.
 */
#include "shell/widgets/widget_fixture.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include <fmt/format.h>

#include "match/main_script.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "shell/widgets/message_box_script.hpp"
#include "shell/widgets/widget_scripts.hpp"

namespace pinrova::test {

using nlohmann::json;

json element(const std::string& name, json rect, json components, json children) {
  return {{"name", name}, {"rect", std::move(rect)}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Both anchors are the same point, so w and h are the element's full size.
json rectAt(float x, float y, float w, float h, float anchorX, float anchorY) {
  return {{"anchorMin", {anchorX, anchorY}}, {"anchorMax", {anchorX, anchorY}}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

WidgetFixture::WidgetFixture(json canvasChildren, json extraRoots) {
  // Counts fixtures within this process. Together with the process id it keeps file names apart
  // when test programs run side by side.
  static std::atomic<int> number{0};
  log::setEchoToStderr(false);
  registerEngineComponents();
  registerMatchScripts();
  registerWidgetScripts();
  mainScript::btnAnimValue = 1.0f;
  mainScript::gameNamePos = 1.0f;
  mainScript::bAnimateGui = true;
  mainScript::adDisplacement = 0;
  mainScript::curScreen = "MessageBox";  // the box arranges itself only when it is the screen on show
  messageBoxScript::msgText.clear();
  messageBoxScript::messageType = messageBoxScript::OK;
  messageBoxScript::msgBtnsText = {"CANCEL", "YES"};

  json objects = std::move(extraRoots);
  objects.push_back({{"name", "Canvas"},
                     {"rect", {{"sizeDelta", {1080, 1920}}}},
                     {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1080, 1920}}}})},
                     {"children", std::move(canvasChildren)}});
  sceneFile_ = std::filesystem::temp_directory_path() / fmt::format("pinrova_widgets_{}_{}.json", ::getpid(), number++);
  std::ofstream(sceneFile_) << json{{"objects", objects}}.dump();

  EngineConfig config;
  config.assetsFolder = std::filesystem::path(PINROVA_SOURCE_DIR) / "assets";
  config.seed = 7;
  engine_ = std::make_unique<Engine>(std::move(config), EngineBackends{});
  // Records a failure but does not stop the constructor.
  if (!engine_->start(sceneFile_.string())) ADD_FAILURE() << engine_->lastError();
}

WidgetFixture::~WidgetFixture() {
  // The engine goes first, before its scene file is deleted.
  engine_.reset();
  std::filesystem::remove(sceneFile_);
  log::setEchoToStderr(true);
}

// Hidden objects are found too, which tests need to show them again. A wrong path throws instead
// of returning null.
GameObject& WidgetFixture::object(const std::string& path) {
  GameObject* found = engine_->scenes().activeScene()->findIncludingInactive(path);
  if (!found) throw std::runtime_error("no object " + path);
  return *found;
}

void WidgetFixture::frames(int count) {
  for (int i = 0; i < count; ++i) engine_->tick(kFrameSeconds);
}

}  // namespace pinrova::test
