#pragma once
// A bare scene with the interface services, a canvas, and a pointer to tap, press, drag and
// release with, one frame per step as the engine runs them. `Recorder` is a script whose bound
// methods record what reached them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/input/input_state.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/method_binding.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova::testing {

class Recorder : public Behaviour {
 public:
  std::vector<std::string> calls;  // "setPlayerCount 2", "onSpin true", ...

  void setPlayerCount(int count) { calls.push_back("setPlayerCount " + std::to_string(count)); }
  void onSpin(bool on) { calls.push_back(std::string("onSpin ") + (on ? "true" : "false")); }
  void onMusic(float value) { calls.push_back("onMusic " + std::to_string(value)); }
  void onName(std::string name) { calls.push_back("onName " + name); }
};

// Registers the interface components and `Recorder` (as "uiTestRecorder").
void registerUiTestClasses();

struct RectSpec {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture();
  ~UiFixture() override;

  // An interface element under `parent` (the canvas when null).
  GameObject& element(const std::string& name, const RectSpec& rect, GameObject* parent = nullptr);
  // A centred element of `size` at `center` (canvas units from the bottom-left).
  GameObject& box(const std::string& name, glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr);
  MethodBinding binding(const std::string& method, MethodArg arg = {});

  // One frame: input edges, layout, pointer.
  void frame();
  void tap(glm::vec2 screenPixels);
  void press(glm::vec2 screenPixels);
  void moveTo(glm::vec2 screenPixels);
  void release(glm::vec2 screenPixels);

  HeadlessTextMeasurer measurer;
  UiSystem ui;
  Services services;
  Scene scene{"ui test", &services};
  InputState input;
  glm::ivec2 screen{1080, 1920};
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Recorder* recorder = nullptr;
};

}  // namespace pinrova::testing
