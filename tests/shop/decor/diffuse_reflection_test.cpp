// The lane's mirror without a GPU: what the reflection camera looks like at the moment it is asked
// to render (recorded by a render handler), the texture and camera upkeep, the recursion guard and
// the clean-up.

#include <gmock/gmock.h>

#include <cmath>

#include <glm/gtc/matrix_access.hpp>

#include "decor_fixture.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_state.hpp"
#include "shop/decor/diffuse_reflection.hpp"

namespace pinrova::testing {
namespace {

// What a reflection camera looked like when it was told to render.
struct RenderCall {
  Camera* camera = nullptr;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  std::uint32_t cullingMask = 0;
  const RenderTexture* target = nullptr;  // not owned: the mirror's texture must be free to go
  bool invertCulling = false;
  int pixelLightCount = -1;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
};

void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Sets up one lane with a mirror and one main camera, and records each camera render. The render
// handler, the current camera and the render state are static, not part of the fixture, so the
// destructor has to reset them or they would leak into the next test.
class MirrorTest : public DecorFixture {
 protected:
  MirrorTest() {
    Camera::setRenderHandler([this](Camera& c) {
      // Everything is copied at this moment because the mirror puts the camera position, the
      // culling flag and the pixel light count back once the render is over; a test that looked
      // after draw() would see only the restored values.
      calls.push_back({&c, c.worldToCameraMatrix(), c.projectionMatrix(), c.cullingMask, c.targetTexture().get(),
                       render_state::invertCulling(), render_state::pixelLightCount(), c.transform().position(),
                       c.transform().eulerAngles()});
      if (whileRendering) whileRendering(c);
    });
    GameObject& laneObject = object("lane");
    lane = &laneObject.addComponent<MeshRenderer>();
    lane->material().shader = ShaderKind::Lane;
    lane->sharedMaterials().push_back(Material{});  // a plain second material: no "_ReflectionTex"
    mirror = &laneObject.addComponent<DiffuseReflection>();
    mainCamera = &addCamera("camera", {0, 7, -10}, {14, 0, 0});
  }
  ~MirrorTest() override {
    Camera::setRenderHandler({});
    Camera::setCurrent(nullptr);
    render_state::setPixelLightCount(4);
    render_state::setInvertCulling(false);
  }

