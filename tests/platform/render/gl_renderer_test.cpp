// The OpenGL renderer on a real (hidden) window: shaders in both dialects, what lands where on
// screen, camera order and masks, render textures and the mirror pattern, the interface over the
// scene, text, particles, screenshots, and no allocation once a frame is warm.
// Runs on $DISPLAY, or on a private Xvfb with Mesa's software renderer; skips when neither exists.

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "display_session.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/gl_text_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/runtime_images.hpp"
#include "platform/scene/scene.hpp"
#include "platform/text/font_library.hpp"
#include "platform/text/freetype_text_measurer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/sdl_window.hpp"

// Counts this binary's C++ allocations, to prove a warm frame makes none. GCC takes the
// malloc/free pair of a replaced global new and delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Every form that can pair with the deletes below, so no allocation of this binary (the GL
// driver's included) is freed by a delete of another family.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace pinrova::testing {
namespace {

constexpr glm::ivec2 kSize{160, 120};

struct Pixel {
  int r, g, b;
};

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    log::setEchoToStderr(false);
    std::string why;
    if (!ensureDisplay(why)) {
      skipReason() = why;
      return;
    }
    WindowConfig config;
    config.width = kSize.x;
    config.height = kSize.y;
    config.hidden = true;
    config.vsync = false;
    std::string error;
    window() = SdlWindow::open(config, error);
    if (!window()) {
      skipReason() = "no OpenGL 3.3 window: " + error;
      return;
    }
    renderer() = std::make_unique<GlRenderer>();
    if (!renderer()->init(error)) {
      skipReason() = error;
      renderer().reset();
    }
  }
  static void TearDownTestSuite() {
    renderer().reset();
    window().reset();
    log::setEchoToStderr(true);
  }
  static std::unique_ptr<SdlWindow>& window() {
    static std::unique_ptr<SdlWindow> w;
    return w;
  }
  static std::unique_ptr<GlRenderer>& renderer() {
    static std::unique_ptr<GlRenderer> r;
    return r;
  }
  static std::string& skipReason() {
    static std::string s;
    return s;
  }

  void SetUp() override {
    if (!renderer()) GTEST_SKIP() << skipReason();
    services.text = &measurer;
    services.ui = &ui;
  }

  GameObject& object(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  Camera& camera(glm::vec3 position, glm::vec4 background = {0, 0, 1, 1}) {
    Camera& c = object("camera", position).addComponent<Camera>();
    c.clearFlags = CameraClearFlags::SolidColor;
    c.backgroundColor = background;
    return c;
  }
  MeshRenderer& mesh(const std::string& name, const std::string& meshName, glm::vec3 position, glm::vec4 color,
                     ShaderKind shader = ShaderKind::Unlit) {
    MeshRenderer& r = object(name, position).addComponent<MeshRenderer>();
    r.mesh = meshName;
    r.material().color = color;
    r.material().shader = shader;
    return r;
  }
  // An interface canvas laid out at the frame's own size.
  GameObject& frameCanvas() {
    GameObject& canvas = scene.createObject("Canvas", nullptr, true);
    canvas.addComponent<Canvas>().setReferenceResolution(glm::vec2(kSize));
    return canvas;
  }
  // An interface canvas with one red image over the frame's right quarter.
  void redStripOverTheRightQuarter() {
    GameObject& canvas = frameCanvas();
    GameObject& strip = scene.createObject("Strip", &canvas, true);
    strip.rectTransform()->setAnchorMin({0.75f, 0});
    strip.rectTransform()->setAnchorMax({1, 1});
    strip.rectTransform()->setSizeDelta({0, 0});
    strip.addComponent<Image>().color = {1, 0, 0, 1};
  }
  // A white text in a box on `canvas`, placed from the canvas's bottom-left corner.
  Text& label(GameObject& canvas, const std::string& name, const char* utf8, glm::vec2 position, glm::vec2 size,
              int fontSize) {
    GameObject& box = scene.createObject(name, &canvas, true);
    box.rectTransform()->setAnchorMin({0, 0});
    box.rectTransform()->setAnchorMax({0, 0});
    box.rectTransform()->setPivot({0, 0});
    box.rectTransform()->setAnchoredPosition(position);
    box.rectTransform()->setSizeDelta(size);
    Text& t = box.addComponent<Text>();
    t.setText(utf8);
    t.setFontSize(fontSize);
    t.setAlignment(TextAlignment::MiddleCenter);
    t.color = {1, 1, 1, 1};
    return t;
  }
  // Pixels of rows [top, bottom) (from the top) bright enough to be the texts' white.
  int inkInRows(int top, int bottom) const {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < kSize.x; ++x) ink += at(x, y).r > 128 ? 1 : 0;
    }
    return ink;
  }
  void draw() {
    renderer()->renderFrame(&scene, ui, kSize, 0.0);
    ASSERT_TRUE(renderer()->readFrame(frame));
  }
  // (x, y) from the top-left corner, as in the image.
  Pixel at(int x, int y) const {
    const std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  HeadlessTextMeasurer measurer;
  UiSystem ui;
  Services services;
  Scene scene{"gl test", &services};
  RgbaImage frame;
};

