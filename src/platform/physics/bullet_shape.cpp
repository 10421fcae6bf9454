/*
 * Turns a ShapeDef into a Bullet collision shape, with its mass properties and the radius of a
 * sphere about the origin that fits inside it. Bad input gives nullopt, with the reason in
 * outError. Single convex shapes go through buildConvex, which a compound also calls for each
 * child before bringing the child's mass and inner radius into its own frame; meshes take a
 * separate path that computes neither. Bullet keeps raw pointers to child shapes and mesh data, so
 * the result carries their owners along with the shape.
 */
#include "platform/physics/bullet_shape.hpp"

#include <btBulletCollisionCommon.h>
#include <LinearMath/btConvexHullComputer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace pinrova {

// Defined here, where the Bullet types are complete, because destroying the owning pointers needs
// their full definitions.
BulletShape::BulletShape() = default;
BulletShape::~BulletShape() = default;
BulletShape::BulletShape(BulletShape&&) noexcept = default;
BulletShape& BulletShape::operator=(BulletShape&&) noexcept = default;

namespace {

btVector3 toBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool isFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isPositive(float value) { return std::isfinite(value) && value > 0.0f; }

// One convex piece, in its own frame. Hull planes (outward normal, distance) give its inner radius.
struct ConvexPart {
  std::unique_ptr<btCollisionShape> shape;
  MassProperties mass;
  // Filled for convex hulls only; the other shapes get their inner radius from the sizes in their
  // ShapeDef.
  std::vector<glm::vec4> hullPlanes;  // one per face
};

// Faces of a computed hull, fanned into triangles (counter-clockwise seen from outside).
std::vector<int> hullTriangles(const btConvexHullComputer& hull) {
  std::vector<int> corners;
  for (int f = 0; f < hull.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
    const int anchor = first->getSourceVertex();
    const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace();
    // A face with corners A, B, C, D gives (A, B, C) and (A, C, D); the edge from D back to A ends
    // the walk. A face of n corners thus yields n - 2 triangles.
    while (edge->getTargetVertex() != anchor) {
      corners.insert(corners.end(), {anchor, edge->getSourceVertex(), edge->getTargetVertex()});
      edge = edge->getNextEdgeOfFace();
    }
  }
  return corners;
}

std::optional<ConvexPart> buildHull(const ShapeDef& def, std::string& outError) {
  if (def.points.size() < 4) {
    outError = fmt::format("a convex hull needs at least 4 points, got {}", def.points.size());
    return std::nullopt;
  }
  if (!std::all_of(def.points.begin(), def.points.end(), isFinite)) {
    outError = "a convex hull point is not a finite number";
    return std::nullopt;
  }
  const int count = static_cast<int>(def.points.size());
  const float* coords = &def.points[0].x;

  btConvexHullComputer outline;
  // The two zeros ask for no shrinking, so the hull keeps its outer size. Points inside it do not
  // appear among the computed vertices.
  outline.compute(coords, sizeof(glm::vec3), count, 0.0f, 0.0f);
  std::vector<glm::vec3> vertices;
  vertices.reserve(static_cast<std::size_t>(outline.vertices.size()));
  for (int i = 0; i < outline.vertices.size(); ++i) vertices.push_back(toGlm(outline.vertices[i]));
  const std::vector<int> corners = hullTriangles(outline);

  ConvexPart part;
  part.mass = triangleSolidMass(vertices, corners);
  // Written as a negated comparison so that a NaN volume is refused too.
  if (!(part.mass.volume > 1e-9f)) {
    outError = "the convex hull's points are flat or coincide";
    return std::nullopt;
  }
  // A face fans into several triangles of one plane: the plane is kept once.
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    const glm::vec3 a = vertices[static_cast<std::size_t>(corners[i])];
    const glm::vec3 cross = glm::cross(vertices[static_cast<std::size_t>(corners[i + 1])] - a,
                                       vertices[static_cast<std::size_t>(corners[i + 2])] - a);
    const float length = glm::length(cross);
    // A sliver has no usable normal, and dividing by its length would spoil the plane.
    if (length <= 1e-12f) continue;
    // The winding makes the normal point outwards, and w is the plane's distance from the origin
    // along it. A cube with half extents of 1 has 12 triangles but keeps 6 planes, such as (1, 0,
    // 0) with w = 1.
    const glm::vec4 plane(cross / length, glm::dot(cross / length, a));
    const bool known = std::any_of(part.hullPlanes.begin(), part.hullPlanes.end(), [&](const glm::vec4& p) {
      return glm::dot(glm::vec3(p), glm::vec3(plane)) > 0.99999f && std::abs(p.w - plane.w) < 1e-5f;
    });
    if (!known) part.hullPlanes.push_back(plane);
  }