  Camera& addCamera(const std::string& name, glm::vec3 position, glm::vec3 euler) {
    GameObject& o = object(name, position);
    o.transform().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
  // What the renderer does right before it draws the lane with `camera`.
  void draw(Camera& camera, DiffuseReflection* which = nullptr) {
    // The mirror needs a current camera as well as the argument: with none set it stops before
    // making anything, as the direct call at the end of the stop test shows.
    Camera::setCurrent(&camera);
    (which ? which : mirror)->onWillRenderObject(camera);
    Camera::setCurrent(nullptr);
  }
  std::size_t objectsNamed(const std::string& prefix) {
    std::size_t n = 0;
    // `rfind(prefix, 0) == 0` is a starts-with test. `&&` binds tighter than `?:`, so a root adds
    // 1 only when it matches and is not marked destroyed; children of roots are not counted.
    for (GameObject* root : scene().roots()) n += root->name().rfind(prefix, 0) == 0 && !root->isDestroyed() ? 1 : 0;
    return n;
  }

  MeshRenderer* lane = nullptr;
  DiffuseReflection* mirror = nullptr;
  Camera* mainCamera = nullptr;
  std::vector<RenderCall> calls;
  std::function<void(Camera&)> whileRendering;
};

// The mirror image of `p` in the plane through `onPlane` with unit normal `n`, worked out directly.
glm::vec3 mirrored(glm::vec3 p, glm::vec3 onPlane, glm::vec3 n) { return p - 2.0f * glm::dot(p - onPlane, n) * n; }

struct PoseCase {
  const char* name;
  glm::vec3 mirrorPosition, mirrorEuler, cameraPosition, cameraEuler;
};

TEST_F(MirrorTest, ReflectionCameraSeesTheWorldMirroredInTheObjectsUpPlaneAndNothingBehindIt) {
  const PoseCase cases[] = {
      {"flat lane, game camera", {0, 0, 0}, {0, 0, 0}, {0, 7, -10}, {14, 0, 0}},
      {"raised, moved lane; camera turned", {3, 2, 40}, {0, 0, 0}, {-2, 9, 20}, {25, 30, 5}},
      {"tilted mirror", {0, 1, 5}, {0, 0, 30}, {4, 6, -8}, {20, -10, 0}},
      // Seen from below, the up direction is still the normal and the kept side is still its side.
      {"upside-down mirror, camera below", {0, 0, 0}, {180, 0, 0}, {0, -6, -10}, {-20, 0, 0}},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    mirror->transform().setPosition(c.mirrorPosition);
    mirror->transform().setEulerAngles(c.mirrorEuler);
    mainCamera->transform().setPosition(c.cameraPosition);
    mainCamera->transform().setEulerAngles(c.cameraEuler);
    draw(*mainCamera);
    ASSERT_EQ(calls.size(), 1u);
    const RenderCall& r = calls[0];
    EXPECT_NE(r.camera, mainCamera);
    EXPECT_EQ(r.camera, mirror->reflectionCameraFor(*mainCamera));

    const glm::vec3 n = mirror->transform().up();
    // The mirroring plane sits m_ClipPlaneOffset along the normal from the object, not through its
    // origin. With a flat mirror at 0 and an offset d, a camera at height 7 is mirrored to 7 - 2 *
    // (7 - d) = -7 + 2d.
    const glm::vec3 onPlane = c.mirrorPosition + n * mirror->m_ClipPlaneOffset;
    // Any point seen by the reflection camera lands where its mirror image lands for the main camera.
    const glm::mat4 mainView = mainCamera->worldToCameraMatrix();
    for (glm::vec3 p : {glm::vec3(1, 2, 30), glm::vec3(-3, 0.5f, 8), c.mirrorPosition}) {
      expectNear(glm::vec3(r.view * glm::vec4(p, 1.0f)), glm::vec3(mainView * glm::vec4(mirrored(p, onPlane, n), 1.0f)));
    }
    // Placed at the mirrored camera position while rendering, with its x angle cleared; back afterwards.
    expectNear(r.position, mirrored(c.cameraPosition, onPlane, n));
    // `remainder` folds the angle into -180..180, so 360 and 0 count as equal. The same folding
    // lets the y angles below match when they differ by a full turn.
    EXPECT_NEAR(std::remainder(r.euler.x, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(r.euler.y - mainCamera->transform().eulerAngles().y, 360.0f), 0.0f, 1e-3f);
    // `r.position` is the copy taken during the render; this reads the same camera after draw()
    // and finds it at the main camera's own position, not the mirrored one.
    expectNear(r.camera->transform().position(), c.cameraPosition);

    // The near plane is the mirror: clip space's near plane (row 2 + row 3) is the mirror plane in
    // the reflection camera's space, keeping the side the normal points to; x and y are the main camera's.
    const glm::mat4 mainProjection = mainCamera->projectionMatrix();
    EXPECT_EQ(glm::row(r.projection, 0), glm::row(mainProjection, 0));
    EXPECT_EQ(glm::row(r.projection, 1), glm::row(mainProjection, 1));
    // OpenGL keeps a point when z >= -w in clip space, which is the same as dot(row 2 + row 3, v)
    // >= 0. The sum is therefore the near plane itself, in camera space, with positive values on
    // the visible side.
    const glm::vec4 nearPlane = glm::row(r.projection, 2) + glm::row(r.projection, 3);
    auto side = [&](glm::vec3 world) { return glm::dot(nearPlane, r.view * glm::vec4(world, 1.0f)); };
    EXPECT_NEAR(side(onPlane + mirror->transform().right() * 3.0f), 0.0f, 1e-3f);
    EXPECT_GT(side(onPlane + n * 0.5f), 0.0f) << "above the mirror is drawn";
    EXPECT_LT(side(onPlane - n * 0.5f), 0.0f) << "below the mirror is cut away";
  }
}

TEST_F(MirrorTest, DrawsIntoTheSharedTextureWithCullingInvertedAndLayerFourLeftOut) {
  struct MaskCase {
    std::uint32_t reflectLayers, expected;
  };
  // Bit 4 is removed from whatever mask is asked for: 0x610 has bits 4, 9 and 10 and gives 0x600,
  // while 0x10 has nothing else and gives an empty mask. The render still happens with an empty
  // mask, as the size check in the loop requires.
  for (const MaskCase c : {MaskCase{0xffffffffu, 0xffffffefu}, MaskCase{0x10u, 0u}, MaskCase{0x610u, 0x600u},
                           MaskCase{0u, 0u}}) {
    calls.clear();
    mirror->m_ReflectLayers = c.reflectLayers;
    draw(*mainCamera);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].cullingMask, c.expected) << std::hex << c.reflectLayers;
    // A reflection reverses the winding of each triangle, so without the inversion back-face
    // culling would drop the faces that should be seen.
    EXPECT_TRUE(calls[0].invertCulling);
    EXPECT_EQ(calls[0].target, mirror->m_ReflectionTexture.get());
    EXPECT_FALSE(render_state::invertCulling()) << "restored after the render";
    EXPECT_FALSE(DiffuseReflection::s_InsideRendering);
  }
  const RenderTexture& texture = *mirror->m_ReflectionTexture;
  EXPECT_EQ(texture.width(), 256);
  EXPECT_EQ(texture.height(), 256);
  EXPECT_EQ(texture.depthBits(), 16);
  EXPECT_EQ(texture.name, "__MirrorReflection" + std::to_string(mirror->instanceId()));
  EXPECT_TRUE(texture.isPowerOfTwo);
  EXPECT_TRUE(texture.hideAndDontSave);
  // Handed to the lane material; the plain material has no such property and is left alone.
  ASSERT_NE(lane->sharedMaterials()[0].texture("_ReflectionTex"), nullptr);
  // The material holds the texture weakly, hence the lock(): the mirror's own shared pointer is
  // what keeps it alive, and freeing it leaves the material pointing at nothing.
  EXPECT_EQ(lane->sharedMaterials()[0].texture("_ReflectionTex")->render.lock(), mirror->m_ReflectionTexture);
  EXPECT_EQ(lane->sharedMaterials()[1].texture("_ReflectionTex"), nullptr);
}

TEST_F(MirrorTest, PixelLightsAreOffOnlyWhileTheReflectionRendersAndOnlyWhenAsked) {
  // 3 differs from both the record's default and the value the fixture restores. The first draw
  // relies on m_DisablePixelLights being on from the start; the second records 3, which also shows
  // that the first one put the count back.
  render_state::setPixelLightCount(3);
  draw(*mainCamera);
  mirror->m_DisablePixelLights = false;
  draw(*mainCamera);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].pixelLightCount, 0);
  EXPECT_EQ(calls[1].pixelLightCount, 3);
  EXPECT_EQ(render_state::pixelLightCount(), 3);
}

