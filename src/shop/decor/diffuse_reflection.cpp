/*
 * Draws the world a second time, mirrored, just before a camera draws the object, and hands the
 * picture to the object's materials. The pre-draw step gets the texture and the hidden camera,
 * copies the lens settings, builds the mirror matrix and clip plane, renders, and then publishes
 * the texture. A static flag shared by the mirrors stops the nested render from starting another.
 * Reflection cameras are kept by object id and looked up again on each draw, so one destroyed
 * elsewhere is simply remade.
 */
#include "shop/decor/diffuse_reflection.hpp"

#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/camera_math.hpp"
#include "platform/render/render_state.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pinrova {

void DiffuseReflection::onWillRenderObject(Camera& /*camera*/) {
  MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>();
  if (!isActiveAndEnabled() || !renderer || renderer->sharedMaterials().empty() || !renderer->enabled()) return;
  Camera* cam = Camera::current();
  if (!cam) return;
  // The reflection camera draws this mirror (and any other) too: it must not reflect again.
  if (s_InsideRendering) return;
  // Nothing returns between here and the reset at the end; an early exit added in between must
  // clear the flag, or no mirror would draw again.
  s_InsideRendering = true;

  Camera* reflectionCamera = nullptr;
  CreateMirrorObjects(*cam, reflectionCamera);

  const glm::vec3 pos = transform().position();
  const glm::vec3 normal = transform().up();

  // The light count is global render state, so the old value is kept here and put back after the
  // reflection is drawn.
  const int oldPixelLightCount = render_state::pixelLightCount();
  if (m_DisablePixelLights) render_state::setPixelLightCount(0);

  UpdateCameraModes(*cam, reflectionCamera);

  // The plane is normal · p + d = 0. With normal (0, 1, 0), a position at y = 2 and offset 0.07, d
  // = -2.07, which puts the mirror at y = 2.07.
  const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
  const glm::vec4 reflectionPlane(normal, d);
  glm::mat4 reflection(0.0f);
  CalculateReflectionMatrix(reflection, reflectionPlane);
  const glm::vec3 oldpos = cam->transform().position();
  const glm::vec3 newpos(reflection * glm::vec4(oldpos, 1.0f));
  // World points are mirrored first and then go through the rendering camera's own view. This must
  // be set before CameraSpacePlane is called, which reads this matrix to bring the plane into the
  // reflection camera's space.
  reflectionCamera->setWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

  // Everything below the mirror is cut away by an oblique near plane lying in the mirror.
  const glm::vec4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
  reflectionCamera->setProjectionMatrix(cam->calculateObliqueMatrix(clipPlane));

  // With the default layers 0xffffffff, clearing bit 4 leaves 0xffffffef.
  reflectionCamera->cullingMask = m_ReflectLayers & ~kNeverReflectedMask;
  reflectionCamera->setTargetTexture(m_ReflectionTexture);
  // A mirrored view turns every triangle's winding around.
  render_state::setInvertCulling(true);
  Transform& reflectionTransform = reflectionCamera->transform();
  reflectionTransform.setPosition(newpos);
  const glm::vec3 euler = cam->transform().eulerAngles();
  reflectionTransform.setEulerAngles({0.0f, euler.y, euler.z});
  reflectionCamera->render();
  reflectionTransform.setPosition(oldpos);
  render_state::setInvertCulling(false);

  for (Material& material : renderer->sharedMaterials()) {
    if (!material.hasTexture("_ReflectionTex")) continue;
    const MaterialTexture* current = material.texture("_ReflectionTex");
    // A slot that already holds this very texture is left alone; one naming an image or holding a
    // replaced texture is set again.
    if (current && current->imageName.empty() && current->render.lock() == m_ReflectionTexture) continue;
    material.setTexture("_ReflectionTex", m_ReflectionTexture);
  }

  if (m_DisablePixelLights) render_state::setPixelLightCount(oldPixelLightCount);
  s_InsideRendering = false;
}