  auto hull = std::make_unique<HullShape>(&outline.vertices[0], outline.vertices.size());
  for (const glm::vec4& plane : part.hullPlanes) hull->planes.push_back({toBullet(glm::vec3(plane)), plane.w});
  hull->setMargin(def.margin);
  // Bullet's cached local bounds include the margin, so they are recomputed once it is set.
  hull->recalcLocalAabb();
  part.shape = std::move(hull);
  return part;
}

std::optional<ConvexPart> buildConvex(const ShapeDef& def, std::string& outError) {
  if (!std::isfinite(def.margin) || def.margin < 0.0f) {
    outError = fmt::format("margin {} must be zero or more", def.margin);
    return std::nullopt;
  }
  ConvexPart part;
  switch (def.type) {
    case ShapeType::Sphere:
      // Leaving the switch by break leads to the shared size error at the end.
      if (!isPositive(def.radius)) break;
      part.shape = std::make_unique<btSphereShape>(def.radius);
      part.mass = sphereMass(def.radius);
      return part;
    case ShapeType::Box: {
      const glm::vec3 h = def.halfExtents;
      if (!isPositive(h.x) || !isPositive(h.y) || !isPositive(h.z)) break;
      // With half extents 1, 0.05 and 1 and a margin of 0.04, the margin becomes 0.5 * 0.05 =
      // 0.025.
      auto box = std::make_unique<btBoxShape>(toBullet(h));
      // The box keeps its outer size; the margin only rounds it, so it must fit inside.
      box->setMargin(std::min(def.margin, 0.5f * std::min({h.x, h.y, h.z})));
      part.shape = std::move(box);
      part.mass = boxMass(h);
      return part;
    }
    case ShapeType::Capsule:
      // A half height of 0 is allowed and gives a sphere. Bullet takes the distance between the
      // two cap centres, hence twice the half height, and lays the capsule along y.
      if (!isPositive(def.radius) || !std::isfinite(def.halfHeight) || def.halfHeight < 0.0f) break;
      part.shape = std::make_unique<btCapsuleShape>(def.radius, 2.0f * def.halfHeight);
      part.mass = capsuleMass(def.radius, def.halfHeight);
      return part;
    case ShapeType::ConvexHull:
      return buildHull(def, outError);
    case ShapeType::Compound:
    case ShapeType::TriangleMesh:
      outError = "a compound's children must be spheres, boxes, capsules or convex hulls";
      return std::nullopt;
  }
  outError = "a shape size is zero, negative or not a number";
  return std::nullopt;
}

// Radius of the largest sphere about `p` (in the part's frame) that stays inside the part.
float innerRadiusAt(const ShapeDef& def, const ConvexPart& part, glm::vec3 p) {
  switch (def.type) {
    case ShapeType::Sphere:
      return def.radius - glm::length(p);
    case ShapeType::Box: {
      const glm::vec3 room = def.halfExtents - glm::abs(p);
      return std::min({room.x, room.y, room.z});
    }
    case ShapeType::Capsule: {
      // The nearest point on the segment between the cap centres. With radius 0.5 and half height
      // 1, a point at y = 1.2 is measured from y = 1 and gives 0.3.
      const glm::vec3 onAxis{0.0f, std::clamp(p.y, -def.halfHeight, def.halfHeight), 0.0f};
      return def.radius - glm::length(p - onAxis);
    }
    case ShapeType::ConvexHull: {
      float inner = std::numeric_limits<float>::max();
      for (const glm::vec4& plane : part.hullPlanes) inner = std::min(inner, plane.w - glm::dot(glm::vec3(plane), p));
      return inner;
    }
    case ShapeType::Compound:
    case ShapeType::TriangleMesh:
      break;
  }
  return 0.0f;
}

