// The decorative scripts: the touch-turned display spin, the pulsing spinner, the camera switcher's
// buttons and the screenshot key; and that a scene file can place all of them.

#include <gmock/gmock.h>

#include <cmath>

#include "decor_fixture.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/ui/canvas.hpp"
#include "shop/decor/camera_control.hpp"
#include "shop/decor/diffuse_reflection.hpp"
#include "shop/decor/rotate.hpp"
#include "shop/decor/rotate_object.hpp"
#include "shop/decor/screenshot_capture.hpp"

namespace pinrova::testing {
namespace {

// The difference of two angles in degrees, in -180..180.
float angleBetween(float a, float b) { return std::remainder(a - b, 360.0f); }

// The base fixture has started the engine by the time this constructor runs, so the display object
// can be made in the initializer list.
class SpinTest : public DecorFixture {
 protected:
  SpinTest() : spinner(object("display").addComponent<rotate>()) {}
  // The press lasts one tick. The release is queued after that tick, so the scripts see it only
  // when the caller ticks again.
  void touch() {
    engine->input().pushPointerDown({100, 100});
    tick();
    engine->input().pushPointerUp({100, 100});
  }
  float yaw() const { return spinner.transform().eulerAngles().y; }
  rotate& spinner;
};

TEST_F(SpinTest, SpinsAboutItsOwnUpAxisAtItsSpeed) {
  spinner.transform().setEulerAngles({0, 0, 20});  // leaning: the spin is about its own up axis
  const glm::vec3 up = spinner.transform().up(), forward = spinner.transform().forward();
  runFor(1.0);
  EXPECT_NEAR(glm::length(spinner.transform().up() - up), 0.0f, 1e-4f);
  // The turn is measured as the angle between the old and new forward directions, because the yaw
  // of a leaning object is not its turn about its own axis.
  const float turned = glm::degrees(std::acos(glm::dot(spinner.transform().forward(), forward)));
  // The default speed is 30 degrees per second. One frame turns it by half a degree, so the
  // tolerance allows for about one frame more or less.
  EXPECT_NEAR(turned, 30.0f, 0.6f);
}

TEST_F(SpinTest, ATouchGivesOneFullTurnOfTwelveSecondsUprightAndIgnoresTouchesMeanwhile) {
  spinner.transform().setEulerAngles({10, 40, 5});
  touch();
  EXPECT_TRUE(spinner.isRotating);
  EXPECT_NEAR(spinner.transform().eulerAngles().x, 0.0f, 1e-3f) << "upright as soon as the turn starts";
  runFor(6.0);
  // A half turn may come out as +180 or −180, depending on rounding, so the sign is dropped.
  EXPECT_NEAR(std::abs(angleBetween(yaw(), 40.0f)), 180.0f, 1.5f) << "half way round after half the time";
  touch();  // ignored: the same turn goes on
  engine->input().pushPointerDown({5, 5});
  // With the 6 seconds before it this makes about 11.8, just short of the 12 that 360 degrees take
  // at 30 per second. The next 0.4 seconds cross the end while the pointer is still down.
  runFor(5.8);  // held down: never a second start
  EXPECT_TRUE(spinner.isRotating);
  runFor(0.4);
  EXPECT_FALSE(spinner.isRotating);
  // The release gets a tick of its own, so the touch that follows counts as a new press.
  engine->input().pushPointerUp({5, 5});
  tick();
  touch();
  EXPECT_TRUE(spinner.isRotating) << "a new touch after the turn starts another";
}

TEST_F(SpinTest, AtSpeedZeroATouchTurnNeverEnds) {
  spinner.rotationSpeed = 0.0f;
  touch();
  // Twenty seconds is well past the twelve of a normal turn. The turn ends by the angle covered,
  // which never grows at speed zero, and so further touches stay ignored as well.
  runFor(20.0);
  EXPECT_TRUE(spinner.isRotating);
  const float before = yaw();
  touch();
  tick(10);
  EXPECT_EQ(yaw(), before);
}

TEST(PingPong, RisesToItsLengthAndFallsBack) {
  struct Case {
    float t, expected;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.1f, 0.1f}, Case{0.4f, 0.4f}, Case{0.7f, 0.1f}, Case{0.8f, 0.0f},
                       Case{1.0f, 0.2f}, Case{-0.1f, 0.1f}, Case{80.3f, 0.3f}}) {
    // With length 0.4 the period is 0.8, so 0.7 gives 0.8 − 0.7 = 0.1 and 1.0 gives 0.2. Negative
    // time mirrors, and 80.3 is a hundred periods plus 0.3.
    EXPECT_NEAR(pingPong(c.t, 0.4f), c.expected, 1e-4f) << c.t;
  }
  // The scale rises from 0.8 to 1.2 in 1.2 seconds and falls back in the same time, so a whole
  // pulse takes 2.4 seconds.
  EXPECT_NEAR(pulseScale(0.0), 0.8f, 1e-5f);
  EXPECT_NEAR(pulseScale(0.6), 1.0f, 1e-5f);
  EXPECT_NEAR(pulseScale(1.2), 1.2f, 1e-5f);
  EXPECT_NEAR(pulseScale(2.4), 0.8f, 1e-5f);
}

