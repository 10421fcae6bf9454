#pragma once
// Draws a mesh with a material at its object's pose.
//
// Scene-file fields (all optional): "mesh" (a generated mesh such as "Meshes/pin", or a built-in:
// "Builtin/quad" (1 × 1 in the xz plane, facing +y), "Builtin/cube", "Builtin/sphere"
// (diameter 1), "Builtin/cylinder"), "texture" ("_MainTex", e.g. "Lane/wood"), "color",
// "glossiness", "reflectivity", "shader" (see material.hpp), "castShadows", "receiveShadows",
// "lowDetailMesh" (drawn instead into shadow maps and render textures, which see the object
// small or blurred: fewer triangles for a software rasteriser's single vertex thread),
// "lowDetailBelowPixels" (on the screen too, while the object's bounds span fewer pixels).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/material.hpp"
#include "platform/scene/component.hpp"

namespace pinrova {

class Camera;

// A script that acts right before a camera draws its object (a mirror renders its reflection).
class RenderObjectListener {
 public:
  virtual void onWillRenderObject(Camera& camera) = 0;

 protected:
  ~RenderObjectListener() = default;
};

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;

  std::string mesh;
  std::string lowDetailMesh;  // empty: `mesh` everywhere
  float lowDetailBelowPixels = 0.0f;  // 0: the screen always gets `mesh`
  bool castShadows = true;
  bool receiveShadows = true;

  // The renderer's materials; one, unless a script adds more (each draws the whole mesh).
  std::vector<Material>& sharedMaterials() { return materials_; }
  const std::vector<Material>& sharedMaterials() const { return materials_; }
  Material& material() { return materials_.front(); }
  const Material& material() const { return materials_.front(); }

  // The scripts on this object that want onWillRenderObject, refreshed when its components change.
  const std::vector<RenderObjectListener*>& listeners();

  void onShown() override;
  void onHidden() override;

 private:
  std::vector<Material> materials_{Material{}};
  std::vector<RenderObjectListener*> listeners_;
  std::size_t listenersForCount_ = 0;  // component count the list was made for
};

}  // namespace pinrova
