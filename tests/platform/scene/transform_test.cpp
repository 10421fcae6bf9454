/*
 * Checks rotation conversion, parent and child transforms, and rectangle placement against values
 * worked out by hand. Euler angles go through quatFromEulerDegrees and eulerDegreesFromQuat, and
 * are compared as angles where the answer is unique and as rotations where it is not. The
 * transform tests share a scene with one parent and one child, set local or world values, and read
 * the other kind back at once, with no frame or wake step in between. The last test places a UI
 * element by anchors, pivot and size, then looks at the scene's list of moved rectangles.
 */
#include "platform/scene/transform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/game_object.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/scene/scene.hpp"

namespace pinrova {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Two rotations are the same when q and -q agree.
void expectSameRotation(glm::quat a, glm::quat b, float tolerance = kTolerance) {
  // The dot product is the cosine of half the angle between the rotations, which is flat near 1. A
  // tolerance of 1e-4 therefore still accepts a difference of about 1.6 degrees, so this check is
  // much coarser than expectNear.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance);
}

// The axis must have unit length, because glm::angleAxis does not normalize it.
glm::quat turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

TEST(EulerAngles, ApplyZThenXThenY) {
  // z first: +x turns to +y; then x: +y turns to +z; then y: +z turns to +x.
  const glm::quat q = quatFromEulerDegrees({90, 90, 90});
  expectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
  // Quaternion products apply from right to left, so the z turn on the right comes first and the y
  // turn last.
  expectSameRotation(q, turn(90, {0, 1, 0}) * turn(90, {1, 0, 0}) * turn(90, {0, 0, 1}));
}

TEST(EulerAngles, RoundTripThroughAQuaternion) {
  // A triple comes back unchanged only if x is within 90 degrees of zero, counted around the
  // circle; x = 100 would return as 80 with y and z shifted by 180. The last two rows sit half a
  // degree from gimbal lock, where precision is lowest.
  const glm::vec3 angles[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},    {0, 0, 60},
                              {10, 20, 30}, {350, 10, 200}, {80, 250, 15}, {275, 100, 300},
                              {89.5f, 30, 40}, {270.5f, 10, 20}};
  for (const glm::vec3 in : angles) {
    SCOPED_TRACE(::testing::Message() << in.x << "," << in.y << "," << in.z);
    const glm::vec3 out = eulerDegreesFromQuat(quatFromEulerDegrees(in));
    // A plain difference, not one modulo 360: a zero angle that came back as 359.99 would fail.
    expectNear(out, in, 0.02f);
    EXPECT_TRUE(out.x >= 0 && out.x < 360 && out.y >= 0 && out.y < 360 && out.z >= 0 && out.z < 360);
  }
}

// With x at 90 or 270, y and z turn about the same line and just their combination survives. At 90
// it is y - z, so {90, 30, 40} and {90, 350, 0} are one rotation; at 270 it is y + z. That is why
// rotations are compared here, not angles.
TEST(EulerAngles, AtGimbalLockGiveTheSameRotation) {
  const glm::vec3 angles[] = {{90, 30, 40}, {270, 30, 40}, {-90, 0, 10}, {90, 0, 0}};
  for (const glm::vec3 in : angles) {
    SCOPED_TRACE(::testing::Message() << in.x << "," << in.y << "," << in.z);
    const glm::quat q = quatFromEulerDegrees(in);
    expectSameRotation(quatFromEulerDegrees(eulerDegreesFromQuat(q)), q);
  }
}

TEST(EulerAngles, WrapNegativeAnglesIntoZeroTo360) {
  expectNear(eulerDegreesFromQuat(quatFromEulerDegrees({-30, -45, -10})), {330, 315, 350}, 0.01f);
}

class TransformTest : public ::testing::Test {
 protected:
  // Must stay ahead of the two references, which are initialized by calling createObject on it.
  Scene scene{"test"};
  GameObject& parent = scene.createObject("parent");
  GameObject& child = scene.createObject("child", &parent);
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalRotation(turn(90, {0, 1, 0}));
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({1, 0, 0});
  child.transform().setLocalRotation(turn(90, {1, 0, 0}));