TEST_F(DecorFixture, RotateObjectSpinsOnGameTimeAndPulsesOnRealTimeEvenWhilePaused) {
  GameObject& coin = object("coin");
  // The z scale differs from x and y so the loop below can show that the pulse leaves it alone.
  coin.transform().setLocalScale({1, 1, 2.5f});
  rotateObject& script = coin.addComponent<rotateObject>();
  script.rotationDir = {0, 2, 0};
  runFor(1.0);
  EXPECT_EQ(script.thisTransform, &coin.transform());
  // A rotationDir of 2 gives 14 degrees in one second, or 7 degrees per second for each unit.
  EXPECT_NEAR(coin.transform().eulerAngles().y, 14.0f, 0.3f);

  engine->time().setTimeScale(0.0);
  const float yawWhenPaused = coin.transform().eulerAngles().y;
  std::vector<float> scales;
  // Frames are counted here because runFor waits for game time, which stands still at scale zero,
  // and would never return. 150 frames just cover one pulse of 2.4 seconds, so both the smallest
  // and the largest scale are met.
  for (int frame = 0; frame < 150; ++frame) {  // 2.5 s of real time
    tick();
    scales.push_back(coin.transform().localScale().x);
    EXPECT_EQ(coin.transform().localScale().y, scales.back());
    EXPECT_EQ(coin.transform().localScale().z, 2.5f);
  }
  EXPECT_EQ(coin.transform().eulerAngles().y, yawWhenPaused);
  EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.8f, 0.01f);
  EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.2f, 0.01f);
}

class CameraSwitchTest : public DecorFixture {
 protected:
  // Starts with cm shown, sc hidden and no camera chosen yet. Three cameras are needed because the
  // switch buttons go to index 2.
  CameraSwitchTest() {
    GameObject& holder = object("switcher");
    control = &holder.addComponent<cameracontrol>();
    control->canvas = &object("Canvas").addComponent<Canvas>();
    for (const char* name : {"cam0", "cam1", "cam2"}) control->cameras.push_back(&object(name).addComponent<Camera>());
    control->cm = &object("cm");
    control->sc = &object("sc");
    control->sc->setActive(false);
  }
  // As a button does: by name.
  void press(const char* method) { ClassRegistry::instance().callMethod(*control, method, {}); }
  cameracontrol* control = nullptr;
};

TEST_F(CameraSwitchTest, SwitchesTheInterfaceCameraAndSwapsTheGroups) {
  struct Step {
    const char* button;
    int camera;
    bool cmShown, scShown;
  };
  // SwitchToNextCamera leaves sc as it was, shown or hidden; BackCamera always restores camera 0.
  const Step steps[] = {{"SwitchToNextCamera", 2, false, false}, {"BackCamera", 0, true, false},
                        {"SwitchToCamera", 2, false, true},      {"SwitchToNextCamera", 2, false, true},
                        {"BackCamera", 0, true, false},          {"BackCamera", 0, true, false}};
  // The steps share one switcher, so each row starts from the state the row before it left. The
  // trace names the button when a row fails.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    press(s.button);
    EXPECT_EQ(control->drawingCamera(), control->cameras[static_cast<std::size_t>(s.camera)]);
    EXPECT_EQ(control->cm->activeSelf(), s.cmShown);
    EXPECT_EQ(control->sc->activeSelf(), s.scShown);
  }
  EXPECT_EQ(errorLines(), 0);
}

TEST_F(CameraSwitchTest, TooFewCamerasIsLoggedAndTheGroupsStillSwap) {
  // Leaves indices 0 and 1, so index 2 no longer exists. No camera had been drawn with before, so
  // drawingCamera stays null, while sc and cm must swap all the same.
  control->cameras.resize(2);
  press("SwitchToCamera");
  EXPECT_TRUE(logs.contains("no camera 2"));
  EXPECT_EQ(control->drawingCamera(), nullptr);
  EXPECT_TRUE(control->sc->activeSelf());
  EXPECT_FALSE(control->cm->activeSelf());
}

