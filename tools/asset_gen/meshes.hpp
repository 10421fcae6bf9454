#pragma once
// The game's meshes, in game units (see layout.hpp), built from code.

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/assets/mesh_file.hpp"

namespace pinrova::gen {

// Collects vertices and triangles. Triangles are wound counter-clockwise seen from the side
// their vertex normals point to, whatever order they are given in.
class MeshBuilder {
 public:
  std::uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // A flat rectangle from `origin` along `edgeU` and `edgeV`, facing cross(edgeU, edgeV), cut
  // into segU × segV cells; `uvAt(s, t)` gives the texture coordinates at s, t in 0..1.
  void rectangle(glm::vec3 origin, glm::vec3 edgeU, glm::vec3 edgeV, int segU, int segV,
                 const std::function<glm::vec2(float s, float t)>& uvAt);
  // The same, turned to face `facing` whichever way round the edges are given.
  void rectangleFacing(glm::vec3 origin, glm::vec3 edgeU, glm::vec3 edgeV, glm::vec3 facing, int segU, int segV,
                       const std::function<glm::vec2(float s, float t)>& uvAt);
  // A rectangle cut into tiles of `tile` units, each mapping the whole uv rectangle.
  void tiled(glm::vec3 origin, glm::vec3 edgeU, glm::vec3 edgeV, float tile, glm::vec2 uv0, glm::vec2 uv1);
  void append(const MeshData& other, glm::vec3 offset);
  MeshData take() { return std::move(mesh_); }
  const MeshData& mesh() const { return mesh_; }

 private:
  MeshData mesh_;
};

// A pin of `stations` rings along its outline and `segments` round it; `withBase` closes the
// bottom (standing pins far away never show it).
MeshData makePinMesh(int stations = 18, int segments = 16, bool withBase = true);
enum class BallDetail { Full, Low };
MeshData makeBallMesh(BallDetail detail = BallDetail::Full);
MeshData makeLaneMesh();
MeshData makeRoomMesh();

inline constexpr float kBallRadius = 4.25f / 4.61f;  // 8.5 in across

}  // namespace pinrova::gen
