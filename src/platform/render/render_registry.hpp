#pragma once
// The drawable components that are live right now (object active in the hierarchy, component
// enabled), kept by the components themselves as they are shown and hidden, so the renderer walks
// short lists instead of the whole scene graph each frame.

#include <algorithm>
#include <vector>

namespace pinrova {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class RenderSettings;

class RenderRegistry {
 public:
  static RenderRegistry& instance();

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<RenderSettings*>& renderSettings() const { return renderSettings_; }

  // Adding twice or removing what is absent does nothing.
  void add(Camera* c) { insert(cameras_, c); }
  void remove(Camera* c) { erase(cameras_, c); }
  void add(MeshRenderer* r) { insert(meshRenderers_, r); }
  void remove(MeshRenderer* r) { erase(meshRenderers_, r); }
  void add(Light* l) { insert(lights_, l); }
  void remove(Light* l) { erase(lights_, l); }
  void add(ParticleSystem* p) { insert(particleSystems_, p); }
  void remove(ParticleSystem* p) { erase(particleSystems_, p); }
  void add(RenderSettings* s) { insert(renderSettings_, s); }
  void remove(RenderSettings* s) { erase(renderSettings_, s); }

 private:
  template <class T>
  static void insert(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<RenderSettings*> renderSettings_;
};

}  // namespace pinrova
