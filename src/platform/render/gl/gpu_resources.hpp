#pragma once
// Meshes and textures on the GPU, loaded on first use by resource name and kept for the run.
// A name that cannot be loaded logs one line and is stood in for (a placeholder mesh or a plain
// texture), and is not tried again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec3.hpp>

#include "platform/assets/mesh_file.hpp"
#include "platform/render/gl/image_file.hpp"

namespace pinrova {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 boundsCenter{0.0f};  // local space
  float boundsRadius = 0.0f;
  std::uint32_t id = 0;  // small number for sorting draws

  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
};

// Uploads `data`; an empty mesh gives an empty GpuMesh that draws nothing.
std::unique_ptr<GpuMesh> uploadMesh(const MeshData& data, std::uint32_t id);

class MeshCache {
 public:
  // Generated meshes ("Meshes/pin"), then built-ins ("Builtin/quad"), then stand-ins. Null for
  // an empty name or a name nothing can stand in for.
  const GpuMesh* get(const std::string& name);

 private:
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> meshes_;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;

  GpuTexture() = default;
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;
};

// Uploads rows top first, so uv (0, 0) is the image's top-left corner; with `srgb` the GPU
// decodes colours to linear light when sampling (for lit surfaces), else they stay as stored.
// Takes the image so its pixels can go as soon as the GPU holds them.
std::unique_ptr<GpuTexture> uploadTexture(RgbaImage image, bool srgb, bool mipmaps);

// The next mipmap level of `image`: half its size (at least 1), each pixel the mean of four,
// averaged in linear light when the bytes are sRGB.
RgbaImage halfSizeImage(const RgbaImage& image, bool srgb);

class TextureCache {
 public:
  // Generated images ("Lane/wood"), else built-ins: "Builtin/white", "Builtin/softDisc" (a round
  // soft spot), "Builtin/shadowBlob" (a dark soft spot). An unknown name gets white. A generated
  // PNG goes to the GPU a band of rows at a time, never whole in memory; one cut short keeps the
  // rows it had and the rest black (after one log line).
  const GpuTexture& get(const std::string& name, bool srgb);
  const GpuTexture& white();

 private:
  std::unordered_map<std::string, std::unique_ptr<GpuTexture>> textures_[2];
};

// The built-in images by name; nothing for other names.
std::optional<RgbaImage> builtinImage(std::string_view name);

}  // namespace pinrova
