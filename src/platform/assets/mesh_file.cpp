/*
 * Converts meshes between memory and their binary file form. Reading loads the whole file and
 * passes it to decodeMesh, which checks header, size and indices before it returns a mesh; writing
 * goes through encodeMesh, which lays out the same bytes without such checks. Both directions copy
 * vertices and indices as raw memory, so the layout of MeshVertex is part of the file format.
 */
#include "platform/assets/mesh_file.hpp"

#include <bit>
#include <cstring>
#include <fstream>

#include "platform/core/log.hpp"

namespace pinrova {

// Counts, floats and indices are copied without swapping bytes, so a big-endian build is stopped
// here instead of reading wrong numbers.
static_assert(std::endian::native == std::endian::little, "mesh files are read by a plain copy");

namespace {

constexpr std::size_t kHeaderBytes = 16;

// Uses memcpy because the bytes need not be aligned for a 32-bit read. There is no bounds check:
// the caller must have made sure that offset + 4 lies within the span.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::optional<MeshData> decodeMesh(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < kHeaderBytes) {
    error = fmt::format("too short for a mesh header ({} bytes)", bytes.size());
    return std::nullopt;
  }
  if (std::memcmp(bytes.data(), kMeshMagic, sizeof kMeshMagic) != 0) {
    error = "wrong magic (not a PMSH mesh file)";
    return std::nullopt;
  }
  const std::uint32_t version = readU32(bytes, 4);
  if (version != kMeshVersion) {
    error = fmt::format("unsupported version {} (expected {})", version, kMeshVersion);
    return std::nullopt;
  }
  // The counts are widened to 64 bits so that the size computed below can't wrap, even with both
  // at the 32-bit maximum.
  const std::uint64_t vertexCount = readU32(bytes, 8);
  const std::uint64_t indexCount = readU32(bytes, 12);
  if (indexCount % 3 != 0) {
    error = fmt::format("index count {} is not a whole number of triangles", indexCount);
    return std::nullopt;
  }
  // Three vertices and three indices need 16 + 3 * 32 + 3 * 4 = 124 bytes.
  const std::uint64_t expected = kHeaderBytes + vertexCount * sizeof(MeshVertex) + indexCount * 4;
  // The exact match comes before the resizes, so a false count can't ask for a huge allocation,
  // and the copies below stay inside the span.
  if (bytes.size() != expected) {
    error = fmt::format("{} bytes where {} vertices and {} indices need {} (truncated or padded)",
                        bytes.size(), vertexCount, indexCount, expected);
    return std::nullopt;
  }
  MeshData mesh;
  mesh.vertices.resize(vertexCount);
  mesh.indices.resize(indexCount);
  std::memcpy(mesh.vertices.data(), bytes.data() + kHeaderBytes, vertexCount * sizeof(MeshVertex));
  std::memcpy(mesh.indices.data(), bytes.data() + kHeaderBytes + vertexCount * sizeof(MeshVertex),
              indexCount * 4);
  // Each index is checked here, so users of a decoded mesh can look up vertices without testing
  // again.
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    if (mesh.indices[i] >= vertexCount) {
      error = fmt::format("index {} is {}, past the last vertex {}", i, mesh.indices[i], vertexCount - 1);
      return std::nullopt;
    }
  }
  return mesh;
}

std::optional<MeshData> readMeshFile(const std::filesystem::path& file) {
  // Opened at the end, so that tellg gives the file size; the seek back to the start must come
  // before the read.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    log::error("mesh: cannot open '{}'", file.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A read that delivers fewer bytes than asked for also puts the stream in a failed state.
  if (!in) {
    log::error("mesh: cannot read '{}'", file.string());
    return std::nullopt;
  }
  std::string error;
  auto mesh = decodeMesh(bytes, error);
  if (!mesh) log::error("mesh: '{}': {}", file.string(), error);
  return mesh;
}

// Does not validate the mesh: one whose index count is not a multiple of 3, or with an index past
// the last vertex, is encoded all the same and then refused by decodeMesh.
std::vector<std::uint8_t> encodeMesh(const MeshData& mesh) {
  const std::size_t vertexBytes = mesh.vertices.size() * sizeof(MeshVertex), indexBytes = mesh.indices.size() * 4;
  std::vector<std::uint8_t> out(kHeaderBytes + vertexBytes + indexBytes);
  const std::uint32_t header[3] = {kMeshVersion, static_cast<std::uint32_t>(mesh.vertices.size()),
                                   static_cast<std::uint32_t>(mesh.indices.size())};
  std::memcpy(out.data(), kMeshMagic, sizeof kMeshMagic);
  // The three values land at offsets 4, 8 and 12, where decodeMesh reads them.
  std::memcpy(out.data() + sizeof kMeshMagic, header, sizeof header);
  // The data pointer of an empty vector may be null, which memcpy does not allow even for zero
  // bytes.
  if (vertexBytes) std::memcpy(out.data() + kHeaderBytes, mesh.vertices.data(), vertexBytes);
  if (indexBytes) std::memcpy(out.data() + kHeaderBytes + vertexBytes, mesh.indices.data(), indexBytes);
  return out;
}

bool writeMeshFile(const std::filesystem::path& file, const MeshData& mesh) {
  const std::vector<std::uint8_t> bytes = encodeMesh(mesh);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream failed as well, so this one test also covers a path that could
  // not be opened.
  if (!out) {
    log::error("mesh: cannot write '{}'", file.string());
    return false;
  }
  return true;
}

}  // namespace pinrova
