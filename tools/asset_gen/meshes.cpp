#include "meshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <glm/geometric.hpp>

#include "layout.hpp"
#include "pin_profile.hpp"
#include "textures.hpp"

namespace pinrova::gen {

using namespace layout;
using glm::vec2;
using glm::vec3;

namespace {
constexpr float kPi = 3.14159265f;
}

// [SECTION] Builder
std::uint32_t MeshBuilder::vertex(vec3 p, vec3 n, vec2 uv) {
  const vec3 unit = glm::length(n) > 0 ? glm::normalize(n) : vec3(0, 1, 0);
  mesh_.vertices.push_back({{p.x, p.y, p.z}, {unit.x, unit.y, unit.z}, {uv.x, uv.y}});
  return std::uint32_t(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  auto pos = [&](std::uint32_t i) { const auto& v = mesh_.vertices[i]; return vec3(v.position[0], v.position[1], v.position[2]); };
  auto nor = [&](std::uint32_t i) { const auto& v = mesh_.vertices[i]; return vec3(v.normal[0], v.normal[1], v.normal[2]); };
  const vec3 face = glm::cross(pos(b) - pos(a), pos(c) - pos(a));
  if (glm::dot(face, nor(a) + nor(b) + nor(c)) < 0) std::swap(b, c);
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::rectangle(vec3 origin, vec3 edgeU, vec3 edgeV, int segU, int segV,
                            const std::function<vec2(float, float)>& uvAt) {
  const vec3 normal = glm::normalize(glm::cross(edgeU, edgeV));
  const std::uint32_t first = std::uint32_t(mesh_.vertices.size());
  for (int j = 0; j <= segV; ++j) {
    for (int i = 0; i <= segU; ++i) {
      const float s = float(i) / float(segU), t = float(j) / float(segV);
      vertex(origin + s * edgeU + t * edgeV, normal, uvAt(s, t));
    }
  }
  for (int j = 0; j < segV; ++j) {
    for (int i = 0; i < segU; ++i) {
      const std::uint32_t a = first + std::uint32_t(j * (segU + 1) + i);
      const std::uint32_t b = a + 1, d = a + std::uint32_t(segU + 1), c = d + 1;
      triangle(a, b, c);
      triangle(a, c, d);
    }
  }
}

void MeshBuilder::rectangleFacing(vec3 origin, vec3 edgeU, vec3 edgeV, vec3 facing, int segU, int segV,
                                  const std::function<vec2(float, float)>& uvAt) {
  if (glm::dot(glm::cross(edgeU, edgeV), facing) >= 0) {
    rectangle(origin, edgeU, edgeV, segU, segV, uvAt);
  } else {
    rectangle(origin, edgeV, edgeU, segV, segU, [&](float s, float t) { return uvAt(t, s); });
  }
}

void MeshBuilder::tiled(vec3 origin, vec3 edgeU, vec3 edgeV, float tile, vec2 uv0, vec2 uv1) {
  const float lu = glm::length(edgeU), lv = glm::length(edgeV);
  const int nu = std::max(1, int(std::ceil(lu / tile - 0.01f))), nv = std::max(1, int(std::ceil(lv / tile - 0.01f)));
  const vec3 du = edgeU / lu, dv = edgeV / lv;
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      const float u0 = float(i) * tile, v0 = float(j) * tile;
      const float su = std::min(tile, lu - u0), sv = std::min(tile, lv - v0);
      rectangle(origin + du * u0 + dv * v0, du * su, dv * sv, 1, 1, [&](float s, float t) {
        return vec2(uv0.x + (uv1.x - uv0.x) * s * su / tile, uv0.y + (uv1.y - uv0.y) * t * sv / tile);
      });
    }
  }
}

void MeshBuilder::append(const MeshData& other, vec3 offset) {
  const std::uint32_t base = std::uint32_t(mesh_.vertices.size());
  for (MeshVertex v : other.vertices) {
    v.position[0] += offset.x, v.position[1] += offset.y, v.position[2] += offset.z;
    mesh_.vertices.push_back(v);
  }
  for (std::uint32_t i : other.indices) mesh_.indices.push_back(base + i);
}

// [SECTION] Pin
MeshData makePinMesh(int stations, int segments, bool withBase) {
  // A surface of revolution about +y with its base centre at the origin. u runs round the pin
  // (0.5 faces -z), v from the top (0) to the base (1), matching Pins/pin.
  MeshBuilder b;
  const std::vector<float> heights = pinProfileStations(stations);
  const float eps = 0.01f;
  auto ringVertex = [&](float h, int j) {
    const float u = float(j) / float(segments), a = (u - 0.5f) * 2 * kPi;
    const float r = pinRadiusInches(h) * kInch;
    const float dr = (pinRadiusInches(std::min(h + eps, kPinHeightInches)) - pinRadiusInches(std::max(h - eps, 0.0f))) /
                     (std::min(h + eps, kPinHeightInches) - std::max(h - eps, 0.0f));
    const vec3 radial(std::sin(a), 0, -std::cos(a));
    return b.vertex(radial * r + vec3(0, h * kInch, 0), radial - vec3(0, dr, 0), vec2(u, 1.0f - h / kPinHeightInches));
  };
  const int rings = int(heights.size()) - 1;  // the last station is the apex
  std::vector<std::uint32_t> grid;
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j <= segments; ++j) grid.push_back(ringVertex(heights[std::size_t(i)], j));
  }
  auto at = [&](int i, int j) { return grid[std::size_t(i * (segments + 1) + j)]; };
  for (int i = 0; i + 1 < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      b.triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
      b.triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
  }
  // The dome's apex: one vertex per segment so each keeps its own u.
  for (int j = 0; j < segments; ++j) {
    const std::uint32_t apex = b.vertex(vec3(0, kPinHeightInches * kInch, 0), vec3(0, 1, 0), vec2((float(j) + 0.5f) / float(segments), 0));
    b.triangle(at(rings - 1, j), at(rings - 1, j + 1), apex);
  }
  if (!withBase) return b.take();
  // The flat base.
  const float baseR = pinRadiusInches(0) * kInch;
  const std::uint32_t centre = b.vertex(vec3(0), vec3(0, -1, 0), vec2(0.5f, 1.0f));
  std::vector<std::uint32_t> rim;
  for (int j = 0; j <= segments; ++j) {
    const float a = (float(j) / float(segments) - 0.5f) * 2 * kPi;
    rim.push_back(b.vertex(vec3(std::sin(a) * baseR, 0, -std::cos(a) * baseR), vec3(0, -1, 0), vec2(float(j) / float(segments), 1.0f)));
  }
  for (int j = 0; j < segments; ++j) b.triangle(centre, rim[std::size_t(j)], rim[std::size_t(j) + 1]);
  return b.take();
}

