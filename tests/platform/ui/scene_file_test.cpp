// A scene file with a canvas, buttons, toggles and a slider, loaded and tapped end to end.

#include <gmock/gmock.h>

#include "platform/core/temp_dir.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "ui_fixture.hpp"

namespace pinrova::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Loads a menu from JSON text through the real scene loader, then taps its controls and reads its
// fields by name. Each test has load() write the text to a temporary file and wake the resulting
// scene, which is separate from the fixture's own. Presses go in through tapObject(), and the
// bindings in the text lead to the Recorder on "Controller", whose list of calls shows what fired
// and in which order. The last test swaps small pieces of this text for broken ones, so the
// wording and spacing of those pieces matter.
const char* const kMenuScene = R"({
  "objects": [
    {"name": "Controller", "components": [{"type": "uiTestRecorder"}]},
    {"name": "Canvas", "rect": {},
     "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
     "children": [
       {"name": "MainMenu", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "children": [
          {"name": "PlayBtn", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [400, 120]},
           "components": [
             {"type": "Image", "sprite": "ui/button"},
             {"type": "Button",
              "onClick": [{"target": "Controller", "script": "uiTestRecorder", "method": "setPlayerCount", "arg": 2}]}],
           "children": [
             {"name": "Text", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              "components": [{"type": "Text", "text": "PLAY", "fontSize": 48, "alignment": "MiddleCenter"}]}]}
        ]},
       {"name": "Settings", "active": false,
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "ToggleGroup"}],
        "children": [
          {"name": "SpinToggle1", "rect": {"anchoredPosition": [-200, 0], "sizeDelta": [150, 150]},
           "components": [{"type": "Image"},
             {"type": "Toggle", "group": "Canvas/Settings", "isOn": true,
              "onValueChanged": [{"target": "Controller", "method": "onSpin"}]}]},
          {"name": "SpinToggle2", "rect": {"anchoredPosition": [200, 0], "sizeDelta": [150, 150]},
           "components": [{"type": "Image"},
             {"type": "Toggle", "group": "Canvas/Settings",
              "onValueChanged": [{"target": "Controller", "method": "onSpin"}]}]},
          {"name": "MusicSlider", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [800, 60]},
           "components": [{"type": "Slider", "value": 0.55,
              "onValueChanged": [{"target": "Controller", "method": "onMusic"}]}]}
        ]}
     ]}
  ]
})";

class SceneFileTest : public UiFixture {
 protected:
  // Returns null when loading fails, with the reason in `error`. Only a scene that loaded is
  // woken, and the caller owns it.
  std::unique_ptr<Scene> load(const std::string& json, SceneLoadError& error) {
    const auto file = dir.write("menu.json", json);
    auto loaded = loadSceneFile(file, "menu", &services, error);
    if (loaded) loaded->awakeAll();
    return loaded;
  }
  // Taps the centre of the object at `path`, as the automation driver does.
  void tapObject(Scene& s, const std::string& path) {
    // A failed ASSERT leaves only this helper; the calling test carries on to its next line.
    GameObject* object = s.find(path);
    ASSERT_NE(object, nullptr) << path;
    const auto rect = ui.screenRectOf(s, *object);
    ASSERT_TRUE(rect.has_value()) << path;
    // Press and release are queued before the one beginFrame(), so the whole tap is handled in a
    // single frame.
    input.pushPointerDown(rect->center());
    input.pushPointerUp(rect->center());
    input.beginFrame();
    // The loaded scene is passed explicitly, and laid out before the pointer is processed so that
    // the press meets current rectangles.
    ui.layout(s, screen);
    ui.processPointer(s, input, screen);
  }
  test::TempDir dir;
};

