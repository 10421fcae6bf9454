#pragma once
// A camera on a scene object: what the renderer draws from. Headless runs keep the data (the game
// animates the field of view; a mirror script computes matrices) and draw nothing.
//
// Enabled cameras on live objects draw every frame in increasing `depth`. A disabled camera draws
// only when a script calls render() (a mirror's reflection camera). Matrices follow camera_math.hpp:
// the object's +z is the viewing direction, camera space looks down −z.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/render/render_texture.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/enum_codec.hpp"

namespace pinrova {

// What a camera clears before drawing: the sky (a vertical gradient of its background colour),
// a solid colour, only depth (drawing over the cameras before it), or nothing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
inline constexpr EnumNames<CameraClearFlags, 4> kCameraClearFlagsNames{{{CameraClearFlags::Skybox, "Skybox"},
                                                                        {CameraClearFlags::SolidColor, "SolidColor"},
                                                                        {CameraClearFlags::Depth, "Depth"},
                                                                        {CameraClearFlags::Nothing, "Nothing"}}};
PINROVA_ENUM_CODEC(CameraClearFlags, kCameraClearFlagsNames);

class Camera : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  std::uint32_t cullingMask = 0xffffffffu;  // layers drawn
  float depth = 0.0f;                       // cameras draw in increasing depth
  glm::vec4 backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height, world units

  // Width over height: the explicit value when one was set, else the target's (texture or screen).
  float aspect() const;
  void setAspect(float aspect) { aspect_ = aspect; }
  void resetAspect() { aspect_.reset(); }
  // The screen's size in pixels, kept up to date by the renderer (headless: 1080 × 1920).
  static void setScreenAspect(float aspect);

  // Null draws to the screen.
  std::shared_ptr<RenderTexture> targetTexture() const { return target_.lock(); }
  void setTargetTexture(const std::shared_ptr<RenderTexture>& texture) { target_ = texture; }

  // From the object's pose unless a script set one.
  glm::mat4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const glm::mat4& matrix) { view_ = matrix; }
  void resetWorldToCameraMatrix() { view_.reset(); }
  // From the fields above unless a script set one.
  glm::mat4 projectionMatrix() const;
  void setProjectionMatrix(const glm::mat4& matrix) { projection_ = matrix; }
  void resetProjectionMatrix() { projection_.reset(); }
  // This camera's projection with its near plane replaced by `clipPlane` (camera space).
  glm::mat4 calculateObliqueMatrix(glm::vec4 clipPlane) const;

  // Draws this camera now, into its target. Works on disabled cameras; does nothing headless.
  void render();
  // Times render() was called (tests of scripts that render by hand).
  std::uint64_t renderRequests() const { return renderRequests_; }

  // The camera the renderer is drawing with (during onWillRenderObject too); null between draws.
  static Camera* current();
  static void setCurrent(Camera* camera);
  // The windowed renderer's entry for render(); empty when headless.
  static void setRenderHandler(std::function<void(Camera&)> handler);

  void onShown() override;
  void onHidden() override;

 private:
  std::optional<float> aspect_;
  std::weak_ptr<RenderTexture> target_;
  std::optional<glm::mat4> view_;
  std::optional<glm::mat4> projection_;
  std::uint64_t renderRequests_ = 0;
};

// A sky for a camera that clears to its sky box; `material` names the sky look ("" = the default gradient).
class Skybox : public Component {
 public:
  std::string material;
};

// Kept for scenes that expect lens flares on a camera; draws nothing.
class FlareLayer : public Component {};

// Registers Camera, Skybox, FlareLayer, MeshRenderer, Light, ParticleSystem and RenderSettings.
void registerRenderComponents();

}  // namespace pinrova