// [SECTION] Ball
namespace {

// Grid lines from `from` to `to`: `fine` apart inside `spans` (each x..y), at most `coarse` apart
// elsewhere. The ends of every span are lines, so the fine parts line up with what they cover.
std::vector<float> gridLines(float from, float to, float coarse, float fine, std::vector<vec2> spans) {
  std::sort(spans.begin(), spans.end(), [](vec2 a, vec2 b) { return a.x < b.x; });
  std::vector<vec2> merged;
  for (vec2 s : spans) {
    s = glm::clamp(s, vec2(from), vec2(to));
    if (!merged.empty() && s.x <= merged.back().y) merged.back().y = std::max(merged.back().y, s.y);
    else merged.push_back(s);
  }
  std::vector<float> lines = {from};
  auto fill = [&](float end, float step) {
    const float start = lines.back();
    const int n = std::max(1, int(std::ceil((end - start) / step - 0.01f)));
    for (int k = 1; k <= n; ++k) lines.push_back(start + (end - start) * float(k) / float(n));
  };
  for (vec2 s : merged) {
    if (s.x > lines.back() + 1e-4f) fill(s.x, coarse);
    if (s.y > lines.back() + 1e-4f) fill(s.y, fine);
  }
  if (to > lines.back() + 1e-4f) fill(to, coarse);
  return lines;
}

}  // namespace

