#pragma once
// Collision shape definitions: plain data, no Bullet.
//
// Every shape is given in its body's own frame. The body's origin is its centre of mass:
// it is the point a body's position refers to and the point it turns about. A pin whose
// centre of mass sits 38% up its height therefore has its points from y = -0.38 h to
// y = +0.62 h. To build from a model whose origin is elsewhere (a pin's base), subtract the
// centre of mass from its points first.
//
// Surfaces lie where the definition puts them, give or take the margin (Bullet's collision
// margin, which keeps its contact tests robust):
//   sphere, capsule  exact, whatever the margin;
//   box              exact outside; the margin rounds its edges inward;
//   convex hull      `margin` outside the points' hull. Against a box, its corners on the box's
//                    faces (and the box's corners in it) are the contact points, so a flat base
//                    stands on its whole rim from the first touch;
//   triangle mesh    `margin` outside its triangles.
// With the default 0.01 units (about a millimetre) none of this shows. A box's margin is kept
// under half its thinnest side.
//
// Mass is spread evenly through the volume, and the inertia is taken about the origin from that,
// so a shape set off its origin turns about a far axis, as it should. Only the diagonal of the
// inertia is used: keep a shape's axes of symmetry along the body's axes (turned objects, boxes).

#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pinrova {

enum class ShapeType : std::uint8_t {
  Sphere,        // radius
  Box,           // halfExtents
  Capsule,       // radius and halfHeight, its axis along y
  ConvexHull,    // points; the hull of them is the shape
  Compound,      // children, each a sphere, box, capsule or convex hull
  TriangleMesh,  // vertices and indices; static bodies only
};

struct ShapeChild;

struct ShapeDef {
  ShapeType type = ShapeType::Sphere;
  float radius = 0.5f;                  // sphere, capsule
  glm::vec3 halfExtents{0.5f};          // box
  float halfHeight = 0.5f;              // capsule: half the distance between its two cap centres
  std::vector<glm::vec3> points;        // convex hull (at least four, not all in one plane)
  std::vector<ShapeChild> children;     // compound
  std::vector<glm::vec3> vertices;      // triangle mesh
  std::vector<std::uint32_t> indices;   // triangle mesh, three per triangle, counter-clockwise seen from outside
  float margin = 0.01f;                 // game units (1 unit = 0.117 m, so about a millimetre)

  static ShapeDef sphere(float radius);
  static ShapeDef box(glm::vec3 halfExtents);
  static ShapeDef capsule(float radius, float halfHeight);
  static ShapeDef convexHull(std::vector<glm::vec3> points);
  static ShapeDef compound(std::vector<ShapeChild> children);
  static ShapeDef triangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
};

// One part of a compound, placed in the body's frame.
struct ShapeChild {
  ShapeDef shape;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Points of a solid of revolution about the y axis: each profile entry is (radius, y), and
// every ring gets `segments` points (at least 3). A radius of 0 gives one point on the axis.
// Meant for turned objects such as pins, one call per convex section of the profile.
std::vector<glm::vec3> revolveProfile(std::span<const glm::vec2> radiusAndHeight, int segments);

}  // namespace pinrova
