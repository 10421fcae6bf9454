#pragma once
// [SECTION] The OpenGL renderer: draws the live cameras of a scene and then its interface.
//
// One frame:
//   1. shadow map  – the key light's depth of every shadow caster, fitted around them
//   2. cameras     – enabled cameras in increasing depth, each: cull by layer and bounds, let
//                    scripts act before their object is drawn (a mirror renders its reflection
//                    through Camera::render, which comes back here), clear, sky, opaque draws
//                    (those reading a picture drawn this frame first, then by shader, distance,
//                    texture and mesh), then blended draws and particles far to near
//   3. resolve     – the scene into the frame texture: multisampling resolved, scaled up from
//                    the scene's own size, the edges smoothed by a filter pass
//   4. interface   – laid out again, built as one batch, drawn over the frame
// The frame is the window's back buffer (shown by swapping) or the renderer's frame texture
// (screenshots, tests); see FrameTarget.
// Lighting is done in linear light and encoded to sRGB by the shaders; the frame texture holds
// display values, which is also what screenshots save.
//
// Needs a current GL 3.3 core (or ES 3.0) context for its whole life.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "platform/render/gl/gl_program.hpp"
#include "platform/render/gl/gpu_resources.hpp"
#include "platform/render/gl/sprite_atlas.hpp"
#include "platform/render/ui_batch.hpp"

namespace pinrova {

class Scene;
class UiSystem;
class Camera;
class MeshRenderer;
class Material;
class ParticleSystem;
class TextMeasurer;
class RenderTexture;
class UiTextRenderer;

struct RendererConfig {
  // Multisampling; 0 or 1 turns it off. It doubles a software rasteriser's work, so by default
  // the edges are smoothed by a filter pass over the drawn scene instead (`smoothEdges`).
  int msaaSamples = 0;
  bool smoothEdges = true;  // only without multisampling
  // The screen's cameras draw at this fraction of the window's size; the picture is scaled up
  // to it (by the edge filter when it is on) and the interface is drawn over at full size. A
  // software rasteriser's time goes with the pixels it shades.
  float renderScale = 0.75f;
  // Render textures (the lane's mirror) get this fraction of their pixels. The mirror holds
  // little besides the ball and pins, so it is cheap at full size, and thin pins fade below it.
  float renderTextureScale = 1.0f;
  // The map is fitted around the casters the screen sees; at 512 their shadows look as they do
  // at 1024, with a quarter of the depth to clear and store.
  int shadowMapSize = 512;
  // Samples of the lane's wood, spread along the lane: seen at a grazing angle its boards blur
  // with one. Does what anisotropic filtering does, at a fraction of its cost in software.
  int laneTaps = 4;
  GlslDialect dialect = GlslDialect::Desktop330;
  // Waits for the GPU after each phase and times it (benchmarks only: it stalls the pipeline).
  bool profilePhases = false;
};

// Where renderFrame leaves its picture.
enum class FrameTarget {
  Window,   // the window's back buffer: swap the window's buffers to show it
  Texture,  // the renderer's own frame texture, off the window
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int uiVertices = 0;
  int uiCommands = 0;
  double cpuMilliseconds = 0.0;  // time spent in renderFrame, GL calls included
  // With RendererConfig::profilePhases: each phase until the GPU finished it.
  double shadowMs = 0.0, camerasMs = 0.0, resolveMs = 0.0, interfaceMs = 0.0;
};

class GlRenderer {
 public:
  explicit GlRenderer(RendererConfig config = {});
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds the shaders and shared objects. False with the reason in `error`.
  bool init(std::string& error);

  // Draws `scene` (may be null: a clear frame) at `drawable` pixels (the window's, for a window frame).
  void renderFrame(Scene* scene, UiSystem& ui, glm::ivec2 drawable, double realSeconds,
                   FrameTarget target = FrameTarget::Texture);
  // Saves the last frame drawn as a PNG. False (with a log line) when there is none or the file fails.
  bool saveScreenshot(const std::filesystem::path& file);
  // The last frame's pixels, rows top first. A window frame can be read until the buffers are swapped.
  bool readFrame(RgbaImage& out);

  // Text drawing for the interface; without one, texts show as faint boxes of their measured size.
  void setTextRenderer(UiTextRenderer* text) { text_ = text; }
  void setTextMeasurer(const TextMeasurer* measurer) { measurer_ = measurer; }

  const FrameStats& stats() const { return stats_; }
  TextureCache& textures() { return textures_; }
  MeshCache& meshes() { return meshes_; }
  SpriteAtlas& sprites() { return *sprites_; }  // after init

 private:
  struct DrawItem {
    MeshRenderer* renderer;
    const GpuMesh* mesh;
    const Material* material;
    glm::mat4 model;
    float distance;
    std::uint64_t key;
  };
  struct Target {
    GLuint fbo = 0;
    int width = 0, height = 0;
  };
  struct LitUniforms {
    GLint model, normalMatrix, viewProj, shadowMatrix, color, glossiness, reflectivity, useReflectionTex,
        reflectionTexel, cameraPos, lightDir, lightColor, vertexLightColor, shadowStrength,
        fogColor, fogDensity, exposure, skyColor, groundColor, alongTaps, targetTexel;
  };
  class UiSource;

