// SDL events into the game's input: pointer from the mouse and the first finger (touch-made mouse
// events dropped), pixel coordinates with the origin at the bottom-left on a high-DPI window,
// keys, text entry and the window's own events.

#include <gmock/gmock.h>

#include <SDL.h>

#include "platform/input/input_state.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/sdl_input.hpp"

namespace pinrova::testing {
namespace {

// A 540 × 960 point window drawn at twice the pixels.
constexpr glm::ivec2 kPoints{540, 960}, kPixels{1080, 1920};

// Each test pushes hand-made SDL events through the router, then calls input.beginFrame() before
// it reads the pointer or a key, because presses and releases are reported per frame. The router
// works on this same input and ui, so both are declared ahead of it and outlive it.
class SdlInputTest : public ::testing::Test {
 protected:
  void send(const SDL_Event& e) { router.handle(e, kPoints, kPixels); }
  // `which` tells the mouse; SDL_TOUCH_MOUSEID there marks an event that SDL made out of a touch.
  void mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    send(e);
  }
  void mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    send(e);
  }
  // Here x and y are fractions of the window, 0 to 1 from its top left, where the mouse helpers
  // take whole points.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    send(e);
  }
  void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    send(e);
  }

  InputState input;
  UiSystem ui;
  SdlInputRouter router{input, ui};
};

TEST_F(SdlInputTest, TheMouseIsThePointerInPixelsFromTheBottomLeft) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0);
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown());
  // A mouse position stands for the middle of its point: x = (10 + 0.5) × 2 = 21, and y is
  // flipped, 1920 - (0 + 0.5) × 2 = 1919. The last point, (539, 959), gives (1079, 1) in the same
  // way, still inside the window.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(21, 1919));
  mouseMove(270, 480);
  input.beginFrame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(541, 959));
  mouseButton(SDL_MOUSEBUTTONUP, 539, 959);
  input.beginFrame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(1079, 1));
}

TEST_F(SdlInputTest, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  mouseMove(100, 100, SDL_TOUCH_MOUSEID);
  input.beginFrame();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_FALSE(input.pointerHeld());
  // Dropped events leave no position behind either, so the pointer is still where it started.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(0, 0));
}

TEST_F(SdlInputTest, TheFirstFingerDrivesThePointerAndOthersDoNot) {
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
  input.beginFrame();
  EXPECT_TRUE(input.pointerDown());
  // 0.25 × 1080 = 270 across and (1 - 0.75) × 1920 = 480 up; a finger gets no half-point shift.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);  // a second finger
  finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f);
  finger(SDL_FINGERUP, 8, 0.8f, 0.1f);
  mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);  // a mouse press while a finger is down
  input.beginFrame();
  // The press belongs to finger 7 alone: finger 8 lifting does not end it, and neither finger 8
  // nor the mouse moves it.
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_FALSE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  // The move and the lift fall into one frame, and the release must report the place moved to.
  input.beginFrame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(540, 960));
}

TEST_F(SdlInputTest, KeysMapToBackSpaceAndTheWindowsOwnActions) {
  int fullscreenToggles = 0, quits = 0, focusLosses = 0;
  // The router calls these while it handles the event, so the counts below are read without a
  // beginFrame().
  router.onToggleFullscreen = [&] { ++fullscreenToggles; };
  router.onQuit = [&] { ++quits; };
  router.onFocusLost = [&] { ++focusLosses; };

  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_SPACE);
  input.beginFrame();
  EXPECT_TRUE(input.keyDown(Key::Back));
  EXPECT_TRUE(input.keyDown(Key::Space));
  key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE, 1);  // auto-repeat is no new press
  key(SDL_KEYUP, SDLK_ESCAPE);
  input.beginFrame();
  EXPECT_FALSE(input.keyDown(Key::Back));
  EXPECT_TRUE(input.keyUp(Key::Back));

  key(SDL_KEYDOWN, SDLK_F11);
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1);
  // F11 and Alt+Return count once each; the repeated Alt+Return adds nothing, or holding the keys
  // would flip the window back and forth.
  EXPECT_EQ(fullscreenToggles, 2);

  SDL_Event e{};
  e.type = SDL_QUIT;
  send(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(e);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(focusLosses, 1);
}

TEST_F(SdlInputTest, TypingGoesToTheFocusedFieldAndSpaceIsThenOnlyText) {
  // The scene keeps a pointer to the services, so they and the measurer are declared first and
  // destroyed after it.
  HeadlessTextMeasurer measurer;
  Services services;
  services.text = &measurer;
  services.ui = &ui;
  Scene scene("typing", &services);
  GameObject& canvas = scene.createObject("Canvas", nullptr, true);
  canvas.addComponent<Canvas>();
  InputField& field = scene.createObject("Name", &canvas, true).addComponent<InputField>();
  ui.focus(&field);

  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "Ana ");
  // The typed text holds its space already. Were the space key to add another, the single
  // backspace would leave "Ana " and not "Ana".
  send(e);
  key(SDL_KEYDOWN, SDLK_SPACE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  input.beginFrame();
  EXPECT_FALSE(input.keyDown(Key::Space));
  EXPECT_EQ(field.text(), "Ana");
  // Return gives up the focus as the event is handled, with no beginFrame() in between.
  key(SDL_KEYDOWN, SDLK_RETURN);
  EXPECT_FALSE(field.isFocused());
}

}  // namespace
}  // namespace pinrova::testing