TEST_F(MirrorTest, EachCameraGetsItsOwnReflectionCameraAndAllShareOneTextureMadeOnce) {
  Camera& second = addCamera("second", {2, 5, -4}, {10, 5, 0});
  for (int frame = 0; frame < 3; ++frame) {
    draw(*mainCamera);
    draw(second);
  }
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 2u);
  EXPECT_EQ(objectsNamed("Mirror Refl Camera"), 2u);
  const std::string prefix = "Mirror Refl Camera id" + std::to_string(mirror->instanceId()) + " for ";
  Camera* forMain = mirror->reflectionCameraFor(*mainCamera);
  Camera* forSecond = mirror->reflectionCameraFor(second);
  ASSERT_TRUE(forMain && forSecond);
  EXPECT_EQ(forMain->gameObject().name(), prefix + std::to_string(mainCamera->instanceId()));
  EXPECT_EQ(forSecond->gameObject().name(), prefix + std::to_string(second.instanceId()));
  // They never draw by themselves: only when the mirror asks.
  EXPECT_FALSE(forMain->enabled());
  EXPECT_NE(forMain->gameObject().getComponent<Skybox>(), nullptr);
  EXPECT_NE(forMain->gameObject().getComponent<FlareLayer>(), nullptr);
  ASSERT_EQ(calls.size(), 6u);
  for (const RenderCall& call : calls) EXPECT_EQ(call.target, calls[0].target);
  EXPECT_EQ(calls[0].camera, forMain);
  EXPECT_EQ(calls[1].camera, forSecond);
}

