/*
 * Keeps lights and scene settings in the shared render registry while they are shown; the
 * destructors remove them too, so no pointer outlives its object.
 */
#include "platform/render/light.hpp"

#include "platform/render/render_registry.hpp"

namespace pinrova {

Light::~Light() { RenderRegistry::instance().remove(this); }
void Light::onShown() { RenderRegistry::instance().add(this); }
void Light::onHidden() { RenderRegistry::instance().remove(this); }

RenderSettings::~RenderSettings() { RenderRegistry::instance().remove(this); }
void RenderSettings::onShown() { RenderRegistry::instance().add(this); }
void RenderSettings::onHidden() { RenderRegistry::instance().remove(this); }

}  // namespace pinrova
