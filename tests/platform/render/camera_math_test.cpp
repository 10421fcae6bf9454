// The planar-mirror maths (reflection matrix, camera-space plane, oblique near plane) and the
// camera's matrices, overrides and explicit renders.

#include <gmock/gmock.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.hpp"
#include "platform/render/camera_math.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova::testing {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 applyPoint(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

glm::vec3 toNdc(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 c = m * glm::vec4(p, 1.0f);
  return glm::vec3(c) / c.w;
}

TEST(ReflectionMatrixTest, MirrorsPointsThroughThePlaneAndUndoesItself) {
  struct Case {
    glm::vec4 plane;
    glm::vec3 point, mirrored;
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},         // the lane's plane y = 0
      {{0, 1, 0, -0.07f}, {0, 1, 0}, {0, -0.86f, 0}},  // y = 0.07: the clip offset
      {{s, s, 0, 0}, {1, 0, 0}, {0, -1, 0}},         // tilted 45 degrees
  };
  for (const Case& c : cases) {
    const glm::mat4 m = reflectionMatrix(c.plane);
    expectNear(applyPoint(m, c.point), c.mirrored);
    expectNear(applyPoint(m * m, c.point), c.point);
    // The bottom row leaves w alone.
    EXPECT_EQ(glm::vec4(m[0][3], m[1][3], m[2][3], m[3][3]), glm::vec4(0, 0, 0, 1));
  }
}

TEST(ReflectionMatrixTest, MatchesTheWrittenTableEntryByEntry) {
  const glm::vec4 p(0.2f, 0.9f, 0.3f, -1.5f);
  const glm::mat4 m = reflectionMatrix(p);
  // Row r, column c is m[c][r] in glm's column-major storage.
  EXPECT_FLOAT_EQ(m[0][0], 1 - 2 * p.x * p.x);
  EXPECT_FLOAT_EQ(m[1][0], -2 * p.x * p.y);
  EXPECT_FLOAT_EQ(m[3][0], -2 * p.x * p.w);
  EXPECT_FLOAT_EQ(m[2][1], -2 * p.y * p.z);
  EXPECT_FLOAT_EQ(m[3][2], -2 * p.z * p.w);
  EXPECT_FLOAT_EQ(m[2][2], 1 - 2 * p.z * p.z);
}

TEST(CameraSpacePlaneTest, PutsTheOffsetPlaneInTheCamerasSpaceFacingTheChosenSide) {
  // A camera 5 above the lane looking straight down the lane (+z).
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, -10));
  const glm::mat4 view = worldToCameraFromPose(pose);
  const glm::vec4 plane = cameraSpacePlane(view, {0, 0, 0}, {0, 1, 0}, 0.07f, 1.0f);
  expectNear(glm::vec3(plane), {0, 1, 0});
  // A world point on the offset plane is on the camera-space plane; the camera is 4.93 above it.
  const glm::vec3 onPlane = applyPoint(view, {3, 0.07f, 40});
  EXPECT_NEAR(glm::dot(glm::vec3(plane), onPlane) + plane.w, 0.0f, 1e-4f);
  EXPECT_NEAR(plane.w, 4.93f, 1e-4f);

  const glm::vec4 flipped = cameraSpacePlane(view, {0, 0, 0}, {0, 1, 0}, 0.07f, -1.0f);
  expectNear(glm::vec3(flipped), {0, -1, 0});
  EXPECT_NEAR(flipped.w, -plane.w, 1e-4f);
}

