#include "platform/physics/mass_properties.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace pinrova {

MassProperties& MassProperties::operator+=(const MassProperties& other) {
  volume += other.volume;
  firstMoment += other.firstMoment;
  secondMoment += other.secondMoment;
  return *this;
}

MassProperties MassProperties::placed(glm::vec3 position, glm::quat rotation) const {
  // ∫ (Rx + t)(Rx + t)ᵀ = R C Rᵀ + (R m) tᵀ + t (R m)ᵀ + V t tᵀ
  const glm::mat3 r = glm::mat3_cast(rotation);
  const glm::vec3 rotatedMoment = r * firstMoment;
  MassProperties out;
  out.volume = volume;
  out.firstMoment = rotatedMoment + volume * position;
  out.secondMoment = r * secondMoment * glm::transpose(r) + glm::outerProduct(rotatedMoment, position) +
                     glm::outerProduct(position, rotatedMoment) + volume * glm::outerProduct(position, position);
  return out;
}

glm::mat3 MassProperties::inertiaTensor(float mass) const {
  if (volume <= 0.0f) return glm::mat3(0.0f);
  const float density = mass / volume;
  const float trace = secondMoment[0][0] + secondMoment[1][1] + secondMoment[2][2];
  return density * (trace * glm::mat3(1.0f) - secondMoment);
}

MassProperties sphereMass(float radius) {
  MassProperties out;
  out.volume = 4.0f / 3.0f * glm::pi<float>() * radius * radius * radius;
  out.secondMoment = glm::mat3(out.volume * radius * radius / 5.0f);
  return out;
}

MassProperties boxMass(glm::vec3 halfExtents) {
  MassProperties out;
  out.volume = 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
  const glm::vec3 squares = halfExtents * halfExtents * (out.volume / 3.0f);
  out.secondMoment = glm::mat3(squares.x, 0, 0, 0, squares.y, 0, 0, 0, squares.z);
  return out;
}

MassProperties capsuleMass(float radius, float halfHeight) {
  const float pi = glm::pi<float>();
  const float r2 = radius * radius;
  // Cylinder of length 2h, then the two caps, which together make one sphere split at ±h.
  const float cylinder = pi * r2 * 2.0f * halfHeight;
  const float sphere = 4.0f / 3.0f * pi * r2 * radius;
  const float across = cylinder * r2 / 4.0f + sphere * r2 / 5.0f;
  const float along = cylinder * halfHeight * halfHeight / 3.0f +
                      sphere * (halfHeight * halfHeight + 0.75f * halfHeight * radius + r2 / 5.0f);
  MassProperties out;
  out.volume = cylinder + sphere;
  out.secondMoment = glm::mat3(across, 0, 0, 0, along, 0, 0, 0, across);
  return out;
}

MassProperties triangleSolidMass(std::span<const glm::vec3> vertices, std::span<const int> triangleCorners) {
  // Each triangle and the origin span a tetrahedron with signed volume; for a tetrahedron with
  // one corner at the origin, ∫ x xᵀ dV = V/20 (a aᵀ + b bᵀ + c cᵀ + s sᵀ) with s = a + b + c.
  MassProperties out;
  for (std::size_t i = 0; i + 2 < triangleCorners.size(); i += 3) {
    const glm::vec3 a = vertices[static_cast<std::size_t>(triangleCorners[i])];
    const glm::vec3 b = vertices[static_cast<std::size_t>(triangleCorners[i + 1])];
    const glm::vec3 c = vertices[static_cast<std::size_t>(triangleCorners[i + 2])];
    const float v = glm::dot(a, glm::cross(b, c)) / 6.0f;
    const glm::vec3 s = a + b + c;
    out.volume += v;
    out.firstMoment += v * s / 4.0f;
    out.secondMoment += (v / 20.0f) * (glm::outerProduct(a, a) + glm::outerProduct(b, b) +
                                       glm::outerProduct(c, c) + glm::outerProduct(s, s));
  }
  return out;
}

}  // namespace pinrova
