#pragma once
// The game's own mesh file, written by the asset generator and read by the renderer.
//
// Layout (".mesh", little-endian, no padding):
//   offset 0   char[4]   magic "PMSH"
//   offset 4   uint32    version, currently 1
//   offset 8   uint32    vertex count V
//   offset 12  uint32    index count I (a multiple of 3: triangles, counter-clockwise seen from
//                        the front face)
//   offset 16  V × 8 float32, interleaved per vertex: position x y z, normal x y z, uv u v
//   then       I × uint32 indices, each < V
// The file ends right after the last index; anything shorter or longer is rejected.
//
// Coordinates are game units (1 unit = 4.61 in): x across the lane (+x is the bowler's right),
// y up, z down the lane toward the pins. uv (0, 0) is the first pixel of the texture file (the
// top-left corner as an image viewer shows it): upload image rows in file order, unflipped.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pinrova {

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};
static_assert(sizeof(MeshVertex) == 32, "mesh vertices are stored as 8 packed floats");

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

inline constexpr char kMeshMagic[4] = {'P', 'M', 'S', 'H'};
inline constexpr std::uint32_t kMeshVersion = 1;

// Decodes a mesh from the bytes of a file. On bad data returns nothing and sets `error` to one
// line saying what is wrong.
std::optional<MeshData> decodeMesh(std::span<const std::uint8_t> bytes, std::string& error);

// Reads a mesh file. A missing or malformed file logs one error line naming the file and returns
// nothing.
std::optional<MeshData> readMeshFile(const std::filesystem::path& file);

// The bytes of a mesh file; the inverse of decodeMesh.
std::vector<std::uint8_t> encodeMesh(const MeshData& mesh);

// Writes a mesh file; false (after one log line) when the file cannot be written.
bool writeMeshFile(const std::filesystem::path& file, const MeshData& mesh);

}  // namespace pinrova
