// Losing the window's focus pauses a match in play through the controller's own back action,
// and touches nothing else. The controller here is a stand-in registered under its name, so the
// rule is seen exactly as it reaches the real one: through the binding table.

#include <gtest/gtest.h>

#include <SDL.h>

#include "app/run.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input_state.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/sdl_input.hpp"

namespace pinrova {
namespace {

class StandInController : public Behaviour {
 public:
  static inline std::string curScreen;
  bool bGamePaused = false;
  int backActions = 0;
  void backButtonFunctions() {
    ++backActions;
    bGamePaused = true;
  }
};

// Registers the stand-in as "mainScript", with or without its back action bound.
void registerController(bool withBackAction) {
  auto binder = ClassRegistry::instance()
                    .add<StandInController>("mainScript")
                    .staticField("curScreen", &StandInController::curScreen)
                    .field("bGamePaused", &StandInController::bGamePaused);
  if (withBackAction) binder.method("backButtonFunctions", &StandInController::backButtonFunctions);
}

// The game scene's ball carrying the controller, and the window's event router wired as the
// windowed run wires it.
class FocusPauseTest : public ::testing::Test {
 protected:
  FocusPauseTest() {
    registerController(true);
    log::setEchoToStderr(false);
    router.onFocusLost = [this] { pauseMatchOnFocusLost(&scene); };
  }
  ~FocusPauseTest() override { log::setEchoToStderr(true); }

  void loseFocus() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    router.handle(e, {540, 960}, {540, 960});
  }

  log::Capture logs;
  Scene scene{"1"};
  InputState input;
  UiSystem ui;
  SdlInputRouter router{input, ui};
};

TEST_F(FocusPauseTest, OnlyAMatchInPlayIsPaused) {
  struct Case {
    const char* screen;
    bool paused;
    int backActions;
  };
  const Case cases[] = {{"InGame", false, 1}, {"InGame", true, 0}, {"Pause", false, 0}, {"MainMenu", false, 0},
                        {"GameOver", false, 0}, {"Settings", true, 0}};
  for (const Case& c : cases) {
    Scene game("1");
    auto& controller = game.createObject("ball").addComponent<StandInController>();
    StandInController::curScreen = c.screen;
    controller.bGamePaused = c.paused;
    router.onFocusLost = [&] { pauseMatchOnFocusLost(&game); };
    loseFocus();
    EXPECT_EQ(controller.backActions, c.backActions) << c.screen << (c.paused ? ", paused" : "");
  }
}

TEST_F(FocusPauseTest, ASecondFocusLossDoesNotResumeThePausedMatch) {
  auto& controller = scene.createObject("ball").addComponent<StandInController>();
  StandInController::curScreen = "InGame";
  loseFocus();
  loseFocus();
  EXPECT_EQ(controller.backActions, 1);
  EXPECT_TRUE(controller.bGamePaused);
}

TEST_F(FocusPauseTest, ASceneWithoutTheControllerOrItsBackActionIsLeftAloneWithoutACrash) {
  scene.createObject("Canvas");
  loseFocus();
  pauseMatchOnFocusLost(nullptr);
  EXPECT_TRUE(logs.lines().empty());

  registerController(false);
  auto& controller = scene.createObject("ball").addComponent<StandInController>();
  StandInController::curScreen = "InGame";
  loseFocus();
  EXPECT_EQ(controller.backActions, 0);
  EXPECT_TRUE(logs.contains("backButtonFunctions")) << "one error line names the missing action";
  registerController(true);
}

}  // namespace
}  // namespace pinrova
