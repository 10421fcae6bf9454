#pragma once
// A regulation-shaped pin in game units (1 unit = 4.61 in), as three convex hulls turned from
// its profile, so the neck stays narrow. Its origin is its centre of mass, 5.7 in up.

#include <vector>

#include "platform/physics/shape_def.hpp"

namespace pinrova::test {

inline constexpr float kInchesPerUnit = 4.61f;
inline constexpr float kPinHeight = 15.0f / kInchesPerUnit;
inline constexpr float kPinCentreOfMassHeight = 5.7f / kInchesPerUnit;
inline constexpr float kPinBellyRadius = 4.766f / 2.0f / kInchesPerUnit;

inline ShapeDef pinShape() {
  // (height, diameter) in inches, split where the profile turns from convex to concave.
  const std::vector<std::vector<glm::vec2>> sections{
      {{0.0f, 2.03f}, {0.75f, 2.8f}, {2.25f, 3.9f}, {3.375f, 4.5f}, {4.5f, 4.766f}, {5.875f, 4.5f}, {7.25f, 3.6f}},
      {{7.25f, 3.6f}, {8.625f, 2.5f}, {9.4f, 1.9f}, {10.0f, 1.8f}},
      {{10.0f, 1.8f}, {10.875f, 1.9f}, {11.75f, 2.3f}, {12.5f, 2.55f}, {13.5f, 2.4f}, {14.25f, 1.9f}, {15.0f, 0.8f}},
  };
  std::vector<ShapeChild> children;
  for (const auto& section : sections) {
    std::vector<glm::vec2> profile;
    for (const glm::vec2& ring : section) {
      profile.emplace_back(ring.y / 2.0f / kInchesPerUnit, ring.x / kInchesPerUnit - kPinCentreOfMassHeight);
    }
    children.push_back({ShapeDef::convexHull(revolveProfile(profile, 12))});
  }
  return ShapeDef::compound(std::move(children));
}

}  // namespace pinrova::test