TEST_F(GlRendererTest, EveryShaderBuildsAsGlsl330AndAsGlslEs300) {
  // Every shader, and the lit one in each of its variants.
  auto buildAll = [](GlslDialect dialect) {
    std::string error;
    for (const ShaderSource* source : shaders::kAll) {
      GlProgram program;
      EXPECT_TRUE(program.build(*source, dialect, error)) << source->name << ": " << error;
    }
    for (int variant = 0; variant < 8; ++variant) {
      const std::string defines = litDefines(variant & 1, variant & 2, variant & 4);
      GlProgram program;
      EXPECT_TRUE(program.build(shaders::kLit, dialect, error, defines)) << defines << error;
    }
  };
  buildAll(GlslDialect::Desktop330);
  WindowConfig config;
  config.width = config.height = 64;
  config.hidden = true;
  config.openGlEs = true;
  std::string error;
  std::unique_ptr<SdlWindow> es = SdlWindow::open(config, error);
  if (!es) {
    window()->makeCurrent();
    GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
  }
  buildAll(GlslDialect::Es300);
  es.reset();
  window()->makeCurrent();
}

TEST_F(GlRendererTest, TheBowlersRightIsTheScreensRightAndFacesPointOutward) {
  camera({0, 0, -5});
  mesh("red", "Builtin/cube", {-1.5f, 0, 0}, {1, 0, 0, 1});
  mesh("green", "Builtin/cube", {1.5f, 0, 0}, {0, 1, 0, 1});
  draw();
  const Pixel left = at(kSize.x / 2 - 30, kSize.y / 2), right = at(kSize.x / 2 + 30, kSize.y / 2);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.g, 40);
  EXPECT_GT(right.g, 200);
  EXPECT_LT(right.r, 40);
  // Between them the blue background shows, exactly as cleared.
  const Pixel middle = at(kSize.x / 2, kSize.y / 2);
  EXPECT_EQ(middle.b, 255);
  EXPECT_EQ(middle.r, 0);
}

