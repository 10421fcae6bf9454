#pragma once
// Turns a ShapeDef into Bullet shapes, with the mass properties and the inner radius that
// continuous collision needs. Internal to the physics module.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/mass_properties.hpp"
#include "platform/physics/shape_def.hpp"

class btCollisionShape;
class btTriangleMesh;

namespace pinrova {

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