TEST_F(SceneFileTest, ButtonBoundInTheSceneFileCallsTheScriptWhenTapped) {
  SceneLoadError error;
  auto menu = load(kMenuScene, error);
  ASSERT_NE(menu, nullptr) << error.message;
  // Points at the live list, so later taps appear in it. It is valid only as long as `menu` is.
  auto* calls = &menu->find("Controller")->getComponent<Recorder>()->calls;
  screen = {1440, 2560};
  // tapObject() asks for a rectangle before it runs a layout of its own, so the first tap needs
  // this one.
  ui.layout(*menu, screen);

  const Text* label = menu->find("Canvas/MainMenu/PlayBtn/Text")->getComponent<Text>();
  EXPECT_EQ(label->text(), "PLAY");
  EXPECT_EQ(label->alignment(), TextAlignment::MiddleCenter);

  // The tap lands on the label, which has no control, and so reaches the button that contains it.
  tapObject(*menu, "Canvas/MainMenu/PlayBtn/Text");
  EXPECT_THAT(*calls, ElementsAre("setPlayerCount 2"));

  // Values written by the scene file do not fire change events; taps do.
  menu->findIncludingInactive("Canvas/Settings")->setActive(true);
  // Both panels stretch over the canvas; hiding the menu leaves only the settings to receive the
  // next tap.
  menu->find("Canvas/MainMenu")->setActive(false);
  EXPECT_TRUE(menu->find("Canvas/Settings/SpinToggle1")->getComponent<Toggle>()->isOn());
  EXPECT_FLOAT_EQ(menu->find("Canvas/Settings/MusicSlider")->getComponent<Slider>()->value(), 0.55f);
  tapObject(*menu, "Canvas/Settings/SpinToggle2");
  EXPECT_FALSE(menu->find("Canvas/Settings/SpinToggle1")->getComponent<Toggle>()->isOn());
  // Turning the second toggle on makes the group turn the first one off, and the first reports
  // before the second. These bindings give no "arg", so the toggle's new value is passed, unlike
  // the fixed 2 of the button. The exact match also shows that loading the values fired nothing.
  EXPECT_THAT(*calls, ElementsAre("setPlayerCount 2", "onSpin false", "onSpin true"));
}

TEST_F(SceneFileTest, FieldsAreReachableByNameThroughTheRegistry) {
  SceneLoadError error;
  auto menu = load(kMenuScene, error);
  ASSERT_NE(menu, nullptr) << error.message;
  Button& button = *menu->find("Canvas/MainMenu/PlayBtn")->getComponent<Button>();
  const ClassRegistry& registry = ClassRegistry::instance();
  EXPECT_EQ(registry.readField(*button.classInfo(), &button, "interactable"), true);
  // The bindings read back in the shape the file uses: an array of objects with the same keys.
  EXPECT_EQ(registry.readField(*button.classInfo(), &button, "onClick")[0]["method"], "setPlayerCount");

  Toggle& toggle = *menu->findIncludingInactive("Canvas/Settings/SpinToggle2")->getComponent<Toggle>();
  EXPECT_EQ(registry.readField(*toggle.classInfo(), &toggle, "group"), "Canvas/Settings");
  // The toggle's panel is still inactive here, yet the call works, the group switches the other
  // toggle off and both events fire.
  EXPECT_TRUE(registry.callMethod(toggle, "setIsOn", true));
  EXPECT_THAT(menu->find("Controller")->getComponent<Recorder>()->calls, ElementsAre("onSpin false", "onSpin true"));
}

// One mistake: `from` is text that must occur in kMenuScene exactly as written, `to` replaces it,
// and `message` is a part of the error expected.
struct BadSceneCase {
  const char* what;
  const char* from;
  const char* to;
  const char* message;
};

TEST_F(SceneFileTest, MistakesInInterfaceFieldsNameTheFileObjectAndField) {
  // The group case includes the start of "isOn" because both toggles name the same group; the
  // longer text picks out "SpinToggle1".
  const BadSceneCase cases[] = {
      {"unknown alignment", R"("alignment": "MiddleCenter")", R"("alignment": "Middle")",
       "Canvas/MainMenu/PlayBtn/Text: Text.alignment: expected one of"},
      {"wrong type", R"("fontSize": 48)", R"("fontSize": "big")", "Canvas/MainMenu/PlayBtn/Text: Text.fontSize"},
      {"unknown method", R"("method": "setPlayerCount")", R"("method": "setPlayers")",
       "Canvas/MainMenu/PlayBtn: Button.onClick"},
      {"group that is not a group", R"("group": "Canvas/Settings", "isOn")", R"("group": "Controller", "isOn")",
       "Canvas/Settings/SpinToggle1: Toggle.group"},
  };
  for (const BadSceneCase& c : cases) {
    // A fresh copy for each case, so every file holds just one mistake.
    std::string json = kMenuScene;
    const auto at = json.find(c.from);
    // If the scene text is edited and no longer holds the piece, the test stops here instead of
    // calling replace() with a position that does not exist.
    ASSERT_NE(at, std::string::npos) << c.what;
    json.replace(at, std::string(c.from).size(), c.to);
    SceneLoadError error;
    EXPECT_EQ(load(json, error), nullptr) << c.what;
    EXPECT_THAT(error.message, HasSubstr("menu.json: ")) << c.what;
    EXPECT_THAT(error.message, HasSubstr(c.message)) << c.what;
  }
}

}  // namespace
}  // namespace pinrova::testing
