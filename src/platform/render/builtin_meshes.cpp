/*
 * Builds triangle meshes in memory and hands them out by name. Flat shapes come from addQuad(),
 * which addBox() calls for its six faces; round ones are grids of rings, made by sphere() from
 * angles and by latheMesh() from a profile. The builders wind triangles to agree with their
 * normals, so a changed index order or profile direction turns surfaces inside out. builtinMesh()
 * and placeholderMesh() match the exact name, choose the dimensions and return nullopt for a name
 * they do not know.
 */
#include "platform/render/builtin_meshes.hpp"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace pinrova {

namespace {

void addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
}

// The face points along cross(u, v), so swapping the edges flips it; parallel or zero edges have
// no normal to normalise. Texture v runs against the v edge: uvScale.y at the origin, 0 at the far
// side.
void addQuad(MeshData& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec2 uvScale = {1, 1}) {
  const glm::vec3 n = glm::normalize(glm::cross(u, v));
  // Taken before the vertices are added, so quads can share one mesh: the second quad has base 4
  // and indices 4, 5, 6, 4, 6, 7.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  addVertex(m, origin, n, {0, uvScale.y});
  addVertex(m, origin + u, n, {uvScale.x, uvScale.y});
  addVertex(m, origin + u + v, n, {uvScale.x, 0});
  addVertex(m, origin + v, n, {0, 0});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// An axis-aligned box between two corners, faces outward (or inward for a room).
void addBox(MeshData& m, glm::vec3 lo, glm::vec3 hi, bool inward = false, float uvPerUnit = 0.0f) {
  // hi must exceed lo on each axis, or faces turn the wrong way.
  const glm::vec3 s = hi - lo;
  // With uvPerUnit at 0 the texture spans each face once; otherwise it repeats by size, so a side
  // 28 long at 0.1 gets 2.8 repeats.
  auto uv = [&](float a, float b) { return uvPerUnit > 0 ? glm::vec2(a * uvPerUnit, b * uvPerUnit) : glm::vec2(1, 1); };
  struct Face {
    glm::vec3 o, u, v;
    glm::vec2 scale;
  };
  const Face faces[6] = {
      {{lo.x, lo.y, hi.z}, {s.x, 0, 0}, {0, s.y, 0}, uv(s.x, s.y)},   // +z
      {{hi.x, lo.y, lo.z}, {-s.x, 0, 0}, {0, s.y, 0}, uv(s.x, s.y)},  // -z
      {{hi.x, lo.y, hi.z}, {0, 0, -s.z}, {0, s.y, 0}, uv(s.z, s.y)},  // +x
      {{lo.x, lo.y, lo.z}, {0, 0, s.z}, {0, s.y, 0}, uv(s.z, s.y)},   // -x
      {{lo.x, hi.y, hi.z}, {s.x, 0, 0}, {0, 0, -s.z}, uv(s.x, s.z)},  // +y
      {{lo.x, lo.y, lo.z}, {s.x, 0, 0}, {0, 0, s.z}, uv(s.x, s.z)},   // -y
  };
  for (const Face& f : faces) {
    // Starting at the other end of u and walking back covers the same rectangle but reverses the
    // cross product, so the face looks inward.
    if (inward) addQuad(m, f.o + f.u, -f.u, f.v, f.scale);
    else addQuad(m, f.o, f.u, f.v, f.scale);
  }
}

// Rows run from the top pole (theta 0) to the bottom. Each has segments + 1 vertices, because the
// seam needs one position with both u = 0 and u = 1. For 24 rings and 48 segments that is 25 × 49
// = 1225 vertices. Both counts must be at least 1, as they are divisors.
MeshData sphere(float radius, int rings, int segments) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * glm::pi<float>();
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      addVertex(m, n * radius, n, {u, v});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b lies directly below a, one row on: with 48 segments the stride is 49, so a = 49 gives b
      // = 98.
      const std::uint32_t a = r * stride + s, b = a + stride;
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  return m;
}

}  // namespace