MeshData makeBallMesh(BallDetail detail) {
  // A UV sphere matching the equirectangular ball textures, with a thumb hole and two finger
  // holes round a grip facing the bowler and up. Inside the holes the uv points at the textures'
  // dark bottom rows. The grid is fine only across the holes, so their rims come out round; the
  // rest of the ball needs few lines, as its normals are exact and it is lit per pixel. The low
  // detail has no holes and a coarser grid: the mirror sees the ball's underside, a shadow map
  // its outline.
  const float R = kBallRadius;
  struct Hole {
    vec3 axis;
    float angle;  // angular radius
    float depth;
  };
  const vec3 grip = glm::normalize(vec3(0, 0.5f, -0.87f));
  const vec3 up = glm::normalize(vec3(0, 1, 0) - grip * grip.y), side = glm::cross(up, grip);
  auto around = [&](float upAngle, float sideAngle) {
    return glm::normalize(grip * std::cos(std::hypot(upAngle, sideAngle)) + up * std::sin(upAngle) + side * std::sin(sideAngle));
  };
  const Hole holes[3] = {{around(-0.45f, 0.0f), std::asin(0.55f * kInch / R), 0.38f},
                         {around(0.33f, 0.13f), std::asin(0.45f * kInch / R), 0.34f},
                         {around(0.33f, -0.13f), std::asin(0.45f * kInch / R), 0.34f}};
  const bool low = detail == BallDetail::Low;
  const float cell = 4.0f * kPi / 180;  // the fine grid's angular step
  const float coarse = (low ? 20.0f : 10.0f) * kPi / 180;
  const float snapBand = 0.75f * cell;

  std::vector<vec2> thetaSpans, phiSpans;
  for (const Hole& h : low ? std::span<const Hole>() : std::span<const Hole>(holes)) {
    const float theta = std::acos(h.axis.y), phi = std::atan2(h.axis.x, -h.axis.z);
    const float reach = h.angle + cell;  // the rim and its snapping band on fine cells
    thetaSpans.push_back({theta - reach, theta + reach});
    phiSpans.push_back({phi - reach / std::sin(theta), phi + reach / std::sin(theta)});
  }
  const std::vector<float> thetas = gridLines(0, kPi, coarse, cell, thetaSpans);
  const std::vector<float> phis = gridLines(-kPi, kPi, coarse, cell, phiSpans);
  const int rings = int(thetas.size()) - 1, segs = int(phis.size()) - 1;

  enum Kind { Surface, Rim, Inside };
  struct GridPoint {
    vec3 dir;
    vec2 uv;
    Kind kind;
    int hole;
  };
  std::vector<GridPoint> grid;
  for (int i = 0; i <= rings; ++i) {
    for (int j = 0; j <= segs; ++j) {
      const float theta = thetas[std::size_t(i)], phi = phis[std::size_t(j)];
      const float u = phi / (2 * kPi) + 0.5f, v = theta / kPi;
      GridPoint g{vec3(std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)), vec2(u, v), Surface, -1};
      for (int k = 0; k < (low ? 0 : 3); ++k) {
        const float beta = std::acos(std::clamp(glm::dot(g.dir, holes[k].axis), -1.0f, 1.0f));
        if (beta < holes[k].angle - snapBand) {
          g.kind = Inside, g.hole = k;
        } else if (std::fabs(beta - holes[k].angle) <= snapBand) {
          // Slide onto the rim circle, so the hole's edge is round, not stepped.
          const vec3 tangent = glm::normalize(g.dir - holes[k].axis * std::cos(beta));
          g.dir = holes[k].axis * std::cos(holes[k].angle) + tangent * std::sin(holes[k].angle);
          g.uv = vec2(0.5f + std::atan2(g.dir.x, -g.dir.z) / (2 * kPi), std::acos(std::clamp(g.dir.y, -1.0f, 1.0f)) / kPi);
          g.kind = Rim, g.hole = k;
        }
      }
      grid.push_back(g);
    }
  }
  auto id = [&](int i, int j) { return std::size_t(i * (segs + 1) + j); };

  // Two copies of every point: one for the ball's surface, one for the holes' walls and bottoms.
  MeshBuilder b;
  std::vector<std::uint32_t> surface(grid.size()), hole(grid.size());
  const float holeV = 1.0f - 0.5f * float(kBallHoleRows) / float(kBallTextureHeight);
  for (std::size_t n = 0; n < grid.size(); ++n) {
    const GridPoint& g = grid[n];
    surface[n] = b.vertex(g.dir * R, g.dir, g.uv);
    const vec3 p = g.kind == Inside ? g.dir * R - holes[g.hole].axis * holes[g.hole].depth : g.dir * R;
    hole[n] = b.vertex(p, vec3(0), vec2(g.uv.x, holeV));
  }
  // Hole faces keep the winding they had on the sphere (outward), which after the dent is
  // pushed in still faces out of the ball's material: into the hole.
  std::vector<std::array<std::uint32_t, 3>> holeTriangles;
  auto addTriangle = [&](std::size_t a, std::size_t c, std::size_t d) {
    const bool inHole = grid[a].kind == Inside || grid[c].kind == Inside || grid[d].kind == Inside;
    if (!inHole) {
      b.triangle(surface[a], surface[c], surface[d]);
      return;
    }
    const vec3 face = glm::cross(grid[c].dir - grid[a].dir, grid[d].dir - grid[a].dir);
    if (glm::dot(face, grid[a].dir + grid[c].dir + grid[d].dir) < 0) std::swap(c, d);
    holeTriangles.push_back({hole[a], hole[c], hole[d]});
  };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segs; ++j) {
      if (i == 0) {
        addTriangle(id(0, j), id(1, j + 1), id(1, j));
      } else if (i == rings - 1) {
        addTriangle(id(i, j), id(i, j + 1), id(i + 1, j));
      } else {
        addTriangle(id(i, j), id(i, j + 1), id(i + 1, j + 1));
        addTriangle(id(i, j), id(i + 1, j + 1), id(i + 1, j));
      }
    }
  }
  // Hole normals from their faces, so walls and bottoms shade as the shapes they are.
  MeshData mesh = b.take();
  auto P = [&](std::uint32_t v) { return vec3(mesh.vertices[v].position[0], mesh.vertices[v].position[1], mesh.vertices[v].position[2]); };
  std::vector<vec3> normals(mesh.vertices.size(), vec3(0));
  for (const auto& t : holeTriangles) {
    const vec3 face = glm::cross(P(t[1]) - P(t[0]), P(t[2]) - P(t[0]));
    for (std::uint32_t v : t) normals[v] += face;
    mesh.indices.insert(mesh.indices.end(), t.begin(), t.end());
  }
  for (const auto& t : holeTriangles) {
    for (std::uint32_t v : t) {
      const vec3 n = glm::length(normals[v]) > 0 ? glm::normalize(normals[v]) : glm::normalize(P(v));
      mesh.vertices[v].normal[0] = n.x, mesh.vertices[v].normal[1] = n.y, mesh.vertices[v].normal[2] = n.z;
    }
  }
  // Leave out the copies nobody uses.
  std::vector<std::int64_t> remap(mesh.vertices.size(), -1);
  MeshData compact;
  for (std::uint32_t& i : mesh.indices) {
    if (remap[i] < 0) {
      remap[i] = std::int64_t(compact.vertices.size());
      compact.vertices.push_back(mesh.vertices[i]);
    }
    compact.indices.push_back(std::uint32_t(remap[i]));
  }
  return compact;
}