TEST_F(GlRendererTest, LitSurfacesAreShadedByTheKeyLight) {
  camera({0, 0, -5}, {0, 0, 0, 1});
  mesh("ball", "Builtin/sphere", {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}, ShaderKind::Standard).transform().setLocalScale(glm::vec3(3.0f));
  draw();
  // The default key light is overhead: the top of the ball is brighter than its underside.
  const Pixel top = at(kSize.x / 2, kSize.y / 2 - 25), bottom = at(kSize.x / 2, kSize.y / 2 + 25);
  EXPECT_GT(top.r, bottom.r + 40);
  EXPECT_GT(bottom.r, 5);  // the sky fill still reaches it
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderWithTheirOwnMasks) {
  Camera& first = camera({0, 0, -5});
  first.cullingMask = ~(1u << 5);
  Camera& overlay = camera({0, 0, -5});
  overlay.depth = 1;
  overlay.clearFlags = CameraClearFlags::Depth;
  overlay.cullingMask = 1u << 5;
  mesh("world", "Builtin/cube", {-1.5f, 0, 0}, {1, 0, 0, 1});
  MeshRenderer& ui3d = mesh("menuBall", "Builtin/cube", {1.5f, 0, 0}, {0, 1, 0, 1});
  ui3d.gameObject().setLayer(5);
  draw();
  EXPECT_GT(at(kSize.x / 2 - 30, kSize.y / 2).r, 200);  // the first camera's, kept by a depth-only clear
  EXPECT_GT(at(kSize.x / 2 + 30, kSize.y / 2).g, 200);  // only the overlay draws layer 5

  overlay.cullingMask = 0;
  draw();
  EXPECT_EQ(at(kSize.x / 2 + 30, kSize.y / 2).b, 255);
}

// The mirror pattern: right before the lane is drawn, a script renders a hidden camera into a
// render texture and gives it to the lane's material.
class Mirror : public Component, public RenderObjectListener {
 public:
  Camera* reflectionCamera = nullptr;
  std::shared_ptr<RenderTexture> texture;
  int calls = 0;
  bool inside = false;  // the reflection camera sees the mirror too: no mirror in the mirror
  void onWillRenderObject(Camera& current) override {
    if (inside) return;
    inside = true;
    ++calls;
    EXPECT_EQ(Camera::current(), &current);
    reflectionCamera->render();
    EXPECT_EQ(Camera::current(), &current);
    gameObject().getComponent<MeshRenderer>()->material().setTexture("_ReflectionTex", texture);
    inside = false;
  }
};

TEST_F(GlRendererTest, AScriptCanRenderIntoATextureRightBeforeItsObjectIsDrawn) {
  camera({0, 0, -5});
  Camera& hidden = camera({0, 0, -5}, {0, 1, 0, 1});
  hidden.setEnabled(false);
  hidden.cullingMask = 0;  // it only clears to green
  auto texture = RenderTexture::create(64, 64, 16);
  hidden.setTargetTexture(texture);

  MeshRenderer& lane = mesh("lane", "Builtin/quad", {0, 0, 0}, {0, 0, 0, 1}, ShaderKind::Lane);
  lane.transform().setLocalEulerAngles({-90, 0, 0});  // face the camera
  lane.transform().setLocalScale(glm::vec3(3.0f));
  lane.material().reflectivity = 1.0f;
  lane.material().glossiness = 1.0f;
  Mirror& mirror = lane.gameObject().addComponent<Mirror>();
  mirror.reflectionCamera = &hidden;
  mirror.texture = texture;
  draw();
  EXPECT_EQ(mirror.calls, 1);
  EXPECT_EQ(hidden.renderRequests(), 1u);
  const Pixel centre = at(kSize.x / 2, kSize.y / 2);
  EXPECT_GT(centre.g, 150);  // the texture's green, through the lane's blend
  EXPECT_LT(centre.b, 60);
  EXPECT_EQ(at(2, 2).b, 255);

  // A texture destroyed by its owner leaves the material with nothing, not with freed memory.
  mirror.texture.reset();
  texture.reset();
  draw();
  EXPECT_LT(at(kSize.x / 2, kSize.y / 2).g, 100);
}

TEST_F(GlRendererTest, RenderTexturesDrawTheLowDetailMeshAndTheScreenTheFullOne) {
  camera({0, 0, -5});
  Camera& mirrorCamera = camera({0, 0, -5});
  mirrorCamera.depth = -1;
  const auto texture = RenderTexture::create(64, 64, 16);
  mirrorCamera.setTargetTexture(texture);
  MeshRenderer& box = mesh("box", "Builtin/cube", {0, 0, 0}, {1, 1, 1, 1});
  const int cube = 12, quad = 2;
  struct Case {
    std::string lowDetail;
    int triangles;  // the texture's draw and the screen's
  };
  for (const Case& c : {Case{"", cube + cube}, Case{"Builtin/quad", quad + cube},
                        Case{"Meshes/notGenerated", cube + cube}}) {  // a missing one falls back
    box.lowDetailMesh = c.lowDetail;
    draw();
    EXPECT_EQ(renderer()->stats().triangles, c.triangles) << "low detail '" << c.lowDetail << "'";
    EXPECT_GT(at(kSize.x / 2, kSize.y / 2).g, 200);
  }
}

