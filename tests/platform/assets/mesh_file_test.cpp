/*
 * Checks the binary mesh format by writing a triangle and reading it back, and by damaging good
 * bytes one case at a time. decodeMesh works on bytes and hands back the reason for a refusal;
 * readMeshFile puts that reason in the log next to the file's name.
 */
#include "platform/assets/mesh_file.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/log.hpp"
#include "platform/core/temp_dir.hpp"

namespace pinrova {
namespace {

MeshData triangle() {
  MeshData m;
  m.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
  // In the order 0, 2, 1 the corners turn about -z by the right-hand rule, in line with the
  // normals of (0, 0, -1).
  m.indices = {0, 2, 1};
  return m;
}

TEST(MeshFile, WhatIsWrittenReadsBackTheSame) {
  test::TempDir dir;
  const auto file = dir.path() / "tri.mesh";
  ASSERT_TRUE(writeMeshFile(file, triangle()));
  const auto back = readMeshFile(file);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->vertices.size(), 3u);
  EXPECT_EQ(back->indices, triangle().indices);
  EXPECT_EQ(std::memcmp(back->vertices.data(), triangle().vertices.data(), 3 * sizeof(MeshVertex)), 0);
  // A header of 16 bytes, then 32 for each vertex and 4 for each index: 16 + 96 + 12 = 124.
  EXPECT_EQ(std::filesystem::file_size(file), 16u + 3 * 32 + 3 * 4);
}

TEST(MeshFile, BadBytesAreRejectedWithAReason) {
  const std::vector<std::uint8_t> good = encodeMesh(triangle());
  auto with = [&](auto change) {
    std::vector<std::uint8_t> bytes = good;
    change(bytes);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  // Numbers are stored low byte first, with the version at byte 4 and the index count at byte 12.
  // The case with 2 indices also drops 4 bytes, so the size still fits the count and the triangle
  // check is reached. Three vertices allow indices 0 to 2, so 3 is just past the end.
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"wrong magic", with([](auto& b) { b[0] = 'X'; }), "wrong magic"},
      {"newer version", with([](auto& b) { b[4] = 2; }), "unsupported version 2"},
      {"truncated", with([](auto& b) { b.resize(b.size() - 1); }), "truncated"},
      {"padded", with([](auto& b) { b.push_back(0); }), "truncated or padded"},
      {"not triangles", with([](auto& b) { b[12] = 2; b.resize(b.size() - 4); }), "not a whole number of triangles"},
      {"index past the end", with([](auto& b) { b[b.size() - 4] = 3; }), "past the last vertex"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(decodeMesh(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(MeshFile, AFileThatCannotBeReadLogsOneLineNamingIt) {
  test::TempDir dir;
  log::Capture capture;
  log::setEchoToStderr(false);
  EXPECT_FALSE(readMeshFile(dir.path() / "missing.mesh"));
  const auto bad = dir.write("short.mesh", "PMSH\x01");
  EXPECT_FALSE(readMeshFile(bad));
  log::setEchoToStderr(true);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.contains("missing.mesh"));
  EXPECT_TRUE(capture.contains("short.mesh': too short"));
}

}  // namespace
}  // namespace pinrova
