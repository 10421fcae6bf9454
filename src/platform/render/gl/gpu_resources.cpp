#include "platform/render/gl/gpu_resources.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/assets/generated_assets.hpp"
#include "platform/core/log.hpp"
#include "platform/render/builtin_meshes.hpp"
#include "platform/render/runtime_images.hpp"

namespace pinrova {

GpuMesh::~GpuMesh() {
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
}

std::unique_ptr<GpuMesh> uploadMesh(const MeshData& data, std::uint32_t id) {
  auto mesh = std::make_unique<GpuMesh>();
  mesh->id = id;
  if (data.vertices.empty() || data.indices.empty()) return mesh;

  glm::vec3 lo(data.vertices[0].position[0], data.vertices[0].position[1], data.vertices[0].position[2]), hi = lo;
  for (const MeshVertex& v : data.vertices) {
    const glm::vec3 p(v.position[0], v.position[1], v.position[2]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  mesh->boundsCenter = (lo + hi) * 0.5f;
  for (const MeshVertex& v : data.vertices) {
    const glm::vec3 p(v.position[0], v.position[1], v.position[2]);
    mesh->boundsRadius = std::max(mesh->boundsRadius, glm::length(p - mesh->boundsCenter));
  }

  glGenVertexArrays(1, &mesh->vao);
  glBindVertexArray(mesh->vao);
  glGenBuffers(1, &mesh->vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &mesh->ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  mesh->indexCount = static_cast<GLsizei>(data.indices.size());
  return mesh;
}

const GpuMesh* MeshCache::get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second->indexCount > 0 ? it->second.get() : nullptr;

  std::optional<MeshData> data = builtinMesh(name);
  if (!data) {
    const auto file = generatedAssetFile(name, ".mesh");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) data = readMeshFile(file);
    if (!data) {
      data = placeholderMesh(name);
      if (data) log::info("mesh '{}' is not generated yet; drawing a stand-in", name);
      else log::error("no mesh named '{}'", name);
    }
  }
  auto mesh = uploadMesh(data ? *data : MeshData{}, static_cast<std::uint32_t>(meshes_.size() + 1));
  const GpuMesh* result = mesh->indexCount > 0 ? mesh.get() : nullptr;
  meshes_.emplace(name, std::move(mesh));
  return result;
}

GpuTexture::~GpuTexture() {
  if (id) glDeleteTextures(1, &id);
}

RgbaImage halfSizeImage(const RgbaImage& image, bool srgb) {
  // sRGB bytes to linear light and back, by table: averaging the stored bytes would darken
  // every edge between light and dark in the smaller levels.
  static const auto tables = [] {
    struct Tables {
      float toLinear[256];
      std::uint8_t toSrgb[4096];
    } t{};
    for (int i = 0; i < 256; ++i) {
      const float c = static_cast<float>(i) / 255.0f;
      t.toLinear[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    for (int i = 0; i < 4096; ++i) {
      const float c = static_cast<float>(i) / 4095.0f;
      const float e = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
      t.toSrgb[i] = static_cast<std::uint8_t>(std::clamp(e, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    return t;
  }();
  RgbaImage out;
  out.width = std::max(1, image.width / 2);
  out.height = std::max(1, image.height / 2);
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
      const std::uint8_t* p[4] = {&image.pixels[(static_cast<std::size_t>(y0) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x0)) * 4],
                                  &image.pixels[(static_cast<std::size_t>(y0) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x1)) * 4],
                                  &image.pixels[(static_cast<std::size_t>(y1) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x0)) * 4],
                                  &image.pixels[(static_cast<std::size_t>(y1) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x1)) * 4]};
      std::uint8_t* q = &out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4];
      for (int c = 0; c < 3; ++c) {
        if (srgb) {
          const float sum = tables.toLinear[p[0][c]] + tables.toLinear[p[1][c]] + tables.toLinear[p[2][c]] + tables.toLinear[p[3][c]];
          q[c] = tables.toSrgb[static_cast<int>(sum * 0.25f * 4095.0f + 0.5f)];
        } else {
          q[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
      }
      q[3] = static_cast<std::uint8_t>((p[0][3] + p[1][3] + p[2][3] + p[3][3] + 2) / 4);
    }
  }
  return out;
}

namespace {

int mipmapLevelCount(int width, int height) {
  int levels = 1;
  for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

// Immutable storage holds the whole mipmap chain from the start. Sent level by level with
// glTexImage2D, a software driver first guesses the chain, then copies it once the levels are
// in: a second copy of the texture for a moment (some 7 MB of the game's peak with the lane's wood).
bool haveTextureStorage() {
  static const bool have = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage")
                                                 : epoxy_gl_version() >= 30;
  return have;
}

// Rows a big picture is read and sent in: the decoded file is never whole in memory.
constexpr int kBandRows = 64;
static_assert(kBandRows % 2 == 0, "level 1 is made band by band, two rows to one");

// A bound texture with room for `levels` levels of width × height and the filtering every
// texture gets; the levels are filled with glTexSubImage2D.
std::unique_ptr<GpuTexture> allocateTexture(int width, int height, bool srgb, int levels) {
  auto texture = std::make_unique<GpuTexture>();
  texture->width = width;
  texture->height = height;
  const GLenum format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  glGenTextures(1, &texture->id);
  glBindTexture(GL_TEXTURE_2D, texture->id);
  if (haveTextureStorage()) {
    glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
  } else {
    for (int n = 0, w = width, h = height; n < levels; ++n, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
      glTexImage2D(GL_TEXTURE_2D, n, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Plain trilinear, no anisotropic filtering: that costs a software rasteriser several
  // samples per pixel; the lane spreads its own samples instead (RendererConfig::laneTaps).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  return texture;
}

void sendRows(int level, int firstRow, const RgbaImage& rows) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, level, 0, firstRow, rows.width, rows.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.pixels.data());
}

// Level 1 and the smaller ones, each made from the one before, into the bound texture. They are
// made here, not by glGenerateMipmap: a software driver builds a shader for that in every run,
// some 300 ms before the first textured frame.
void sendSmallerLevels(RgbaImage level, bool srgb, int levels) {
  for (int n = 1; n < levels; ++n) {
    sendRows(n, 0, level);
    if (n + 1 < levels) level = halfSizeImage(level, srgb);
  }
}

// The PNG file read and sent a band at a time, level 1 made band by band alongside; null when
// the file has to be read whole (see readPngBands).
std::unique_ptr<GpuTexture> uploadPngFile(const std::filesystem::path& file, bool srgb) {
  std::unique_ptr<GpuTexture> texture;
  int levels = 1;
  RgbaImage next;  // level 1
  const auto begin = [&](int width, int height) {
    levels = mipmapLevelCount(width, height);
    texture = allocateTexture(width, height, srgb, levels);
    next.width = std::max(1, width / 2);
    next.height = 0;
    next.pixels.reserve(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(std::max(1, height / 2)) * 4);
  };
  const auto band = [&](int firstRow, const RgbaImage& rows) {
    sendRows(0, firstRow, rows);
    if (levels == 1) return;
    // Bands have an even number of rows, so halving each one is halving the whole; a last odd
    // row is left out, as halfSizeImage leaves it.
    const RgbaImage half = halfSizeImage(rows, srgb);
    const int take = std::min(half.height, std::max(1, texture->height / 2) - next.height);
    next.pixels.insert(next.pixels.end(), half.pixels.begin(),
                       half.pixels.begin() + static_cast<std::ptrdiff_t>(take) * half.width * 4);
    next.height += take;
  };
  if (!readPngBands(file, kBandRows, begin, band)) return nullptr;
  // A file cut short leaves the rest of level 1 black.
  next.pixels.resize(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(std::max(1, texture->height / 2)) * 4, 0);
  next.height = std::max(1, texture->height / 2);
  if (levels > 1) sendSmallerLevels(std::move(next), srgb, levels);
  return texture;
}

}  // namespace

std::unique_ptr<GpuTexture> uploadTexture(RgbaImage image, bool srgb, bool mipmaps) {
  const int levels = mipmaps ? mipmapLevelCount(image.width, image.height) : 1;
  auto texture = allocateTexture(image.width, image.height, srgb, levels);
  sendRows(0, 0, image);
  if (levels > 1) {
    RgbaImage next = halfSizeImage(image, srgb);
    image = {};  // the full-size pixels are on the GPU now
    sendSmallerLevels(std::move(next), srgb, levels);
  }
  return texture;
}

std::optional<RgbaImage> builtinImage(std::string_view name) {
  auto spot = [](float darkness, bool dark) {
    RgbaImage img;
    img.width = img.height = 64;
    img.pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        const float alpha = a * a * (3.0f - 2.0f * a) * darkness;
        std::uint8_t* p = &img.pixels[static_cast<std::size_t>(y * 64 + x) * 4];
        p[0] = p[1] = p[2] = dark ? 0 : 255;
        p[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
      }
    }
    return img;
  };
  if (name == "Builtin/white") {
    RgbaImage img;
    img.width = img.height = 4;
    img.pixels.assign(4 * 4 * 4, 255);
    return img;
  }
  if (name == "Builtin/softDisc") return spot(1.0f, false);
  if (name == "Builtin/shadowBlob") return spot(0.85f, true);
  return std::nullopt;
}

const GpuTexture& TextureCache::white() { return get("Builtin/white", false); }

const GpuTexture& TextureCache::get(const std::string& name, bool srgb) {
  auto& table = textures_[srgb ? 1 : 0];
  auto it = table.find(name);
  if (it != table.end()) return *it->second;

  std::optional<RgbaImage> image = builtinImage(name);
  if (!image) {
    if (std::optional<RuntimeImage> runtime = RuntimeImages::instance().take(name)) {
      image = RgbaImage{runtime->width, runtime->height, std::move(runtime->pixels)};
    }
  }
  std::unique_ptr<GpuTexture> texture;
  if (!image && !name.empty()) {
    const auto file = generatedAssetFile(name, ".png");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) log::error("no texture named '{}' ({} is missing)", name, file.string());
    else if (!(texture = uploadPngFile(file, srgb))) image = loadImageFile(file);
  }
  if (!texture && !image) image = builtinImage("Builtin/white");
  if (!texture) texture = uploadTexture(std::move(*image), srgb, true);
  const GpuTexture& result = *texture;
  table.emplace(name, std::move(texture));
  return result;
}

}  // namespace pinrova