TEST_F(GlRendererTest, TheScreenDrawsTheLowDetailMeshWhileTheObjectIsSmallOnIt) {
  // A unit cube's bounds (radius 0.87) 5 away under a 60 degree view span 0.3 of the scene's
  // height, which is 0.75 of the frame's.
  camera({0, 0, -5});
  MeshRenderer& box = mesh("box", "Builtin/cube", {0, 0, 0}, {1, 1, 1, 1});
  box.lowDetailMesh = "Builtin/quad";
  const float span = 0.3f * 0.75f * static_cast<float>(kSize.y);
  struct Case {
    float belowPixels;
    int triangles;
  };
  for (const Case& c : {Case{0.0f, 12}, Case{span * 0.7f, 12}, Case{span * 1.3f, 2}}) {
    box.lowDetailBelowPixels = c.belowPixels;
    draw();
    EXPECT_EQ(renderer()->stats().triangles, c.triangles) << "below " << c.belowPixels << " pixels";
  }
}

TEST_F(GlRendererTest, TheInterfaceDrawsOverTheSceneWithGroupAlpha) {
  camera({0, 0, -5}, {0, 0, 1, 1});
  GameObject& canvas = frameCanvas();
  GameObject& panel = scene.createObject("Panel", &canvas, true);
  panel.rectTransform()->setAnchorMin({0, 0.5f});
  panel.rectTransform()->setAnchorMax({1, 1});
  panel.rectTransform()->setSizeDelta({0, 0});
  panel.addComponent<Image>().color = {1, 0, 0, 1};
  panel.addComponent<CanvasGroup>().setAlpha(0.5f);
  draw();
  const Pixel topHalf = at(kSize.x / 2, 10), bottomHalf = at(kSize.x / 2, kSize.y - 10);
  EXPECT_NEAR(topHalf.r, 128, 3);
  EXPECT_NEAR(topHalf.b, 127, 3);
  EXPECT_EQ(bottomHalf.b, 255);
  EXPECT_EQ(renderer()->stats().uiCommands, 1);

  const auto file = std::filesystem::temp_directory_path() / "pinrova_gl_test_shot.png";
  ASSERT_TRUE(renderer()->saveScreenshot(file));
  const auto saved = loadImageFile(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, kSize.x);
  EXPECT_EQ(saved->height, kSize.y);
  EXPECT_EQ(saved->pixels, frame.pixels);
}

TEST_F(GlRendererTest, TheSmallerSceneFillsTheFrameAndTheInterfaceStaysSharp) {
  // The scene is drawn at the render scale and stretched over the frame; the interface comes
  // after, at the frame's own size.
  camera({0, 0, -5}, {0, 0, 1, 1});
  mesh("box", "Builtin/cube", {0, 0, 0}, {1, 1, 1, 1});
  redStripOverTheRightQuarter();
  draw();
  EXPECT_GT(at(kSize.x / 2, kSize.y / 2).g, 200);  // the box, in the middle still
  for (const glm::ivec2 p : {glm::ivec2{0, 0}, glm::ivec2{0, kSize.y - 1}, glm::ivec2{kSize.x * 3 / 4 - 1, 0},
                             glm::ivec2{kSize.x * 3 / 4 - 1, kSize.y - 1}}) {
    EXPECT_EQ(at(p.x, p.y).b, 255) << "background missing at " << p.x << "," << p.y;
    EXPECT_EQ(at(p.x, p.y).r, 0) << p.x << "," << p.y;
  }
  // The strip's edge falls between two pixels, with no blend across it.
  for (int y : {1, kSize.y / 2, kSize.y - 2}) {
    EXPECT_EQ(at(kSize.x * 3 / 4 - 1, y).r, 0) << "row " << y;
    EXPECT_EQ(at(kSize.x * 3 / 4, y).r, 255) << "row " << y;
    EXPECT_EQ(at(kSize.x * 3 / 4, y).b, 0) << "row " << y;
  }
}