std::optional<BulletShape> buildCompound(const ShapeDef& def, std::string& outError) {
  if (def.children.empty()) {
    outError = "a compound has no children";
    return std::nullopt;
  }
  BulletShape out;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(def.children.size()));
  float inner = 0.0f;
  for (std::size_t i = 0; i < def.children.size(); ++i) {
    const ShapeChild& child = def.children[i];
    std::optional<ConvexPart> part = buildConvex(child.shape, outError);
    // One NaN or infinite component makes the dot product non-finite, so a single test covers the
    // whole quaternion.
    if (part && !(isFinite(child.position) && std::isfinite(glm::dot(child.rotation, child.rotation)))) {
      outError = "its pose is not a finite number";
      part.reset();
    }
    if (!part) {
      outError = fmt::format("compound child {}: {}", i, outError);
      return std::nullopt;
    }
    const glm::quat rotation = glm::normalize(child.rotation);
    const btTransform pose(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), toBullet(child.position));
    // The compound stores only the raw pointer, so the child moves into out.parts afterwards and
    // has to live as long as the compound.
    compound->addChildShape(pose, part->shape.get());
    out.mass += part->mass.placed(child.position, rotation);
    // The compound's origin is taken into the child's frame by undoing the child's pose. The
    // largest child sphere about that origin wins, and a child that does not contain it adds
    // nothing: radius 0.5 at distance 2 gives -1.5, which loses to the starting 0.
    inner = std::max(inner, innerRadiusAt(child.shape, *part, glm::conjugate(rotation) * -child.position));
    out.parts.push_back(std::move(part->shape));
  }
  out.shape = std::move(compound);
  out.innerRadius = inner;
  return out;
}

std::optional<BulletShape> buildMesh(const ShapeDef& def, std::string& outError) {
  if (def.indices.empty() || def.indices.size() % 3 != 0) {
    outError = fmt::format("a triangle mesh needs a non-zero multiple of 3 indices, got {}", def.indices.size());
    return std::nullopt;
  }
  if (!std::isfinite(def.margin) || def.margin < 0.0f) {
    outError = fmt::format("margin {} must be zero or more", def.margin);
    return std::nullopt;
  }
  if (!std::all_of(def.vertices.begin(), def.vertices.end(), isFinite)) {
    outError = "a triangle mesh vertex is not a finite number";
    return std::nullopt;
  }
  // Indices are checked before the unchecked lookups below; this also refuses a mesh with indices
  // but no vertices.
  for (std::uint32_t index : def.indices) {
    if (index >= def.vertices.size()) {
      outError = fmt::format("triangle mesh index {} is past its {} vertices", index, def.vertices.size());
      return std::nullopt;
    }
  }
  BulletShape out;
  // The flags choose 32-bit indices and three-component vertices.
  out.mesh = std::make_unique<btTriangleMesh>(true, false);
  for (std::size_t i = 0; i < def.indices.size(); i += 3) {
    out.mesh->addTriangle(toBullet(def.vertices[def.indices[i]]), toBullet(def.vertices[def.indices[i + 1]]),
                          toBullet(def.vertices[def.indices[i + 2]]));
  }
  // The constructor builds its search tree from the triangles, so they all have to be added before
  // this. The shape goes on reading out.mesh, which must outlive it.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
  shape->setMargin(def.margin);
  out.shape = std::move(shape);
  return out;
}

}  // namespace

std::optional<BulletShape> buildBulletShape(const ShapeDef& def, std::string& outError) {
  if (def.type == ShapeType::Compound) return buildCompound(def, outError);
  if (def.type == ShapeType::TriangleMesh) return buildMesh(def, outError);
  std::optional<ConvexPart> part = buildConvex(def, outError);
  if (!part) return std::nullopt;
  BulletShape out;
  // A hull need not contain its own origin, so the negative result of that case is raised to 0.
  out.innerRadius = std::max(0.0f, innerRadiusAt(def, *part, glm::vec3(0.0f)));
  out.mass = part->mass;
  out.shape = std::move(part->shape);
  return out;
}

}  // namespace pinrova
