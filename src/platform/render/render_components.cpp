/*
 * Describes the render components to ClassRegistry, tying string names to member pointers,
 * accessor lambdas and methods. Values that are public members of a component bind directly with
 * field; those behind accessors or on a renderer's material go through property with a getter and
 * a setter. The registrations happen when registerRenderComponents is called, not at static
 * initialisation.
 */
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/class_registry.hpp"

namespace pinrova {

namespace {

// A field of the renderer's first material.
template <class F>
void materialField(ClassBinder<MeshRenderer>& binder, std::string name, F Material::*member) {
  // The member pointer is captured by value in both lambdas, so one helper serves any Material
  // member and the lambdas stay valid after it returns.
  binder.template property<F>(
      std::move(name), [member](const MeshRenderer& r) { return r.material().*member; },
      [member](MeshRenderer& r, F v) {
        r.material().*member = std::move(v);
        // Assigning a public member gives the material no sign of the change, so touch() has to
        // follow the write; another setter that writes a member directly needs the same call.
        r.material().touch();
      });
}

}  // namespace

void registerRenderComponents() {
  ClassRegistry& r = ClassRegistry::instance();
  // The binder is kept in a variable because aspect is added to it below.
  auto camera = r.add<Camera>("Camera", false)
                    .field("fieldOfView", &Camera::fieldOfView)
                    .field("nearClipPlane", &Camera::nearClipPlane)
                    .field("farClipPlane", &Camera::farClipPlane)
                    .field("cullingMask", &Camera::cullingMask)
                    .field("depth", &Camera::depth)
                    .field("backgroundColor", &Camera::backgroundColor)
                    .field("clearFlags", &Camera::clearFlags)
                    .field("orthographic", &Camera::orthographic)
                    .field("orthographicSize", &Camera::orthographicSize);
  // aspect is reached through aspect() and setAspect(), so it takes a lambda pair instead of a
  // member pointer.
  camera.property<float>("aspect", [](const Camera& c) { return c.aspect(); },
                         [](Camera& c, float v) { c.setAspect(v); });

  // Skybox and FlareLayer have no list in RenderRegistry, unlike the other components registered
  // here; FlareLayer exposes only its name.
  r.add<Skybox>("Skybox", false).field("material", &Skybox::material);
  r.add<FlareLayer>("FlareLayer", false);

  // These are members of the renderer itself. The properties after them live on its material,
  // which a MeshRenderer member pointer cannot reach.
  auto renderer = r.add<MeshRenderer>("MeshRenderer", false)
                      .field("mesh", &MeshRenderer::mesh)
                      .field("lowDetailMesh", &MeshRenderer::lowDetailMesh)
                      .field("lowDetailBelowPixels", &MeshRenderer::lowDetailBelowPixels)
                      .field("castShadows", &MeshRenderer::castShadows)
                      .field("receiveShadows", &MeshRenderer::receiveShadows);
  // Reads the main texture's name but writes by slot name through setTexture, so it does not fit
  // materialField.
  renderer.property<std::string>("texture", [](const MeshRenderer& m) { return m.material().mainTextureName(); },
                                 [](MeshRenderer& m, std::string v) { m.material().setTexture("_MainTex", std::move(v)); });
  materialField(renderer, "color", &Material::color);
  materialField(renderer, "glossiness", &Material::glossiness);
  materialField(renderer, "reflectivity", &Material::reflectivity);
  materialField(renderer, "shader", &Material::shader);

  r.add<Light>("Light", false)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);

  r.add<RenderSettings>("RenderSettings", false)
      .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
      .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
      .field("exposure", &RenderSettings::exposure)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogDensity", &RenderSettings::fogDensity);

  // These fields have no setters, so a write counts when the simulation next reads the member.
  // gravity and drag act on live particles from the next step, while the start ranges affect only
  // later births. playOnAwake is read once, in onCreated, and seed only while no random number has
  // been drawn. Lowering maxParticles blocks births but removes no live particle.
  r.add<ParticleSystem>("ParticleSystem", false)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("endSizeScale", &ParticleSystem::endSizeScale)
      .field("gravity", &ParticleSystem::gravity)
      .field("drag", &ParticleSystem::drag)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("coneAngle", &ParticleSystem::coneAngle)
      .field("maxSpin", &ParticleSystem::maxSpin)
      .field("texture", &ParticleSystem::texture)
      .field("additive", &ParticleSystem::additive)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("worldSpace", &ParticleSystem::worldSpace)
      .field("seed", &ParticleSystem::seed)
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop)
      .method("Clear", &ParticleSystem::clear)
      .method("Emit", &ParticleSystem::emit);
}

}  // namespace pinrova