// [SECTION] Lane
namespace {

vec2 woodUv(float col, float row) { return {col / float(kWoodWidth), row / float(kWoodHeight)}; }

// The gutter's half-pipe: a circular arc from the lane's edge (y = 0) down to the bottom and up to
// the divider, `t` from 0 (lane side) to 1 (divider side). `side` is +1 right, -1 left.
struct GutterArc {
  float side, centreX;
  float radius = (1.0f + kGutterBottomY * kGutterBottomY) / (-2.0f * kGutterBottomY);
  float reach = std::asin((kGutterWidth / 2) / radius);
  vec3 point(float t, float z) const {
    const float a = (2 * t - 1) * reach;
    return {centreX + side * radius * std::sin(a), kGutterBottomY + radius * (1 - std::cos(a)), z};
  }
  vec3 normal(float t) const {
    const float a = (2 * t - 1) * reach;
    return {-side * std::sin(a), std::cos(a), 0};
  }
};

// A lane, its gutters and dividers, with uv from `laneUv(s, z)` (s 0..1 across the lane),
// `gutterUv(t, z)` and `cappingUv(s, z)`. Shared by our lane and the neighbours' in the room.
struct LaneUv {
  std::function<vec2(float, float)> lane, gutter, capping, approachSide;
};

// Flat parts are single quads: their uv are linear in position and every surface is lit per
// pixel, so cutting them finer would only cost vertices. `gutterSteps` rounds the half-pipes.
void addLaneSurface(MeshBuilder& b, float cx, float endZ, const LaneUv& uv, int gutterSteps) {
  const float length = kPitEdgeZ - kApproachStartZ;
  b.rectangle(vec3(cx - kLaneHalfWidth, 0, kApproachStartZ), vec3(0, 0, length), vec3(2 * kLaneHalfWidth, 0, 0), 1, 1,
              [&](float s, float t) { return uv.lane(t, kApproachStartZ + s * length); });
  for (float side : {-1.0f, 1.0f}) {
    // Beside the approach, level with it.
    const float x0 = cx + side * kLaneHalfWidth;
    const float approach = kFoulLineZ - kApproachStartZ;
    b.rectangleFacing(vec3(x0, 0, kApproachStartZ), vec3(0, 0, approach), vec3(side * kGutterWidth, 0, 0), vec3(0, 1, 0), 1, 1,
                      [&](float s, float t) { return uv.approachSide(t, kApproachStartZ + s * approach); });
    // The gutter from the foul line to the pit.
    const GutterArc arc{side, cx + side * (kLaneHalfWidth + kGutterWidth / 2)};
    const int across = gutterSteps, along = 1;
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= along; ++j) {
      const float z = kFoulLineZ + (kPitEdgeZ - kFoulLineZ) * float(j) / float(along);
      for (int i = 0; i <= across; ++i) {
        const float t = float(i) / float(across);
        ids.push_back(b.vertex(arc.point(t, z), arc.normal(t), uv.gutter(t, z)));
      }
    }
    for (int j = 0; j < along; ++j) {
      for (int i = 0; i < across; ++i) {
        const std::uint32_t a = ids[std::size_t(j * (across + 1) + i)], c = a + 1;
        const std::uint32_t d = ids[std::size_t((j + 1) * (across + 1) + i)], e = d + 1;
        b.triangle(a, c, e);
        b.triangle(a, e, d);
      }
    }
    // The gutter's front end, under the approach's edge, facing down the lane.
    const std::uint32_t top = b.vertex(vec3(arc.centreX, 0, kFoulLineZ), vec3(0, 0, 1), uv.gutter(0.5f, kFoulLineZ));
    for (int i = 0; i < across; ++i) {
      const float t0 = float(i) / float(across), t1 = float(i + 1) / float(across);
      b.triangle(top, b.vertex(arc.point(t0, kFoulLineZ), vec3(0, 0, 1), uv.gutter(t0, kFoulLineZ)),
                 b.vertex(arc.point(t1, kFoulLineZ), vec3(0, 0, 1), uv.gutter(t1, kFoulLineZ)));
    }
    // The divider's top and sides, up to the kickback.
    const float cap = 0.15f, capLength = kKickbackStartZ - kApproachStartZ;
    const float inner = cx + side * kDividerInnerX, outer = cx + side * kDividerOuterX;
    b.rectangleFacing(vec3(inner, cap, kApproachStartZ), vec3(0, 0, capLength), vec3(outer - inner, 0, 0), vec3(0, 1, 0), 1, 1,
                      [&](float s, float t) { return uv.capping(t, kApproachStartZ + s * capLength); });
    for (float x : {inner, outer}) {
      b.rectangleFacing(vec3(x, 0, kApproachStartZ), vec3(0, 0, capLength), vec3(0, cap, 0),
                        vec3(x == inner ? -side : side, 0, 0), 1, 1,
                        [&](float s, float) { return uv.capping(0.05f, kApproachStartZ + s * capLength); });
    }
    // The kickback: a tall board beside the pin deck, from its front face to the end.
    const float kickLength = endZ - kKickbackStartZ;
    b.rectangleFacing(vec3(inner, kPitFloorY, kKickbackStartZ), vec3(0, 0, kickLength), vec3(0, kKickbackTopY - kPitFloorY, 0),
                      vec3(-side, 0, 0), 1, 1,
                      [&](float s, float t) { return uv.capping(t, kKickbackStartZ + s * (kPitEdgeZ - kKickbackStartZ)); });
    b.rectangleFacing(vec3(inner, cap, kKickbackStartZ), vec3(outer - inner, 0, 0), vec3(0, kKickbackTopY - cap, 0), vec3(0, 0, -1),
                      1, 1, [&](float s, float) { return uv.capping(s, kKickbackStartZ + 0.5f); });
    b.rectangleFacing(vec3(inner, kKickbackTopY, kKickbackStartZ), vec3(0, 0, kDeckStartZ - kKickbackStartZ),
                      vec3(outer - inner, 0, 0), vec3(0, 1, 0), 1, 1,
                      [&](float s, float t) { return uv.capping(t, kKickbackStartZ + s); });
  }
}

}  // namespace