TEST_F(GlRendererTest, AWindowFrameMatchesTheTextureFrameAndAnInterfaceOnlyFrameKeepsNoScene) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 1, 1});
  mesh("box", "Builtin/cube", {0, 0, 0}, {1, 1, 1, 1});
  redStripOverTheRightQuarter();
  draw();
  const RgbaImage offWindow = frame;
  renderer()->renderFrame(&scene, ui, kSize, 0.0, FrameTarget::Window);
  ASSERT_TRUE(renderer()->readFrame(frame));
  EXPECT_EQ(frame.pixels, offWindow.pixels);

  // With no camera left the scene passes are skipped: the frame is cleared, not the last scene.
  cam.setEnabled(false);
  draw();
  EXPECT_EQ(at(kSize.x / 4, kSize.y / 2).b, 0);
  EXPECT_EQ(at(kSize.x / 2, kSize.y / 2).g, 0);
  EXPECT_EQ(at(kSize.x - 1, kSize.y / 2).r, 255);
}

TEST_F(GlRendererTest, TextShowsInLatinDevanagariAndUrdu) {
  FontLibrary fonts;
  if (fonts.empty()) GTEST_SKIP() << "no fonts installed (fonts-noto-core, fonts-dejavu-core)";
  GlTextRenderer text(fonts);
  renderer()->setTextRenderer(&text);
  camera({0, 0, -5}, {0, 0, 0, 1});
  GameObject& canvas = frameCanvas();
  const char* lines[] = {"Strike!", "\xE0\xA4\xB8\xE0\xA5\x82\xE0\xA4\x9A\xE0\xA4\xA8\xE0\xA4\xBE",
                         "\xD8\xA7\xD8\xB7\xD9\x84\xD8\xA7\xD8\xB9"};
  for (int i = 0; i < 3; ++i) {
    label(canvas, "Line" + std::to_string(i), lines[i], {0, static_cast<float>(80 - 40 * i)}, {160, 40}, 24);
  }
  draw();
  // Each band of the screen has ink, and the ink is the text's white.
  for (int band = 0; band < 3; ++band) EXPECT_GT(inkInRows(band * 40 + 5, band * 40 + 35), 40) << "line " << band;
  const std::uint64_t layouts = text.layoutCount();
  draw();
  EXPECT_EQ(text.layoutCount(), layouts);  // unchanged texts are not shaped again
  renderer()->setTextRenderer(nullptr);
}

TEST_F(GlRendererTest, TextsShownForTheFirstTimeOnAWarmFrameAllocateNothing) {
  // As the scorecard after a throw: many short texts at once, in glyphs not drawn before.
  FontLibrary fonts;
  if (fonts.empty()) GTEST_SKIP() << "no fonts installed (fonts-noto-core, fonts-dejavu-core)";
  GlTextRenderer text(fonts);
  renderer()->setTextRenderer(&text);
  camera({0, 0, -5}, {0, 0, 0, 1});
  GameObject& canvas = frameCanvas();
  // Made before the text already shown, so their entries go in front of its.
  GameObject& card = scene.createObject("Card", &canvas, true);
  card.setActive(false);
  const char* cells[] = {"7", "/", "X", "29", "300", "", "9", "48"};
  constexpr int kCells = 40;
  for (int i = 0; i < kCells; ++i) {
    label(card, "Cell" + std::to_string(i), cells[i % 8], {static_cast<float>(i % 10 * 16), static_cast<float>(i / 10 * 16)},
          {16, 16}, 10);
  }
  label(canvas, "Title", "Frame", {0, 80}, {160, 40}, 20);
  for (int i = 0; i < 3; ++i) renderer()->renderFrame(&scene, ui, kSize, 0.0);
  card.setActive(true);
  const std::uint64_t layouts = text.layoutCount();

  const long before = gAllocations.load();
  renderer()->renderFrame(&scene, ui, kSize, 0.0);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(text.layoutCount(), layouts + kCells);

  // Every text kept its own layout: nothing is laid out again, and all of them show.
  draw();
  EXPECT_EQ(text.layoutCount(), layouts + kCells);
  EXPECT_GT(inkInRows(0, 40), 40) << "the title";
  EXPECT_GT(inkInRows(kSize.y - 64, kSize.y), 100) << "the cells";
  renderer()->setTextRenderer(nullptr);
}