  void renderCamera(Camera& camera);
  void clearSceneTarget();  // black, depth at the far plane
  Target targetFor(Camera& camera);
  void drawShadowMap();
  // `targetTexel`: one pixel of the target drawn into, in texture coordinates.
  void drawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, glm::vec3 eye, glm::vec2 targetTexel, bool blended);
  void drawParticles(Camera& camera, const glm::mat4& view, const glm::mat4& viewProj, glm::vec3 eye);
  void drawSky(const Camera& camera, const glm::mat4& viewProj, glm::vec3 eye);
  void drawInterface(Scene& scene, UiSystem& ui, double realSeconds);
  void copyFrameToWindow();
  void ensureFrameTargets(glm::ivec2 size);
  // The frame texture at the frame's size, made when a frame first needs it.
  void ensureFrameTexture();
  // Where the screen's cameras draw: the multisampled target, the scene target the edge filter
  // reads, or the frame itself.
  GLuint sceneFbo() const;
  // The scene texture into the frame: edges smoothed at the scene's size, then scaled up.
  void resolveScene();
  bool smoothsEdges() const;
  void gatherLighting();
  // The 3D programs, built on first use; false (logged once) when they cannot be.
  bool buildScenePrograms();
  // A variant of the lit program, built the first time a draw needs it: a match uses a few of
  // them, and each costs a software driver compile time. False (logged once) when it cannot be
  // built.
  bool buildLitVariant(int variant);
  GLuint textureFor(const Material& material, bool& isRenderTexture);
  // The mesh a pass draws: shadow maps and render textures (`lowDetail`) take the renderer's
  // low-detail mesh where it has one.
  const GpuMesh* meshFor(const MeshRenderer& renderer, bool lowDetail);
  // With profiling on: finishes the GPU's work and returns the milliseconds since `since`, resetting it.
  double phase(std::chrono::steady_clock::time_point& since);

  RendererConfig config_;
  // The lit shader's variants (see litDefines), indexed by kLaneVariant | kShadowVariant | kFogVariant.
  static constexpr int kLaneVariant = 1, kShadowVariant = 2, kFogVariant = 4, kLitVariants = 8;
  GlProgram lit_[kLitVariants];
  LitUniforms litU_[kLitVariants]{};
  bool litFailed_[kLitVariants]{};
  GlProgram unlit_, depth_, sky_, particle_, ui_, blit_, smooth_;
  enum class ScenePrograms { NotYet, Built, Failed };
  ScenePrograms scenePrograms_ = ScenePrograms::NotYet;
  MeshCache meshes_;
  TextureCache textures_;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::unique_ptr<UiSource> uiSource_;
  UiTextRenderer* text_ = nullptr;
  const TextMeasurer* measurer_ = nullptr;
  UiBatch uiBatch_;

  GLuint emptyVao_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  std::size_t uiVboBytes_ = 0, particleVboBytes_ = 0;

  // Frame targets: the scene (multisampled, or a texture for the edge filter), and the
  // single-sampled frame it resolves or is filtered into.
  glm::ivec2 frameSize_{0};
  glm::ivec2 sceneSize_{0};  // frameSize_ at the render scale
  bool scenePass_ = false;   // the screen's cameras draw into sceneColor_, not the frame
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  GLuint smoothFbo_ = 0, smoothColor_ = 0;  // the smoothed scene, when it is scaled up after
  GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
  glm::ivec2 frameTextureSize_{0};
  GLuint outputFbo_ = 0;  // this frame's: frameFbo_, or 0 for the window
  bool haveFrame_ = false;
  bool frameInWindow_ = false;  // the last frame went to the window, not the frame texture

  struct ShadowCaster {
    const GpuMesh* mesh;
    glm::mat4 model;
  };
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  glm::mat4 shadowMatrix_{1.0f};
  std::vector<ShadowCaster> shadowCasters_;
  std::uint64_t shadowSignature_ = 0;  // of the casters and light the map was drawn for
  bool shadowsOn_ = false;

  // Lighting of this frame.
  glm::vec3 lightDir_{0.0f, 1.0f, 0.0f};  // toward the light
  glm::vec3 lightColor_{1.0f};
  float shadowStrength_ = 0.8f;
  glm::vec3 skyColor_{0.4f}, groundColor_{0.1f}, fogColor_{0.0f};
  float fogDensity_ = 0.0f, exposure_ = 1.0f;

  std::vector<std::vector<DrawItem>> opaque_, blended_;  // per nesting depth of camera renders
  std::vector<const ParticleSystem*> particleOrder_;
  struct ParticleVertex {
    float x, y, z, u, v;
    std::uint8_t r, g, b, a;
  };
  std::vector<ParticleVertex> particleVertices_;
  std::vector<Camera*> cameras_;
  int nesting_ = 0;
  int screenCameras_ = 0;  // cameras that drew into the scene target this frame
  bool sceneCleared_ = false;  // the scene target was cleared this frame
  bool reportedGlError_ = false;
  Scene* scene_ = nullptr;
  FrameStats stats_;
};

}  // namespace pinrova