MeshData makeLaneMesh() {
  // Our lane: approach, lane and deck in one surface, gutters, dividers, kickbacks, the pit, and
  // the masking unit over the pins. Textured with Lane/wood (layout.hpp).
  MeshBuilder b;
  const float laneCols = float(kWoodLaneColumns);
  LaneUv uv;
  uv.lane = [&](float s, float z) { return woodUv(s * laneCols, woodRowOfZ(z)); };
  uv.gutter = [&](float t, float z) { return woodUv(float(kGutterCol0) + t * float(kGutterCol1 - kGutterCol0), woodRowOfZ(z)); };
  uv.approachSide = uv.gutter;
  uv.capping = [&](float s, float z) { return woodUv(float(kCappingCol0) + s * float(kCappingCol1 - kCappingCol0), woodRowOfZ(z)); };
  constexpr int kGutterSteps = 12;
  addLaneSurface(b, 0, kPitBackZ, uv, kGutterSteps);

  auto picture = [](int row0, int row1) {
    return [row0, row1](float s, float t) {
      return woodUv(float(kPictureCol0) + s * float(kPictureCol1 - kPictureCol0), float(row0) + t * float(row1 - row0));
    };
  };
  const float w = kDividerInnerX;
  // The deck's back edge, the pit floor and the curtain behind it.
  b.rectangle(vec3(-w, kPitFloorY, kPitEdgeZ), vec3(2 * w, 0, 0), vec3(0, -kPitFloorY, 0), 1, 1, picture(kPitRow0, kPitRow1));
  b.rectangle(vec3(-w, kPitFloorY, kPitEdgeZ), vec3(0, 0, kPitBackZ - kPitEdgeZ), vec3(2 * w, 0, 0), 1, 1, picture(kPitRow0, kPitRow1));
  b.rectangle(vec3(w, kPitFloorY, kPitBackZ), vec3(-2 * w, 0, 0), vec3(0, kMaskingBottomY - kPitFloorY, 0), 1, 1,
              picture(kPitRow0, kPitRow1));
  // The gutters' back ends, dropping to the pit floor.
  for (float side : {-1.0f, 1.0f}) {
    const GutterArc arc{side, side * (kLaneHalfWidth + kGutterWidth / 2)};
    for (int i = 0; i < kGutterSteps; ++i) {
      const vec3 a = arc.point(float(i) / kGutterSteps, kPitEdgeZ), c = arc.point(float(i + 1) / kGutterSteps, kPitEdgeZ);
      const vec2 dark = picture(kPitRow0, kPitRow1)(0.5f, 0.5f);
      const std::uint32_t v0 = b.vertex(a, vec3(0, 0, 1), dark), v1 = b.vertex(c, vec3(0, 0, 1), dark);
      const std::uint32_t v2 = b.vertex(vec3(c.x, kPitFloorY, kPitEdgeZ), vec3(0, 0, 1), dark);
      const std::uint32_t v3 = b.vertex(vec3(a.x, kPitFloorY, kPitEdgeZ), vec3(0, 0, 1), dark);
      b.triangle(v0, v1, v2);
      b.triangle(v0, v2, v3);
    }
  }
  // The masking unit: its front (the picture, stored transposed) and the hood's underside.
  const float mw = kDividerOuterX, mh = kMaskingTopY - kMaskingBottomY;
  b.rectangle(vec3(-mw, kMaskingBottomY, kMaskingZ), vec3(0, mh, 0), vec3(2 * mw, 0, 0), 1, 1, [&](float s, float t) {
    return woodUv(float(kPictureCol1) - s * float(kPictureCol1 - kPictureCol0), float(kMaskingRow0) + t * float(kMaskingRow1 - kMaskingRow0));
  });
  b.rectangle(vec3(-mw, kMaskingBottomY, kMaskingZ), vec3(2 * mw, 0, 0), vec3(0, 0, kPitBackZ - kMaskingZ), 1, 1,
              picture(kHoodRow0, kHoodRow1));
  return b.take();
}

