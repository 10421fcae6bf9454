#pragma once
// Collision shapes on scene objects. The colliders of an object that has a RigidBody make up that
// body's shape together; an object with colliders and no RigidBody is static scenery. A trigger
// collider is always a volume of its own that follows its object and reports enters and exits.
//
// Sizes are in the object's local units, scaled by the object's world scale (largest axis for
// radii) when the body is built.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/shape_def.hpp"
#include "platform/scene/component.hpp"

namespace pinrova {

class RigidBody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};     // offset of the shape from the object's origin
  float friction = 0.6f;      // a pair's friction is the product of both colliders'
  float restitution = 0.0f;   // a pair's bounce is the product of both colliders'
  // Resistance to rolling over this surface. A pair rolls against the sum of each side's rolling
  // friction times the other's friction, so a floor with some stops balls and pins rolling on it.
  float rollingFriction = 0.0f;

  // The shape in the object's frame, already scaled, before any centre-of-mass shift.
  virtual ShapeDef shape(glm::vec3 worldScale) const = 0;
  // The RigidBody this collider belongs to, if any.
  RigidBody* attachedRigidBody() const;

  void onShown() override;
  void onHidden() override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDef shape(glm::vec3 worldScale) const override;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  ShapeDef shape(glm::vec3 worldScale) const override;
};

// Axis along the object's y.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  ShapeDef shape(glm::vec3 worldScale) const override;
};

// A turned solid (a pin) made of convex sections: each section is a list of (radius, y) profile
// points revolved about y, and becomes one convex hull. Cut at the narrow places, so the hull of a
// section never fills in a neck.
class TurnedCollider : public Collider {
 public:
  std::vector<std::vector<glm::vec2>> sections;
  int segments = 16;
  ShapeDef shape(glm::vec3 worldScale) const override;
};

// Static triangle geometry (lane edges, the pit). Only for objects without a RigidBody.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  ShapeDef shape(glm::vec3 worldScale) const override;
};

}  // namespace pinrova