TEST(ObliqueProjectionTest, ClipsAtThePlaneAndKeepsTheFarCorner) {
  const glm::mat4 projection = perspectiveProjection(60.0f, 0.5625f, 0.3f, 300.0f);
  // Camera-space plane y = -2 (looking down -z), keeping what is above it.
  const glm::vec4 clip(0, 1, 0, 2);
  const glm::mat4 oblique = obliqueProjection(projection, clip);
  // Points on the plane land on the near plane of clip space.
  for (glm::vec3 p : {glm::vec3(0, -2, -5), glm::vec3(1, -2, -20), glm::vec3(-3, -2, -60)}) {
    EXPECT_NEAR(toNdc(oblique, p).z, -1.0f, 1e-3f) << p.z;
  }
  // Above the plane is inside, below is cut away.
  EXPECT_GT(toNdc(oblique, {0, -1, -10}).z, -1.0f);
  EXPECT_LT(toNdc(oblique, {0, -3, -10}).z, -1.0f);
  // x and y are untouched: the picture is the same, only depth changes.
  expectNear(glm::vec3(glm::vec2(toNdc(oblique, {1, 1, -10})), 0), glm::vec3(glm::vec2(toNdc(projection, {1, 1, -10})), 0));
}

TEST(WorldToCameraTest, LooksAlongTheObjectsForwardAndIgnoresScale) {
  const glm::mat4 pose = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 7, -10)), glm::radians(90.0f),
                                                glm::vec3(0, 1, 0)),
                                    glm::vec3(3.0f));
  const glm::mat4 view = worldToCameraFromPose(pose);
  // Turned 90 degrees about y, the object's +z points along world +x: that is straight ahead (−z).
  expectNear(applyPoint(view, {4, 7, -10}), {0, 0, -4});
  expectNear(applyPoint(view, {0, 9, -10}), {0, 2, 0});
}

class CameraTest : public ::testing::Test {
 protected:
  Scene scene{"camera test"};
  Camera& camera = scene.createObject("cam").addComponent<Camera>();
};

TEST_F(CameraTest, AspectComesFromTheTargetUnlessSet) {
  Camera::setScreenAspect(0.5f);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
  auto texture = RenderTexture::create(256, 128, 16);
  camera.setTargetTexture(texture);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  camera.setAspect(1.5f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.5f);
  camera.resetAspect();
  // A destroyed texture is no target: the camera draws to the screen again.
  texture.reset();
  EXPECT_EQ(camera.targetTexture(), nullptr);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
}

TEST_F(CameraTest, ScriptedMatricesOverrideThePoseUntilReset) {
  camera.transform().setPosition({0, 7, -10});
  const glm::mat4 fromPose = camera.worldToCameraMatrix();
  const glm::mat4 mirrored = fromPose * reflectionMatrix({0, 1, 0, 0});
  camera.setWorldToCameraMatrix(mirrored);
  camera.transform().setPosition({5, 5, 5});
  EXPECT_EQ(camera.worldToCameraMatrix(), mirrored);
  camera.resetWorldToCameraMatrix();
  expectNear(applyPoint(camera.worldToCameraMatrix(), {5, 5, 5}), {0, 0, 0});

  const glm::mat4 custom = glm::ortho(-1.f, 1.f, -1.f, 1.f, 0.1f, 10.f);
  camera.setProjectionMatrix(custom);
  EXPECT_EQ(camera.projectionMatrix(), custom);
  EXPECT_EQ(camera.calculateObliqueMatrix({0, 0, 1, 0}), obliqueProjection(custom, {0, 0, 1, 0}));
  camera.resetProjectionMatrix();
  EXPECT_EQ(camera.projectionMatrix(), perspectiveProjection(60.0f, camera.aspect(), 0.3f, 1000.0f));
}

TEST_F(CameraTest, RenderGoesToTheInstalledHandlerAndIsCountedHeadless) {
  camera.render();
  EXPECT_EQ(camera.renderRequests(), 1u);
  Camera* seen = nullptr;
  Camera::setRenderHandler([&](Camera& c) { seen = &c; });
  camera.render();
  Camera::setRenderHandler({});
  EXPECT_EQ(seen, &camera);
  EXPECT_EQ(camera.renderRequests(), 2u);
}

}  // namespace
}  // namespace pinrova::testing
