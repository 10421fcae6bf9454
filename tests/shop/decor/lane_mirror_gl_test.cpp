// The lane's mirror on a real (hidden) window: a red block and a one-sided sign above the lane show
// in it, upside down where their mirror images lie; a block on layer 4 does not, and neither does
// anything below the lane. Runs on $DISPLAY or a private Xvfb; skips when neither exists.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display_session.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/sdl_window.hpp"
#include "shop/decor/diffuse_reflection.hpp"

namespace pinrova::testing {
namespace {

constexpr glm::ivec2 kSize{240, 180};

struct Pixel {
  int r, g, b;
};

class LaneMirrorGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setEchoToStderr(false);
    std::string why;
    if (!ensureDisplay(why)) GTEST_SKIP() << why;
    WindowConfig config;
    config.width = kSize.x;
    config.height = kSize.y;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    window = SdlWindow::open(config, error);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 window: " << error;
    renderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(renderer->init(error)) << error;
    services.text = &measurer;
    services.ui = &ui;

    GameObject& eye = scene->createObject("camera");
    eye.transform().setPosition({0, 1, -6});
    eye.transform().setEulerAngles({4, 0, 0});
    camera = &eye.addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};

    GameObject& laneObject = scene->createObject("lane");
    laneObject.transform().setLocalScale({10, 1, 40});
    lane = &laneObject.addComponent<MeshRenderer>();
    lane->mesh = "Builtin/quad";
    lane->material().shader = ShaderKind::Lane;
    lane->material().color = {0.25f, 0.25f, 0.25f, 1};
    lane->material().glossiness = 1.0f;
    lane->material().reflectivity = 1.0f;
    lane->castShadows = false;
    mirror = &laneObject.addComponent<DiffuseReflection>();

    block("red", {0, 1, 4}, {1, 0, 0, 1}, 0);
    block("green", {2.5f, 1, 4}, {0, 1, 0, 1}, 4);
    block("blueBelow", {-2.5f, -0.6f, 4}, {0, 0, 1, 1}, 0);  // under the lane: hidden, and never mirrored
    // One-sided, facing the camera: the mirrored view must keep its front face, not cull it.
    block("yellowSign", {-4.5f, 1, 4}, {1, 1, 0, 1}, 0, "Builtin/quad").transform().setEulerAngles({-90, 0, 0});
  }
  void TearDown() override {
    scene.reset();
    renderer.reset();
    window.reset();
    log::setEchoToStderr(true);
  }

  MeshRenderer& block(const char* name, glm::vec3 position, glm::vec4 color, int layer, const char* mesh = "Builtin/cube") {
    GameObject& o = scene->createObject(name);
    o.transform().setPosition(position);
    o.setLayer(layer);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.mesh = mesh;
    r.material().shader = ShaderKind::Unlit;
    r.material().color = color;
    return r;
  }
  void draw() {
    renderer->renderFrame(scene.get(), ui, kSize, 0.0);
    ASSERT_TRUE(renderer->readFrame(frame));
  }
  // Where a world point lands in the picture, (x, y) from the top-left.
  glm::ivec2 onScreen(glm::vec3 world) const {
    const glm::vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x), static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y)};
  }
  Pixel at(glm::ivec2 p) const {
    const std::uint8_t* px = &frame.pixels[(static_cast<std::size_t>(p.y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(p.x)) * 4];
    return {px[0], px[1], px[2]};
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderer> renderer;
  HeadlessTextMeasurer measurer;
  UiSystem ui;
  Services services;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("mirror test", &services);
  Camera* camera = nullptr;
  MeshRenderer* lane = nullptr;
  DiffuseReflection* mirror = nullptr;
  RgbaImage frame;
};

TEST_F(LaneMirrorGlTest, TheLaneShowsWhatStandsOnItMirroredButNotLayerFourNorWhatLiesBelow) {
  // The mirror image of a block's lower half lies just below the lane line, under the block.
  const glm::ivec2 redImage = onScreen({0, -0.65f, 4}), greenImage = onScreen({2.5f, -0.65f, 4});
  const glm::ivec2 blueMirrorSpot = onScreen({-2.5f, 0.4f, 4});  // in the lane, where the block below would mirror to
  draw();
  const Pixel red = at(redImage), green = at(greenImage), blue = at(blueMirrorSpot), bare = at(onScreen({1.25f, -0.65f, 4}));
  const Pixel sign = at(onScreen({-4.5f, -0.86f, 4}));
  EXPECT_GT(red.r, red.g + 60) << "red block's image in the lane";
  EXPECT_LT(red.g, bare.g - 60);
  EXPECT_LT(sign.b, bare.b - 60) << "the sign's face, mirrored";
  EXPECT_LT(green.g, bare.g + 20) << "layer 4 is never reflected";
  EXPECT_LT(blue.b, bare.b + 20) << "nothing from below the lane comes up through the mirror";
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);

  // Without the script the lane keeps its own look there.
  mirror->setEnabled(false);
  draw();
  EXPECT_GT(at(redImage).g, red.g + 60);
}

}  // namespace
}  // namespace pinrova::testing