TEST_F(GlRendererTest, ATextHiddenLongEnoughIsForgottenAndLaidOutAgainWhileTheOthersKeepTheirs) {
  FontLibrary fonts;
  if (fonts.empty()) GTEST_SKIP() << "no fonts installed (fonts-noto-core, fonts-dejavu-core)";
  GlTextRenderer text(fonts);
  renderer()->setTextRenderer(&text);
  GameObject& canvas = frameCanvas();
  label(canvas, "Top", "Strike", {0, 80}, {160, 40}, 24);
  Text& middle = label(canvas, "Middle", "Spare", {0, 40}, {160, 40}, 24);
  label(canvas, "Bottom", "Gutter", {0, 0}, {160, 40}, 24);
  draw();
  const std::uint64_t layouts = text.layoutCount();

  // Two forgetting rounds of the renderer (every 600 frames) without it.
  middle.gameObject().setActive(false);
  for (int i = 0; i < 1200; ++i) renderer()->renderFrame(&scene, ui, kSize, 0.0);
  middle.gameObject().setActive(true);
  draw();
  EXPECT_EQ(text.layoutCount(), layouts + 1) << "only the forgotten text is laid out again";
  for (int band = 0; band < 3; ++band) EXPECT_GT(inkInRows(band * 40 + 5, band * 40 + 35), 40) << "line " << band;
  renderer()->setTextRenderer(nullptr);
}

TEST_F(GlRendererTest, ParticlesDrawAsBillboards) {
  camera({0, 0, -5}, {0, 0, 0, 1});
  ParticleSystem& p = object("sparks", {0, 0, 0}).addComponent<ParticleSystem>();
  p.startSize = {2.0f, 2.0f};
  p.startSpeed = {0.0f, 0.0f};
  p.shapeRadius = 0.0f;
  p.startColor = {1, 1, 0, 1};
  p.endColor = {1, 1, 0, 1};
  p.emissionRate = 0.0f;
  p.emit(1);
  draw();
  const Pixel centre = at(kSize.x / 2, kSize.y / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.b, 40);
  EXPECT_EQ(at(2, 2).r, 0);
}

TEST_F(GlRendererTest, SlantedEdgesAreSmoothedAndFlatColourIsLeftAlone) {
  // Flat unlit colours give a hard two-colour edge unless the edge filter blends it.
  camera({0, 0, -5}, {0, 0, 0, 1});
  GameObject& square = mesh("square", "Builtin/cube", {0, 0, 0}, {1, 1, 1, 1}).gameObject();
  square.transform().setLocalScale(glm::vec3(3.0f));
  square.transform().setEulerAngles({0, 0, 30});
  draw();
  const Pixel centre = at(kSize.x / 2, kSize.y / 2), corner = at(2, 2);
  int blended = 0;
  for (int y = 0; y < kSize.y; ++y) {
    for (int x = 0; x < kSize.x; ++x) blended += at(x, y).r > 30 && at(x, y).r < centre.r - 30 ? 1 : 0;
  }
  EXPECT_GT(blended, 60) << "the square's slanted edges show no intermediate shades";
  EXPECT_EQ(corner.r, 0);  // the background, exactly as cleared
  EXPECT_EQ(at(kSize.x / 2 + 3, kSize.y / 2 + 2).r, centre.r);
}

