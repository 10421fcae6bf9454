/*
 * Registers the mesh renderer for drawing while it is shown, and finds the scripts beside it that
 * want a call before it is drawn.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/render/render_registry.hpp"
#include "platform/scene/game_object.hpp"

namespace pinrova {

MeshRenderer::~MeshRenderer() { RenderRegistry::instance().remove(this); }

void MeshRenderer::onShown() { RenderRegistry::instance().add(this); }
void MeshRenderer::onHidden() { RenderRegistry::instance().remove(this); }

const std::vector<RenderObjectListener*>& MeshRenderer::listeners() {
  const auto components = gameObject().components();
  // Comparing counts spares a dynamic_cast per component on every call; the list is rebuilt only
  // when the count differs.
  if (components.size() != listenersForCount_) {
    listenersForCount_ = components.size();
    listeners_.clear();
    for (const auto& c : components) {
      if (auto* l = dynamic_cast<RenderObjectListener*>(c.get())) listeners_.push_back(l);
    }
  }
  return listeners_;
}

}  // namespace pinrova
