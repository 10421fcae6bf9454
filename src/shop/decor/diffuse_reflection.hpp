#pragma once
// The polished lane's mirror: right before a camera draws the lane, a hidden reflection camera
// draws the world mirrored in the lane's plane into a small square texture, which the lane's
// materials get as "_ReflectionTex" (the Lane shader blends it with the wood).
//
// The plane goes through the object's position with its up direction as the normal, pushed up by
// `m_ClipPlaneOffset`. An oblique near plane at the mirror keeps what lies below the surface out
// of the picture. Each rendering camera gets its own reflection camera; all share one texture.
// Layer 4 is never reflected. Hiding the object or the script frees the texture and the cameras;
// the next draw makes them again.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/scene/behaviour.hpp"

namespace pinrova {

class Camera;

class DiffuseReflection : public Behaviour, public RenderObjectListener {
 public:
  // The layer that is never drawn into the reflection, whatever m_ReflectLayers holds.
  static constexpr std::uint32_t kNeverReflectedMask = 1u << 4;

  bool m_DisablePixelLights = true;          // per-pixel lights off while the reflection is drawn
  int m_TextureSize = 256;                   // side of the square reflection texture, pixels
  float m_ClipPlaneOffset = 0.07f;           // world units the mirror plane is pushed along its normal
  std::uint32_t m_ReflectLayers = 0xffffffffu;  // layers drawn into the reflection

  // True while any mirror draws its reflection: no reflections of reflections.
  static inline bool s_InsideRendering = false;

  // The pre-draw step: renders and publishes the reflection for the camera now drawing.
  void onWillRenderObject(Camera& camera) override;
  // The clean-up step.
  void onHidden() override;

  // Makes or reuses the texture and `currentCamera`'s reflection camera.
  void CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera);
  // Copies clearing, sky and lens settings from `src` to `dest` (null: nothing).
  static void UpdateCameraModes(const Camera& src, Camera* dest);
  // Fills every element of `reflectionMat` with the mirror matrix of `plane` (unit normal, d).
  static void CalculateReflectionMatrix(glm::mat4& reflectionMat, glm::vec4 plane);
  // The mirror plane through `pos` with `normal`, moved by m_ClipPlaneOffset, in `cam`'s space.
  glm::vec4 CameraSpacePlane(const Camera& cam, glm::vec3 pos, glm::vec3 normal, float sideSign) const;

  // The reflection camera made for `renderingCamera`, or null.
  Camera* reflectionCameraFor(const Camera& renderingCamera) const;

  // One hidden reflection camera per camera that has drawn the mirror: the rendering camera's id →
  // the reflection camera object's id. Ids are never reused, so a camera destroyed in the meantime
  // is never mistaken for a new one.
  std::unordered_map<InstanceId, InstanceId> m_ReflectionCameras;
  std::shared_ptr<RenderTexture> m_ReflectionTexture;  // null until a camera has drawn the mirror
  int m_OldReflectionTextureSize = 0;                  // side of the texture when it was made
};

}  // namespace pinrova
