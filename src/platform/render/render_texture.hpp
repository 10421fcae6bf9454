#pragma once
// An off-screen image a camera can draw into and a material can read (the lane's reflection).
// Scripts own it through a shared pointer; cameras and materials hold weak ones, so destroying
// the texture leaves them pointing at nothing instead of at freed memory.
//
// Headless runs keep only the description. A windowed renderer attaches its GPU objects in
// `gpu`, and they go when the texture goes.

#include <cstdint>
#include <memory>
#include <string>

namespace pinrova {

class RenderTexture {
 public:
  // What a renderer hangs on the texture; freed with it.
  class GpuResource {
   public:
    virtual ~GpuResource() = default;
  };

  // `depthBits` is 0, 16 or 24.
  static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits);

  RenderTexture(int width, int height, int depthBits);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  std::string name;
  bool isPowerOfTwo = false;
  bool hideAndDontSave = false;

  GpuResource* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuResource> resource) const { gpu_ = std::move(resource); }

 private:
  int width_;
  int height_;
  int depthBits_;
  mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace pinrova