  // The parent's +x points to world -z, doubled.
  expectNear(child.transform().position(), {10, 0, -2});
  expectSameRotation(child.transform().rotation(), turn(90, {0, 1, 0}) * turn(90, {1, 0, 0}));
  // Step by step: the child's turn takes (0, 1, 0) to (0, 0, 1), its position makes that (1, 0,
  // 1), the parent's scale (2, 0, 2), its turn (2, 0, -2), and its position (12, 0, -2).
  expectNear(child.transform().transformPoint({0, 1, 0}), {12, 0, -2});
  // Directions turn but are neither scaled nor moved.
  expectNear(child.transform().transformDirection({0, 1, 0}), {1, 0, 0});
  expectNear(child.transform().up(), {1, 0, 0});
  expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, SettingTheWorldPoseSolvesForTheLocalOne) {
  parent.transform().setLocalPosition({0, 5, 0});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  child.transform().setPosition({1, 5, 0});
  child.transform().setEulerAngles({0, 0, 90});

  // The world target is (1, 0, 0) away from the parent; undoing the parent's 90 degree turn about
  // z gives (0, -1, 0). The requested world rotation equals the parent's, so the local one is the
  // identity.
  expectNear(child.transform().localPosition(), {0, -1, 0});
  expectSameRotation(child.transform().localRotation(), glm::quat(1, 0, 0, 0));
  expectNear(child.transform().eulerAngles(), {0, 0, 90});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseUnlessToldNot) {
  GameObject& other = scene.createObject("other");
  other.transform().setLocalPosition({3, 0, 0});
  other.transform().setLocalRotation(turn(45, {0, 0, 1}));
  child.transform().setLocalPosition({1, 2, 3});
  child.transform().setLocalRotation(turn(30, {0, 1, 0}));
  // Read before any reparenting, while the parent is still at the origin, so this equals the local
  // position (1, 2, 3).
  const glm::vec3 worldPosition = child.transform().position();
  const glm::quat worldRotation = child.transform().rotation();

  child.transform().setParent(&other.transform());
  EXPECT_EQ(child.parent(), &other);
  EXPECT_EQ(child.path(), "other/child");
  expectNear(child.transform().position(), worldPosition);
  expectSameRotation(child.transform().rotation(), worldRotation);
  EXPECT_TRUE(parent.transform().children().empty());

  child.transform().setParent(nullptr);
  EXPECT_EQ(child.path(), "child");
  // A child without a parent becomes a root and is appended behind the existing ones.
  EXPECT_EQ(scene.roots().back(), &child);
  expectNear(child.transform().position(), worldPosition);

  // With false the local values are kept and read in the new parent's space, so the object moves:
  // (1, 2, 3) turned by 45 degrees and shifted by 3 ends near (2.29, 2.12, 3).
  child.transform().setParent(&other.transform(), false);
  expectNear(child.transform().localPosition(), worldPosition);
  expectNear(child.transform().position(), other.transform().transformPoint(worldPosition));
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  // The refused call leaves both links as they were. Accepting it would make every walk up the
  // parents endless.
  parent.transform().setParent(&child.transform());
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, FindWalksARelativePathIncludingInactiveObjects) {
  GameObject& grandchild = scene.createObject("grandchild", &child);
  child.setActive(false);
  // The path starts below the transform it is called on, so it does not include "parent". An empty
  // path gives null, not the transform itself.
  EXPECT_EQ(parent.transform().find("child/grandchild"), &grandchild.transform());
  EXPECT_EQ(parent.transform().find("child/missing"), nullptr);
  EXPECT_EQ(parent.transform().find(""), nullptr);
}

TEST(RectTransformTest, PlacesItsRectangleByAnchorsPivotAndSize) {
  Scene scene("ui");
  GameObject& panel = scene.createObject("panel", nullptr, true);
  ASSERT_NE(panel.rectTransform(), nullptr);
  RectTransform& rect = *panel.rectTransform();
  EXPECT_EQ(scene.createObject("cube").rectTransform(), nullptr);

  // Stretched across the bottom half of a 400 x 800 parent, 20 units narrower than it.
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({1, 0.5f});
  rect.setPivot({0.5f, 0});
  rect.setSizeDelta({-20, 0});
  rect.setAnchoredPosition({0, 10});
  const Rect local = rect.localRect({400, 800});
  // The anchors span 400 x 400 of the parent and sizeDelta is added to that, giving 380 x 400. The
  // rectangle is relative to its pivot, so min is minus pivot times size: -0.5 * 380 = -190, and
  // 0.
  EXPECT_EQ(local.size, glm::vec2(380, 400));
  EXPECT_EQ(local.min, glm::vec2(-190, 0));
  const Rect parentRect{{-200, -400}, {400, 800}};
  // The anchored area starts at (-200, -400); half its width and none of its height lead to (0,
  // -400), and the anchored position adds 10 to y.
  EXPECT_EQ(rect.pivotInParent(parentRect), glm::vec2(0, -390));

  // The earlier setters may have listed this element already, so the list is cleared to isolate
  // the effect of one change.
  scene.clearMovedRects();
  rect.setSizeDelta({0, 0});
  EXPECT_EQ(scene.movedRects(), std::vector<RectTransform*>{&rect}) << "only this element needs placing again";
}

}  // namespace
}  // namespace pinrova