TEST_F(GlRendererTest, TheLanesWoodStaysSharpFarAway) {
  // Boards along the lane (stripes across u), seen from just above it: far away the texture is
  // squeezed along the lane many times more than across it, and one filtered sample would blur
  // the boards into grey.
  RuntimeImage boards{64, 256, {}};
  for (int y = 0; y < boards.height; ++y) {
    for (int x = 0; x < boards.width; ++x) {
      const std::uint8_t v = (x / 16) % 2 ? 255 : 0;
      boards.pixels.insert(boards.pixels.end(), {v, v, v, 255});
    }
  }
  const std::string texture = RuntimeImages::instance().add("Test/boards", std::move(boards));
  Camera& view = camera({0, 1.0f, -50}, {0, 0, 0, 1});
  view.transform().setEulerAngles({4, 0, 0});
  MeshRenderer& lane = mesh("lane", "Builtin/quad", {0, 0, 0}, {1, 1, 1, 1}, ShaderKind::Lane);
  lane.transform().setLocalScale({6, 1, 100});
  lane.material().setTexture("_MainTex", texture);
  draw();
  // The farthest row where the lane is 16 pixels wide (four boards of four pixels), some 40
  // units away: there its wood is squeezed about nine times.
  int row = 0, laneWidth = 0;
  for (int y = 0; y < kSize.y && laneWidth < 16; ++y) {
    int lit = 0;
    for (int x = 0; x < kSize.x; ++x) lit += at(x, y).r + at(x, y).g + at(x, y).b > 0 ? 1 : 0;
    row = y, laneWidth = lit;
  }
  ASSERT_GT(laneWidth, 10) << "the lane is not in the picture";
  int darkest = 255, brightest = 0;
  for (int x = kSize.x / 2 - laneWidth / 3; x <= kSize.x / 2 + laneWidth / 3; ++x) {
    darkest = std::min(darkest, at(x, row).r);
    brightest = std::max(brightest, at(x, row).r);
  }
  EXPECT_GT(brightest - darkest, 60) << "row " << row << ": the boards blurred together";
}

TEST_F(GlRendererTest, AWarmFrameAllocatesNothing) {
  camera({0, 0, -5});
  for (int i = 0; i < 12; ++i) {
    mesh("pin" + std::to_string(i), "Builtin/cylinder", {static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1.0f, 0},
         {1, 1, 1, 1}, ShaderKind::Standard);
  }
  GameObject& canvas = scene.createObject("Canvas", nullptr, true);
  canvas.addComponent<Canvas>();
  for (int i = 0; i < 20; ++i) scene.createObject("Image" + std::to_string(i), &canvas, true).addComponent<Image>();
  // A best-fit text, as the scoreboard's: fitting it measures the text at many sizes.
  FontLibrary fonts;
  FreeTypeTextMeasurer fontMeasurer(fonts);
  GlTextRenderer text(fonts);
  if (!fonts.empty()) {
    services.text = &fontMeasurer;
    renderer()->setTextRenderer(&text);
    GameObject& label = scene.createObject("Score", &canvas, true);
    label.rectTransform()->setSizeDelta({60, 20});
    Text& t = label.addComponent<Text>();
    t.setText("Frame 10: 300");
    t.setBestFit(true);
    t.setMinFontSize(6);
    t.setMaxFontSize(40);
  }
  for (int i = 0; i < 3; ++i) renderer()->renderFrame(&scene, ui, kSize, 0.0);
  const long before = gAllocations.load();
  for (int i = 0; i < 10; ++i) renderer()->renderFrame(&scene, ui, kSize, 0.0);
  EXPECT_EQ(gAllocations.load() - before, 0);
  renderer()->setTextRenderer(nullptr);
}

}  // namespace
}  // namespace pinrova::testing