TEST_F(MirrorTest, ChangingTheTextureSizeReplacesTheTextureOnTheNextDraw) {
  draw(*mainCamera);
  // Held weakly because a shared pointer here would keep the old texture alive, and the expiry
  // check after the resize could not pass.
  std::weak_ptr<RenderTexture> first = mirror->m_ReflectionTexture;
  draw(*mainCamera);
  EXPECT_EQ(mirror->m_ReflectionTexture, first.lock()) << "same size: kept";
  mirror->m_TextureSize = 128;
  EXPECT_EQ(mirror->m_ReflectionTexture, first.lock()) << "replaced only when drawn";
  draw(*mainCamera);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(mirror->m_ReflectionTexture->width(), 128);
  EXPECT_EQ(mirror->m_OldReflectionTextureSize, 128);
  EXPECT_EQ(lane->material().texture("_ReflectionTex")->render.lock(), mirror->m_ReflectionTexture);
}

TEST_F(MirrorTest, HidingTheLaneOrTheScriptFreesEverythingAndTheNextDrawMakesItAgain) {
  // Both ways of switching the mirror off must lead to the same clean-up. Each round draws first,
  // so there is something to free, and the second round starts from what the first one made again.
  for (bool hideObject : {true, false}) {
    SCOPED_TRACE(hideObject ? "object hidden" : "script disabled");
    draw(*mainCamera);
    std::weak_ptr<RenderTexture> texture = mirror->m_ReflectionTexture;
    GameObject* cameraObject = &mirror->reflectionCameraFor(*mainCamera)->gameObject();
    if (hideObject) mirror->gameObject().setActive(false);
    else mirror->setEnabled(false);
    EXPECT_TRUE(texture.expired());
    EXPECT_TRUE(cameraObject->isDestroyed());
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    EXPECT_TRUE(lane->material().texture("_ReflectionTex")->render.expired()) << "the lane points at nothing";
    tick();
    EXPECT_EQ(objectsNamed("Mirror Refl Camera"), 0u);

    mirror->gameObject().setActive(true);
    mirror->setEnabled(true);
    draw(*mainCamera);
    EXPECT_NE(mirror->m_ReflectionTexture, nullptr);
    EXPECT_EQ(objectsNamed("Mirror Refl Camera"), 1u);
    EXPECT_EQ(lane->material().texture("_ReflectionTex")->render.lock(), mirror->m_ReflectionTexture);
  }
}

TEST_F(MirrorTest, NoReflectionOfAReflectionWhenTheReflectionCameraDrawsMirrorsAgain) {
  GameObject& otherObject = object("otherMirror", {0, 0, 50});
  otherObject.addComponent<MeshRenderer>().material().shader = ShaderKind::Lane;
  DiffuseReflection& other = otherObject.addComponent<DiffuseReflection>();
  // The reflection camera sees both mirrors: the renderer asks each of them again, from inside.
  whileRendering = [&](Camera& reflectionCamera) {
    EXPECT_TRUE(DiffuseReflection::s_InsideRendering);
    draw(reflectionCamera);
    draw(reflectionCamera, &other);
  };
  draw(*mainCamera);
  // A nested render would go through the same handler and add a second record. The flag is static,
  // so it stops `other` as well as `mirror`, and it does so before `other` makes a texture.
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(other.m_ReflectionTexture, nullptr);
  EXPECT_FALSE(DiffuseReflection::s_InsideRendering);
  EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u) << "no reflection camera for a reflection camera";
}

