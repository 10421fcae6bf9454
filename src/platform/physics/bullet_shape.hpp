#pragma once
// Turns a ShapeDef into Bullet shapes, with the mass properties and the inner radius that
// continuous collision needs. Internal to the physics module.

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/mass_properties.hpp"
#include "platform/physics/shape_def.hpp"

class btCollisionShape;
class btTriangleMesh;

namespace pinrova {

// A convex hull that also keeps its face planes, for the hull-box contacts. Every hull shape the
// physics module makes is one of these.
class HullShape : public btConvexHullShape {
 public:
  HullShape(const btVector3* points, int count) : btConvexHullShape(&points[0].x(), count, sizeof(btVector3)) {}

  struct Plane {
    btVector3 normal;  // unit, outward
    btScalar offset;   // dot(normal, p) for a point p on the face
  };
  std::vector<Plane> planes;
};

struct BulletShape {
  BulletShape();
  ~BulletShape();
  BulletShape(BulletShape&&) noexcept;
  BulletShape& operator=(BulletShape&&) noexcept;

  std::unique_ptr<btCollisionShape> shape;                // what the body holds
  std::vector<std::unique_ptr<btCollisionShape>> parts;   // a compound's children, owned here
  std::unique_ptr<btTriangleMesh> mesh;                   // a triangle mesh's data
  MassProperties mass;                                    // about the body origin; empty for meshes
  float innerRadius = 0.0f;  // a sphere of this radius about the body origin lies inside the shape
};

// Nothing, with `outError` saying why, when the definition is unusable.
std::optional<BulletShape> buildBulletShape(const ShapeDef& def, std::string& outError);

}  // namespace pinrova