class ScreenshotTest : public DecorFixture {
 protected:
  ScreenshotTest() : capture(object("screenshotTool").addComponent<ScreenshotCapture>()) {
    capture.width = 1080;
    capture.height = 1920;
    // Stands in for the real capture: it notes the file name and size and reports success. The
    // handler is static and holds this object's pointer.
    ScreenshotCapture::setCaptureHandler([this](const std::string& file, int w, int h) {
      shots.push_back(file + " " + std::to_string(w) + "x" + std::to_string(h));
      return true;
    });
  }
  // Removes the handler before shots is destroyed, otherwise the static would keep a pointer to a
  // dead test object.
  ~ScreenshotTest() override { ScreenshotCapture::setCaptureHandler({}); }
  // Leaves the key held. A caller that wants a second shot must queue the release first.
  void pressSpace() {
    engine->input().pushKeyDown(Key::Space);
    tick();
  }
  ScreenshotCapture& capture;
  std::vector<std::string> shots;
};

TEST_F(ScreenshotTest, TheSpaceKeySavesOneScreenshotAtTheSetResolutionPerPress) {
  tick(3);
  pressSpace();
  tick(5);  // held: no second shot
  engine->input().pushKeyUp(Key::Space);
  // The release needs a tick of its own, so that the next key-down is seen as a new press. The new
  // size and name are then read at that press.
  tick();
  capture.width = 540;
  capture.height = 960;
  capture.fileName = "lane.png";
  pressSpace();
  EXPECT_THAT(shots, ::testing::ElementsAre("screenshot.png 1080x1920", "lane.png 540x960"));
  EXPECT_EQ(screenshotHeight(720, 1280), 1280);
}

TEST_F(ScreenshotTest, ABadSizeIsLoggedAndNothingIsTakenAndWithoutAWindowTheKeyDoesNothing) {
  capture.height = 0;
  pressSpace();
  EXPECT_TRUE(logs.contains("cannot be taken"));
  engine->input().pushKeyUp(Key::Space);
  capture.height = 1920;
  ScreenshotCapture::setCaptureHandler({});
  pressSpace();
  // The recording handler was still set for the first press, so an empty list shows that the zero
  // height was refused before the handler was called.
  EXPECT_TRUE(shots.empty());
}

TEST_F(DecorFixture, ASceneFilePlacesTheMirrorAndTheDecorationsWithTheirFields) {
  dir.write("scenes/decor.json", R"({"objects": [
    {"name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}]},
    {"name": "cam0", "components": [{"type": "Camera"}]},
    {"name": "lane", "layer": 8, "components": [
      {"type": "MeshRenderer", "shader": "Lane"},
      {"type": "DiffuseReflection", "m_TextureSize": 128, "m_ClipPlaneOffset": 0.02, "m_ReflectLayers": 1536,
       "m_DisablePixelLights": false}]},
    {"name": "display", "components": [{"type": "rotate", "rotationSpeed": 45, "rotationAmount": 180}]},
    {"name": "coin", "components": [{"type": "rotateObject", "rotationDir": [0, 1, 0.5]}]},
    {"name": "tool", "components": [{"type": "ScreenshotCapture", "width": 720, "height": 1280}]},
    {"name": "switcher", "components": [{"type": "cameracontrol", "canvas": "Canvas",
      "cameras": ["cam0", "cam0", "cam0"], "cm": "display", "sc": "coin"}]}]})");
  // Stops the test if loading fails, since the lines below use the loaded objects without checking
  // that they were found.
  ASSERT_TRUE(engine->scenes().loadNow("decor")) << engine->lastError();
  Scene& s = scene();
  const auto* mirror = s.find("lane")->getComponent<DiffuseReflection>();
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->m_TextureSize, 128);
  EXPECT_FLOAT_EQ(mirror->m_ClipPlaneOffset, 0.02f);
  // 1536 is 512 + 1024, the bits of layers 9 and 10. The lane itself is on layer 8 and so is not
  // in its own reflection mask.
  EXPECT_EQ(mirror->m_ReflectLayers, 1536u);
  EXPECT_FALSE(mirror->m_DisablePixelLights);
  EXPECT_EQ(s.find("display")->getComponent<rotate>()->rotationAmount, 180.0f);
  EXPECT_EQ(s.find("coin")->getComponent<rotateObject>()->rotationDir, glm::vec3(0, 1, 0.5f));
  // The scene gives this tool a width and height but no file name, so the class default must
  // survive loading.
  EXPECT_EQ(s.find("tool")->getComponent<ScreenshotCapture>()->fileName, "screenshot.png");
  const auto* control = s.find("switcher")->getComponent<cameracontrol>();
  // The scene lists the same camera three times, and the list must keep all three entries instead
  // of merging them.
  EXPECT_EQ(control->cameras.size(), 3u);
  EXPECT_EQ(control->sc, s.find("coin"));
  EXPECT_NE(control->canvas, nullptr);
}

}  // namespace
}  // namespace pinrova::testing