TEST_F(MirrorTest, StopsQuietlyWithoutACameraARendererOrWhenSwitchedOff) {
  struct StopCase {
    const char* name;
    std::function<void()> breakIt, restore;
  };
  const StopCase cases[] = {
      {"renderer disabled", [&] { lane->setEnabled(false); }, [&] { lane->setEnabled(true); }},
      {"no material", [&] { lane->sharedMaterials().clear(); }, [&] { lane->sharedMaterials().emplace_back(); }},
  };
  // Each case breaks one thing, draws and repairs it, so the cases do not add up. The records and
  // objects are checked once at the end, where a single render or leftover from either case would
  // show.
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    draw(*mainCamera);
    c.restore();
  }
  // Called directly because draw() would set a current camera. The renderer is enabled and has a
  // material again by now, so the missing camera is the one reason left to stop.
  mirror->onWillRenderObject(*mainCamera);  // no camera is rendering
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(mirror->m_ReflectionTexture, nullptr);
  EXPECT_EQ(objectsNamed("Mirror Refl Camera"), 0u);
  EXPECT_EQ(errorLines(), 0);
}

TEST_F(MirrorTest, ReflectionCameraCopiesTheLensAndClearingOfTheCameraItMirrors) {
  Camera& src = *mainCamera;
  src.clearFlags = CameraClearFlags::Skybox;
  src.backgroundColor = {0.2f, 0.3f, 0.4f, 0.0f};
  src.nearClipPlane = 0.5f;
  src.farClipPlane = 250.0f;
  src.fieldOfView = 48.0f;
  src.orthographicSize = 7.0f;
  src.setAspect(0.5625f);
  Skybox& sky = src.gameObject().addComponent<Skybox>();
  sky.material = "Sky/alley";
  draw(src);
  Camera& dest = *mirror->reflectionCameraFor(src);
  EXPECT_EQ(dest.clearFlags, CameraClearFlags::Skybox);
  EXPECT_EQ(dest.backgroundColor, src.backgroundColor);
  EXPECT_EQ(dest.nearClipPlane, 0.5f);
  EXPECT_EQ(dest.farClipPlane, 250.0f);
  EXPECT_EQ(dest.fieldOfView, 48.0f);
  EXPECT_EQ(dest.orthographicSize, 7.0f);
  EXPECT_FALSE(dest.orthographic);
  EXPECT_FLOAT_EQ(dest.aspect(), 0.5625f) << "the screen's shape, not the square texture's";
  // This reference stays good for the second draw because the mirror keeps one reflection camera
  // per source camera and only updates its settings.
  Skybox& destSky = *dest.gameObject().getComponent<Skybox>();
  EXPECT_TRUE(destSky.enabled());
  EXPECT_EQ(destSky.material, "Sky/alley");

  sky.material.clear();  // a sky box without a look: the reflection's is switched off
  draw(src);
  EXPECT_FALSE(destSky.enabled());
  DiffuseReflection::UpdateCameraModes(src, nullptr);  // nothing to copy into
}

TEST(MirrorMaths, ReflectionMatrixFillsEveryElementAndTheCameraPlaneUsesTheClipOffset) {
  glm::mat4 m(42.0f);
  const glm::vec4 plane(0.0f, 1.0f, 0.0f, -0.07f);
  DiffuseReflection::CalculateReflectionMatrix(m, plane);
  // glm takes the elements column by column, so the last line is the translation: -2 * d * n with
  // d = -0.07 and n = (0, 1, 0) gives y = 0.14. A point at height 1 then lands at -1 + 0.14 =
  // -0.86, mirrored in the plane y = 0.07.
  const glm::mat4 expected(1, 0, 0, 0,  //
                           0, -1, 0, 0,  //
                           0, 0, 1, 0,  //
                           0, 0.14f, 0, 1);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], expected[c][r], 1e-6f) << c << "," << r;
  }

  Camera cam;  // unattached: the identity view
  DiffuseReflection script;
  script.m_ClipPlaneOffset = 0.5f;
  // The point moves along the normal by the offset before the plane is built: y = 2 + 0.5 = 2.5,
  // so w = -dot(n, point) = -2.5.
  const glm::vec4 p = script.CameraSpacePlane(cam, {0, 2, 0}, {0, 1, 0}, 1.0f);
  EXPECT_EQ(p, glm::vec4(0, 1, 0, -2.5f));
  // A sign of -1 negates all four numbers: the plane is the same, the offset still follows the
  // unsigned normal, and only the kept side changes.
  EXPECT_EQ(script.CameraSpacePlane(cam, {0, 2, 0}, {0, 1, 0}, -1.0f), glm::vec4(0, -1, 0, 2.5f));
}

}  // namespace
}  // namespace pinrova::testing
