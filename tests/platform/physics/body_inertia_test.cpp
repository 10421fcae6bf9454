// Inertia the world computes from shapes, checked against closed-form solids.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/physics/physics_world.hpp"

namespace pinrova {
namespace {

// Checks the moments of inertia that a physics world derives from a body's shape and mass against
// textbook formulas for the same solid. A table of cases pairs each shape with a mass, three
// expected moments and a tolerance. The parameterised test makes one body per case in a fresh
// world and compares axis by axis, without stepping the world. Moments are taken about the body's
// origin in its own axes, so where a shape sits relative to that origin changes the answer.
std::vector<glm::vec3> cubePoints(float half, glm::vec3 offset) {
  std::vector<glm::vec3> points;
  for (float x : {-half, half})
    for (float y : {-half, half})
      for (float z : {-half, half}) points.push_back(glm::vec3(x, y, z) + offset);
  return points;
}

ShapeDef cylinderHull(float radius, float halfHeight, int segments) {
  // Two rim points are enough: taking the convex hull of the two rings closes the flat ends.
  const std::vector<glm::vec2> profile{{radius, -halfHeight}, {radius, halfHeight}};
  return ShapeDef::convexHull(revolveProfile(profile, segments));
}

struct InertiaCase {
  std::string name;
  ShapeDef shape;
  float mass;
  glm::vec3 expected;
  float relativeTolerance;
};

// Capsule along y, radius r, straight part of length h: cylinder plus two hemispheres moved out.
glm::vec3 capsuleInertia(float mass, float r, float h) {
  const float cylinder = glm::pi<float>() * r * r * h;
  const float sphere = 4.0f / 3.0f * glm::pi<float>() * r * r * r;
  const float density = mass / (cylinder + sphere);
  const float mc = cylinder * density;
  const float mh = sphere * density / 2.0f;
  // A hemisphere's centre of mass lies 3r/8 beyond its flat face, and moving it out by h/2 adds h
  // * h / 4 + 3 * h * r / 8. At h = 0 the line shrinks to a solid sphere's 0.4 * m * r * r.
  const float across = mc * (h * h / 12.0f + r * r / 4.0f) + 2.0f * mh * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
  const float along = mc * r * r / 2.0f + 2.0f * mh * 0.4f * r * r;
  return {across, along, across};
}

std::vector<InertiaCase> inertiaCases() {
  const float m = 6.0f;
  // The cube of side 2 and mass 6 gives 6 / 12 * (4 + 4) = 4 on each axis. The two spheres of mass
  // 1 give 2 * 0.4 * 0.25 = 0.2 along the line joining them and 0.2 + 2 * 1 = 2.2 across it.
  return {
      {"CubeHull", ShapeDef::convexHull(cubePoints(1.0f, glm::vec3(0.0f))), m, glm::vec3(4.0f), 1e-4f},
      // The origin is the centre of mass, so a hull set off from it turns about a far axis.
      {"CubeHullAboveItsOrigin", ShapeDef::convexHull(cubePoints(1.0f, {0.0f, 1.0f, 0.0f})), m,
       glm::vec3(4.0f + m, 4.0f, 4.0f + m), 1e-4f},
      {"CylinderHull", cylinderHull(1.0f, 1.0f, 128), 1.0f, glm::vec3(7.0f / 12.0f, 0.5f, 7.0f / 12.0f), 2e-3f},
      {"Capsule", ShapeDef::capsule(0.5f, 1.0f), 3.0f, capsuleInertia(3.0f, 0.5f, 2.0f), 1e-4f},
      {"CompoundOfTwoSpheres",
       ShapeDef::compound({{ShapeDef::sphere(0.5f), {-1.0f, 0.0f, 0.0f}}, {ShapeDef::sphere(0.5f), {1.0f, 0.0f, 0.0f}}}),
       2.0f, glm::vec3(0.2f, 2.2f, 2.2f), 1e-4f},
      // A box turned 90° about z swaps its x and y moments.
      {"CompoundWithTurnedBox",
       ShapeDef::compound({{ShapeDef::box({2.0f, 1.0f, 0.5f}), glm::vec3(0.0f),
                            glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1))}}),
       12.0f, glm::vec3(17.0f, 5.0f, 20.0f), 1e-4f},
  };
}

class BodyInertia : public ::testing::TestWithParam<InertiaCase> {};

TEST_P(BodyInertia, MatchesTheClosedFormSolid) {
  const InertiaCase& c = GetParam();
  PhysicsWorld world;
  BodyDef def;
  def.shape = c.shape;
  def.mass = c.mass;
  const BodyId body = world.createBody(def);
  ASSERT_TRUE(world.isValid(body));
  const glm::vec3 inertia = world.getLocalInertia(body);
  for (int axis = 0; axis < 3; ++axis) {
    // The tolerance scales with the expected moment, so that moment must be positive: 10 at 1e-4
    // allows an error of 0.001.
    EXPECT_NEAR(inertia[axis], c.expected[axis], c.relativeTolerance * c.expected[axis]) << "axis " << axis;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BodyInertia, ::testing::ValuesIn(inertiaCases()),
                         [](const auto& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace pinrova
