#pragma once
// Volume integrals of shapes, for inertia Bullet does not compute well (it gives hulls and
// compounds the inertia of their bounding box). All moments are per unit density, about the
// origin of the frame the shape is given in.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <span>

namespace pinrova {

struct MassProperties {
  float volume = 0.0f;
  glm::vec3 firstMoment{0.0f};   // ∫ x dV; the centroid is firstMoment / volume
  glm::mat3 secondMoment{0.0f};  // ∫ x xᵀ dV

  MassProperties& operator+=(const MassProperties& other);
  // The same solid rotated, then moved by `position`, moments still about the origin.
  MassProperties placed(glm::vec3 position, glm::quat rotation) const;
  // Inertia tensor about the origin for the solid at uniform density with this mass.
  glm::mat3 inertiaTensor(float mass) const;
};

MassProperties sphereMass(float radius);
MassProperties boxMass(glm::vec3 halfExtents);
MassProperties capsuleMass(float radius, float halfHeight);
// A closed solid given by triangles whose corners run counter-clockwise seen from outside.
// The origin need not lie inside it.
MassProperties triangleSolidMass(std::span<const glm::vec3> vertices, std::span<const int> triangleCorners);

}  // namespace pinrova