void DiffuseReflection::onHidden() {
  m_ReflectionTexture.reset();
  // An id that no longer finds an object is skipped, and the map is cleared only after the walk
  // over it.
  for (const auto& [renderingCamera, objectId] : m_ReflectionCameras) {
    if (GameObject* object = scene().findObject(objectId)) scene().destroy(*object);
  }
  m_ReflectionCameras.clear();
}

// Null means either a camera not met before or one whose reflection object is gone;
// CreateMirrorObjects treats both alike and overwrites the map entry.
Camera* DiffuseReflection::reflectionCameraFor(const Camera& renderingCamera) const {
  const auto it = m_ReflectionCameras.find(renderingCamera.instanceId());
  if (it == m_ReflectionCameras.end()) return nullptr;
  GameObject* object = scene().findObject(it->second);
  return object && !object->isDestroyed() ? object->getComponent<Camera>() : nullptr;
}

void DiffuseReflection::CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera) {
  // A change of m_TextureSize takes effect at the next draw, since the size is compared with the
  // one the texture was made at.
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
    m_ReflectionTexture.reset();
    m_ReflectionTexture = RenderTexture::create(m_TextureSize, m_TextureSize, 16);
    m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(instanceId());
    m_ReflectionTexture->isPowerOfTwo = true;
    m_ReflectionTexture->hideAndDontSave = true;
    m_OldReflectionTextureSize = m_TextureSize;
  }

  reflectionCamera = reflectionCameraFor(currentCamera);
  if (reflectionCamera) return;

  GameObject& object = scene().createObject("Mirror Refl Camera id" + std::to_string(instanceId()) + " for " +
                                            std::to_string(currentCamera.instanceId()));
  // Disabled before it is attached: it never draws by itself, only when the mirror asks.
  auto camera = std::make_unique<Camera>();
  camera->setEnabled(false);
  reflectionCamera = static_cast<Camera*>(&object.attach(std::move(camera)));
  object.addComponent<Skybox>();
  object.transform().setPosition(transform().position());
  object.transform().setRotation(transform().rotation());
  object.addComponent<FlareLayer>();
  m_ReflectionCameras[currentCamera.instanceId()] = object.instanceId();
}

void DiffuseReflection::UpdateCameraModes(const Camera& src, Camera* dest) {
  if (!dest) return;
  dest->clearFlags = src.clearFlags;
  dest->backgroundColor = src.backgroundColor;
  // The sky matters only under skybox clearing. A source without its own sky material switches the
  // copy's Skybox off, so a material copied in an earlier frame is not used.
  if (src.clearFlags == CameraClearFlags::Skybox) {
    const Skybox* sky = src.attached() ? src.gameObject().getComponent<Skybox>() : nullptr;
    Skybox* mysky = dest->attached() ? dest->gameObject().getComponent<Skybox>() : nullptr;
    if (mysky) {
      if (sky && !sky->material.empty()) {
        mysky->setEnabled(true);
        mysky->material = sky->material;
      } else {
        mysky->setEnabled(false);
      }
    }
  }
  dest->farClipPlane = src.farClipPlane;
  dest->nearClipPlane = src.nearClipPlane;
  dest->orthographic = src.orthographic;
  dest->fieldOfView = src.fieldOfView;
  dest->setAspect(src.aspect());
  dest->orthographicSize = src.orthographicSize;
}

void DiffuseReflection::CalculateReflectionMatrix(glm::mat4& reflectionMat, glm::vec4 plane) {
  reflectionMat = reflectionMatrix(plane);
}

glm::vec4 DiffuseReflection::CameraSpacePlane(const Camera& cam, glm::vec3 pos, glm::vec3 normal, float sideSign) const {
  return cameraSpacePlane(cam.worldToCameraMatrix(), pos, normal, m_ClipPlaneOffset, sideSign);
}

}  // namespace pinrova
