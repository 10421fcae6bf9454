/*
 * Fills in ShapeDef values for the kinds of shape a body can have, and turns a profile into the
 * points of a solid of revolution. Each factory sets the type and the fields that go with it and
 * leaves the rest, the margin included, at their defaults. Sizes, point counts and indices are
 * stored unchecked.
 */
#include "platform/physics/shape_def.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace pinrova {

ShapeDef ShapeDef::sphere(float radius) {
  ShapeDef def;
  def.type = ShapeType::Sphere;
  def.radius = radius;
  return def;
}

ShapeDef ShapeDef::box(glm::vec3 halfExtents) {
  ShapeDef def;
  def.type = ShapeType::Box;
  def.halfExtents = halfExtents;
  return def;
}

ShapeDef ShapeDef::capsule(float radius, float halfHeight) {
  ShapeDef def;
  def.type = ShapeType::Capsule;
  def.radius = radius;
  def.halfHeight = halfHeight;
  return def;
}

ShapeDef ShapeDef::convexHull(std::vector<glm::vec3> points) {
  ShapeDef def;
  def.type = ShapeType::ConvexHull;
  def.points = std::move(points);
  return def;
}

ShapeDef ShapeDef::compound(std::vector<ShapeChild> children) {
  ShapeDef def;
  def.type = ShapeType::Compound;
  def.children = std::move(children);
  return def;
}

ShapeDef ShapeDef::triangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
  ShapeDef def;
  def.type = ShapeType::TriangleMesh;
  def.vertices = std::move(vertices);
  def.indices = std::move(indices);
  return def;
}

std::vector<glm::vec3> revolveProfile(std::span<const glm::vec2> radiusAndHeight, int segments) {
  // The clamp also keeps the division below from meeting zero and the size_t cast from meeting a
  // negative count.
  segments = std::max(segments, 3);
  std::vector<glm::vec3> points;
  points.reserve(radiusAndHeight.size() * static_cast<std::size_t>(segments));
  for (const glm::vec2& ring : radiusAndHeight) {
    if (ring.x <= 0.0f) {
      points.emplace_back(0.0f, ring.y, 0.0f);
      continue;
    }
    for (int i = 0; i < segments; ++i) {
      // i stops short of segments, so the first point is not repeated: 4 segments give 0, 90, 180
      // and 270 degrees.
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
      points.emplace_back(ring.x * std::cos(angle), ring.y, ring.x * std::sin(angle));
    }
  }
  return points;
}

}  // namespace pinrova