// [SECTION] Room
MeshData makeRoomMesh() {
  // Three more lanes on either side with their pins, the masking band, carpet, walls and a
  // ceiling of lights. Textured with Room/room (layout.hpp).
  MeshBuilder b;
  const float S = float(kRoomSize);
  auto inRegion = [S](const AtlasRegion& r, float s, float t) {
    return vec2((float(r.x0) + s * float(r.x1 - r.x0)) / S, (float(r.y0) + t * float(r.y1 - r.y0)) / S);
  };
  auto rowT = [](float z) { return woodRowOfZ(z) / float(kWoodHeight); };
  LaneUv uv;
  uv.lane = [&](float s, float z) { return inRegion(kRoomLane, s, rowT(z)); };
  uv.gutter = [&](float t, float z) { return inRegion(kRoomGutter, t, rowT(z)); };
  uv.approachSide = uv.gutter;
  uv.capping = [&](float s, float z) { return inRegion(kRoomCapping, s, rowT(z)); };
  // The farther a lane, the smaller its pins on screen and the plainer they are made.
  const MeshData pins[3] = {makePinMesh(7, 8, false), makePinMesh(5, 6, false), makePinMesh(4, 5, false)};
  for (int k = -3; k <= 3; ++k) {
    if (k == 0) continue;
    const float cx = float(k) * kLanePitch;
    addLaneSurface(b, cx, kRoomEndZ, uv, 6);
    const MeshData& pin = pins[std::abs(k) - 1];
    for (int p = 0; p < 10; ++p) {
      float x, z;
      pinSpot(p, x, z);
      MeshData placed = pin;
      for (MeshVertex& v : placed.vertices) {
        v.uv[0] = (float(kRoomPin.x0) + v.uv[0] * float(kRoomPin.x1 - kRoomPin.x0)) / S;
        v.uv[1] = (float(kRoomPin.y0) + v.uv[1] * float(kRoomPin.y1 - kRoomPin.y0)) / S;
      }
      b.append(placed, vec3(cx + x, 0, z));
    }
    const float w = kDividerOuterX;
    auto pit = [&](float s, float t) { return inRegion(kRoomPit, s, t); };
    b.rectangle(vec3(cx - w, kPitFloorY, kPitEdgeZ), vec3(0, 0, kRoomEndZ - kPitEdgeZ), vec3(2 * w, 0, 0), 1, 1, pit);
    b.rectangle(vec3(cx + w, kPitFloorY, kRoomEndZ), vec3(-2 * w, 0, 0), vec3(0, kMaskingBottomY - kPitFloorY, 0), 1, 1, pit);
    b.rectangle(vec3(cx - w, kMaskingBottomY, kMaskingZ), vec3(2 * w, 0, 0), vec3(0, 0, kRoomEndZ - kMaskingZ), 1, 1, pit);
    b.rectangle(vec3(cx - w, kMaskingBottomY, kMaskingZ), vec3(0, kMaskingTopY - kMaskingBottomY, 0), vec3(2 * w, 0, 0), 1, 1,
                [&](float s, float t) { return inRegion(kRoomMasking, t, 1 - s); });
  }
  // Walls: u tiles along the wall, v from the ceiling (top of the tile) to the floor.
  const float H = kRoomCeilingY, W = kRoomHalfWidth;
  auto wall = [&](vec3 start, vec3 along, float length, float y0, float y1, vec3 facing) {
    for (float a = 0; a < length - 0.01f; a += kWallTile) {
      const float piece = std::min(kWallTile, length - a);
      b.rectangleFacing(start + along * a + vec3(0, y0, 0), along * piece, vec3(0, y1 - y0, 0), facing, 1, 1,
                        [&](float s, float t) { return inRegion(kRoomWall, s * piece / kWallTile, 1 - (y0 + t * (y1 - y0)) / H); });
    }
  };
  wall(vec3(-W, 0, kRoomBackZ), vec3(0, 0, 1), kRoomEndZ - kRoomBackZ, 0, H, vec3(1, 0, 0));
  wall(vec3(W, 0, kRoomBackZ), vec3(0, 0, 1), kRoomEndZ - kRoomBackZ, 0, H, vec3(-1, 0, 0));
  wall(vec3(-W, 0, kRoomBackZ), vec3(1, 0, 0), 2 * W, 0, H, vec3(0, 0, 1));
  wall(vec3(-W, 0, kMaskingZ), vec3(1, 0, 0), 2 * W, kMaskingTopY, H, vec3(0, 0, -1));
  // Carpet behind the approaches and the ceiling of lights.
  b.tiled(vec3(-W, 0, kRoomBackZ), vec3(0, 0, kApproachStartZ - kRoomBackZ), vec3(2 * W, 0, 0), kCarpetTile,
          inRegion(kRoomCarpet, 0, 0), inRegion(kRoomCarpet, 1, 1));
  b.tiled(vec3(-W, H, kRoomBackZ), vec3(2 * W, 0, 0), vec3(0, 0, kMaskingZ - kRoomBackZ), kCeilingTile,
          inRegion(kRoomCeiling, 0, 0), inRegion(kRoomCeiling, 1, 1));
  return b.take();
}

}  // namespace pinrova::gen