// Needs at least two points and one segment. Points must run from bottom to top, since both the
// normals and the winding depend on that direction.
MeshData latheMesh(const float (*profile)[2], int pointCount, int segments) {
  MeshData m;
  // Normals from the profile's slope, so the surface shades smoothly around the rings.
  std::vector<glm::vec2> normals(static_cast<std::size_t>(pointCount));
  for (int i = 0; i < pointCount; ++i) {
    // The slope is taken across both neighbours, or the single one at an end; those two points
    // must differ, or the normal is undefined.
    const int a = i > 0 ? i - 1 : i, b = i + 1 < pointCount ? i + 1 : i;
    const glm::vec2 d(profile[b][0] - profile[a][0], profile[b][1] - profile[a][1]);
    // Turns the slope a quarter clockwise, so a rising wall (0, 1) gets the outward normal (1, 0).
    // At the cylinder's lower rim the slope (0.5, 1) gives about (0.89, -0.45), which shades the
    // edge as if rounded.
    normals[static_cast<std::size_t>(i)] = glm::normalize(glm::vec2(d.y, -d.x));
  }
  for (int i = 0; i < pointCount; ++i) {
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float phi = u * glm::two_pi<float>();
      const float c = std::cos(phi), sn = std::sin(phi);
      const glm::vec2 n2 = normals[static_cast<std::size_t>(i)];
      addVertex(m, {profile[i][0] * c, profile[i][1], profile[i][0] * sn}, glm::normalize(glm::vec3(n2.x * c, n2.y, n2.x * sn)),
                {u, 1.0f - static_cast<float>(i) / static_cast<float>(pointCount - 1)});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(pointCount); ++i) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      const std::uint32_t a = i * stride + s, b = a + stride;
      // The reverse of the order in sphere(), because rows here climb instead of descending.
      m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
  return m;
}

std::optional<MeshData> builtinMesh(std::string_view name) {
  if (name == "Builtin/quad") {
    MeshData m;
    addQuad(m, {-0.5f, 0, 0.5f}, {1, 0, 0}, {0, 0, -1});
    return m;
  }
  if (name == "Builtin/cube") {
    MeshData m;
    addBox(m, glm::vec3(-0.5f), glm::vec3(0.5f));
    return m;
  }
  if (name == "Builtin/sphere") return sphere(0.5f, 24, 48);
  if (name == "Builtin/cylinder") {
    // The end points at radius 0 close the tube with flat caps.
    const float profile[][2] = {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}};
    return latheMesh(profile, 4, 32);
  }
  return std::nullopt;
}

std::optional<MeshData> placeholderMesh(std::string_view name) {
  constexpr float kInch = 1.0f / 4.61f;
  if (name == "Meshes/pin") {
    // Diameters along the pin's height in inches, base at y = 0.
    const float inches[][2] = {{0.0f, 0.0f},    {2.03f, 0.0f},   {2.83f, 0.75f}, {3.91f, 2.25f}, {4.51f, 3.4f},
                               {4.77f, 4.5f},   {4.56f, 5.9f},   {3.70f, 7.25f}, {2.47f, 8.6f},  {1.97f, 9.4f},
                               {1.80f, 10.0f},  {1.87f, 10.9f},  {2.09f, 11.75f}, {2.41f, 12.5f}, {2.55f, 13.5f},
                               {2.10f, 14.4f},  {1.0f, 14.9f},   {0.0f, 15.0f}};
    float profile[18][2];
    // The count 18 must match the table above. Halving turns diameters into radii: 4.77 inches
    // becomes a radius of about 0.517 units.
    for (int i = 0; i < 18; ++i) {
      profile[i][0] = inches[i][0] * 0.5f * kInch;
      profile[i][1] = inches[i][1] * kInch;
    }
    return latheMesh(profile, 18, 32);
  }
  if (name == "Meshes/ball") return sphere(4.25f * kInch, 32, 64);
  if (name == "Meshes/lane") {
    // The lane top (y = 0) from the approach to the pit with gutters either side, in world units,
    // mapped onto "Lane/wood" as the generator lays it out: the lane in the left two thirds,
    // rows from the pit edge (z = 93.42) down to the approach's start (z = -12).
    MeshData m;
    constexpr float kNear = -12.0f, kFar = 93.42f, kLaneU = 512.0f / 768.0f;
    // Adds one flat strip facing +y, with texture v running from 1 at the near end to 0 at the far
    // end.
    auto strip = [&](float x0, float x1, float y, float u0, float u1) {
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      addVertex(m, {x0, y, kNear}, {0, 1, 0}, {u0, 1});
      addVertex(m, {x1, y, kNear}, {0, 1, 0}, {u1, 1});
      addVertex(m, {x1, y, kFar}, {0, 1, 0}, {u1, 0});
      addVertex(m, {x0, y, kFar}, {0, 1, 0}, {u0, 0});
      // Seen from above, x grows to the right and z away: counter-clockwise is 0, 3, 2.
      m.indices.insert(m.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    };
    strip(-4.5f, 4.5f, 0.0f, 0.0f, kLaneU);
    // Both gutters lie 0.6 below the lane and share the texture band from u = 0.667 to 0.75.
    strip(-6.5f, -4.5f, -0.6f, 512.0f / 768.0f, 576.0f / 768.0f);
    strip(4.5f, 6.5f, -0.6f, 512.0f / 768.0f, 576.0f / 768.0f);
    return m;
  }
  if (name == "Meshes/room") {
    MeshData m;
    // Seen from inside, and large enough to enclose the lane mesh with its gutters.
    addBox(m, {-14, -3.5f, -14}, {14, 12, 104}, true, 0.1f);
    return m;
  }
  return std::nullopt;
}

}  // namespace pinrova
