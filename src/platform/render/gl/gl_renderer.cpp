/*
 * Draws a frame in a fixed order: the shadow map, the cameras by depth, a resolve that filters and
 * scales the 3D picture, then the interface at full size. init comes first and builds only the
 * interface's programs; those for 3D follow on first use. renderFrame settles target sizes,
 * lighting and the output framebuffer, and the later passes read these from members. A camera
 * collects visible meshes into lists for its nesting level, sorts them and draws them, so a script
 * can render another camera halfway. A GL context must be current from init to the destructor.
 */
#include "platform/render/gl/gl_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/assets/generated_assets.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/render_state.hpp"
#include "platform/render/ui_text_renderer.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_measurer.hpp"
#include "platform/ui/ui_system.hpp"

namespace pinrova {

namespace {

// Deepest chain of cameras rendering cameras; a render nested further returns without drawing,
// which also stops endless recursion between mirrors.
constexpr int kMaxCameraNesting = 4;

// Colours in scene files are display (sRGB) values; lighting wants linear ones.
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is coverage, not a display value, so it passes unchanged; an sRGB 0.5 becomes about 0.214.
glm::vec4 toLinear(glm::vec4 c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }
glm::vec3 toLinear(glm::vec3 c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

// These go to the list drawn far to near without depth writes; the rest fill the depth buffer
// first.
bool isBlended(ShaderKind kind) { return kind == ShaderKind::Transparent || kind == ShaderKind::Additive; }
bool isLit(ShaderKind kind) { return kind == ShaderKind::Standard || kind == ShaderKind::Lane || kind == ShaderKind::Transparent; }

// Six inward-facing planes of a view-projection matrix, for rejecting bounding spheres that cannot
// reach the screen.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // Rows of the view-projection give the six clip planes (Gribb and Hartmann).
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    // glm indexes the column first, so a fixed second index walks along a row.
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps −w ≤ x ≤ w, which for a point means r3 + r0 ≥ 0 and r3 − r0 ≥ 0; y and z
    // follow the same way.
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Unit normals make a plane's value a distance in world units, as visible compares it with a
    // radius; a zero normal is left undivided.
    for (glm::vec4& p : planes) {
      const float len = glm::length(glm::vec3(p));
      if (len > 0.0f) p /= len;
    }
  }
  // Conservative: a sphere is dropped only when wholly behind one plane, so one near a corner may
  // pass although it is off the screen. With radius 2, a centre 1.5 behind a plane still counts as
  // visible.
  bool visible(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

// Longest of the three transformed axes, so a bounding sphere still covers the mesh under uneven
// scale: scale (1, 2, 0.5) turns radius 3 into 6.
float maxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// The GPU side of a render texture: a framebuffer with a colour texture and a depth buffer, of
// `width` × `height` pixels (the texture's size at the renderer's scale for render textures).
struct RenderTextureGpu final : RenderTexture::GpuResource {
  // 0 means not created; the destructor deletes just what exists, and depth stays 0 for a texture
  // without depth bits.
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  ~RenderTextureGpu() override {
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (color) glDeleteTextures(1, &color);
    if (fbo) glDeleteFramebuffers(1, &fbo);
  }
};

// Rounds to the nearest pixel but never below 1, since a target of size 0 cannot be drawn into:
// 1080 at 0.75 gives 810, 3 at 0.1 gives 1.
int scaled(int pixels, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale))); }

// (Re)allocates a colour texture that is drawn into and then sampled whole: linear, clamped.
void allocateColorTarget(GLuint texture, glm::ivec2 size) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // Given as BGRA, the driver stores the texels in the window's own order: a software rasteriser
  // then reads and writes them without swizzling every pixel.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  // No mipmaps are made, and the default minifying filter would need them: without this line the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The lane's mirror: a picture drawn earlier in the same frame.
bool readsRenderTexture(const Material& m) {
  // Null for the other shaders, so only lane materials can report a mirror; a mirror whose render
  // texture is gone counts as none.
  const MaterialTexture* mirror = m.shader == ShaderKind::Lane ? m.texture("_ReflectionTex") : nullptr;
  return mirror && !mirror->render.expired();
}

// Finds or creates the GPU side of a render texture, which the texture then owns. The scale
// matters only at creation; later calls return the same object whatever they pass. Creating one
// changes the bound framebuffer, texture and renderbuffer, so renderCamera binds its target after
// collecting its draws.
RenderTextureGpu& gpuOf(const RenderTexture& texture, float scale) {
  if (auto* existing = dynamic_cast<RenderTextureGpu*>(texture.gpu())) return *existing;
  auto gpu = std::make_unique<RenderTextureGpu>();
  gpu->width = scaled(texture.width(), scale);
  gpu->height = scaled(texture.height(), scale);
  glGenTextures(1, &gpu->color);
  allocateColorTarget(gpu->color, {gpu->width, gpu->height});
  glGenFramebuffers(1, &gpu->fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu->fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu->color, 0);
  if (texture.depthBits() > 0) {
    glGenRenderbuffers(1, &gpu->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, texture.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                          gpu->width, gpu->height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu->depth);
  }
  // Only logged: the object is still stored, so the message comes once per texture rather than
  // once a frame.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("render texture '{}' ({} x {}) is not usable on this GPU", texture.name, texture.width(), texture.height());
  }
  // Taken before the move, since the pointer is empty afterwards while the object stays where it
  // is.
  RenderTextureGpu& ref = *gpu;
  texture.setGpu(std::move(gpu));
  return ref;
}

}  // namespace

// [SECTION] What the interface batch asks of the renderer
class GlRenderer::UiSource final : public UiDrawSource {
 public:
  explicit UiSource(GlRenderer& r) : r_(r) {}
  UiSprite sprite(const std::string& name) override { return r_.sprites_->get(name); }
  bool rawTexture(const RawImage& image, std::uint32_t& texture, bool& flipV) override {
    // An image without a name gives no texture, and the output arguments stay untouched.
    if (image.texture.empty()) return false;
    texture = r_.textures_.get(image.texture, false).id;
    flipV = false;
    return true;
  }
  glm::vec2 appendText(const Text& text, const Rect& pixels, float pixelsPerUnit, glm::vec4 color, UiBatch& batch) override {
    if (r_.text_) return r_.text_->appendText(text, pixels, pixelsPerUnit, color, batch);
    return placeholderText(text, pixels, pixelsPerUnit, color, batch);
  }

 private:
  // Without a text renderer a text shows as a faint box of its measured size, so layouts can be judged.
  glm::vec2 placeholderText(const Text& text, const Rect& pixels, float pixelsPerUnit, glm::vec4 color, UiBatch& batch) {
    const float fontSize = static_cast<float>(text.fittedFontSize());
    TextSize size{};
    // The measurer works in layout units, so the pixel width is divided by pixelsPerUnit going in
    // and the result multiplied coming out. Without a measurer the size stays 0 and the box has no
    // area.
    if (r_.measurer_) size = r_.measurer_->measure(text.text(), fontSize, pixels.size.x / pixelsPerUnit);
    const glm::vec2 box = glm::min(glm::vec2(size.width, size.height) * pixelsPerUnit, pixels.size);
    // The alignment's number is read as row times 3 plus column, row 0 taking the largest y. 5
    // gives column 2 and row 1, so fx = 1 and fy = 0.5: the box sits at the largest x and middle
    // height.
    const int a = static_cast<int>(text.alignment());
    const float fx = static_cast<float>(a % 3) * 0.5f, fy = 1.0f - static_cast<float>(a / 3) * 0.5f;
    const glm::vec2 lo = pixels.min + (pixels.size - box) * glm::vec2(fx, fy);
    const UiSprite white = r_.sprites_->get("");
    batch.addQuad(white.texture, lo, lo + box, white.uv, color * glm::vec4(1, 1, 1, 0.35f));
    return {lo.x + box.x, lo.y};
  }
  GlRenderer& r_;
};

// [SECTION] Set-up
GlRenderer::GlRenderer(RendererConfig config) : config_(config) {
  // One pair of lists per nesting level. The outer vectors keep this size, so the references
  // renderCamera holds stay valid while a nested render fills another level.
  opaque_.resize(kMaxCameraNesting);
  blended_.resize(kMaxCameraNesting);
  for (int i = 0; i < kMaxCameraNesting; ++i) {
    opaque_[static_cast<std::size_t>(i)].reserve(256);
    blended_[static_cast<std::size_t>(i)].reserve(64);
  }
  particleOrder_.reserve(32);
  shadowCasters_.reserve(64);
  // Six vertices per particle, so room for 1024 particles before the vector has to grow.
  particleVertices_.reserve(6 * 1024);
}

GlRenderer::~GlRenderer() {
  // The handler captures this renderer, so it is cleared before anything it would use goes away.
  Camera::setRenderHandler({});
  // GL skips the name 0 in these calls, so objects that were never created need no check.
  GLuint buffers[] = {uiVbo_, particleVbo_};
  glDeleteBuffers(2, buffers);
  GLuint arrays[] = {emptyVao_, uiVao_, particleVao_};
  glDeleteVertexArrays(3, arrays);
  GLuint framebuffers[] = {msaaFbo_, sceneFbo_, smoothFbo_, frameFbo_, shadowFbo_};
  glDeleteFramebuffers(5, framebuffers);
  GLuint renderbuffers[] = {msaaColor_, msaaDepth_, sceneDepth_, frameDepth_};
  glDeleteRenderbuffers(4, renderbuffers);
  GLuint textures[] = {sceneColor_, smoothColor_, frameColor_, shadowTexture_};
  glDeleteTextures(4, textures);
}

namespace {
struct ProgramBuild {
  GlProgram* program;
  const ShaderSource* source;
};

// Builds in order and stops at the first failure, putting the shader's name before the log;
// programs built before it stay built.
bool buildPrograms(std::initializer_list<ProgramBuild> builds, GlslDialect dialect, std::string& error) {
  for (const ProgramBuild& b : builds) {
    if (!b.program->build(*b.source, dialect, error)) {
      error = std::string("shader '") + b.source->name + "': " + error;
      return false;
    }
  }
  return true;
}
}  // namespace

bool GlRenderer::init(std::string& error) {
  // The interface's programs only: the first frame (the boot screen) needs no more. The 3D ones
  // are built when a camera first draws (buildScenePrograms).
  if (!buildPrograms({{&ui_, &shaders::kUi}, {&blit_, &shaders::kBlit}, {&smooth_, &shaders::kSmoothEdges}},
                     config_.dialect, error)) {
    return false;
  }
  // A sampler's unit is stored in the program, so setting it once here lasts for all later draws.
  glUseProgram(ui_.id());
  glUniform1i(ui_.uniform("u_texture"), 0);
  glUniform1i(ui_.uniform("u_glyphs"), 1);
  glUseProgram(blit_.id());
  glUniform1i(blit_.uniform("u_texture"), 0);
  glUseProgram(smooth_.id());
  glUniform1i(smooth_.uniform("u_texture"), 0);
  glUseProgram(0);

  // A core profile refuses to draw without a bound vertex array, even when no attributes are read;
  // the full-screen passes bind this empty one.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
  // buffer must be bound before the calls below; draws then need only the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps bytes 0..255 to 0..1, so a colour takes 4 bytes instead of 16.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, mode)));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), reinterpret_cast<void*>(offsetof(ParticleVertex, r)));
  glBindVertexArray(0);

  // The key light's shadow map: depth compared in the sampler, filtered for soft edges.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, config_.shadowMapSize, config_.shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth only. With colour drawing and reading switched off it can be
  // complete without a colour attachment; the setting belongs to this framebuffer.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is not complete";
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Nothing from here on returns false, so the render handler below is registered only for a
  // renderer that is ready.
  sprites_ = std::make_unique<SpriteAtlas>(generatedAssetsDir() / "sprites.json");
  uiSource_ = std::make_unique<UiSource>(*this);

  // A script's explicit render (a reflection inside a camera's pass) nests inside the pass.
  Camera::setRenderHandler([this](Camera& camera) { renderCamera(camera); });
  return true;
}

// Builds the 3D programs on the first call and answers from scenePrograms_ afterwards. The state
// is set to Failed before the attempt, so a build that fails is logged once and not tried again
// each frame.
bool GlRenderer::buildScenePrograms() {
  if (scenePrograms_ != ScenePrograms::NotYet) return scenePrograms_ == ScenePrograms::Built;
  scenePrograms_ = ScenePrograms::Failed;
  std::string error;
  if (!buildPrograms({{&unlit_, &shaders::kUnlit}, {&depth_, &shaders::kShadowDepth}, {&sky_, &shaders::kSky},
                      {&particle_, &shaders::kParticle}},
                     config_.dialect, error)) {
    log::error("the 3D view is not drawn: {}", error);
    return false;
  }
  for (GlProgram* program : {&unlit_, &particle_}) {
    glUseProgram(program->id());
    glUniform1i(program->uniform("u_mainTex"), 0);
  }
  glUseProgram(0);
  scenePrograms_ = ScenePrograms::Built;
  return true;
}

// Variants are built when a draw first needs them. The argument combines the lane, shadow and fog
// bits and indexes lit_, litU_ and litFailed_. True means ready to use; a failed variant stays
// failed and is logged once.
bool GlRenderer::buildLitVariant(int variant) {
  if (lit_[variant].id() != 0) return true;
  if (litFailed_[variant]) return false;
  std::string error;
  const std::string defines =
      litDefines((variant & kLaneVariant) != 0, (variant & kShadowVariant) != 0, (variant & kFogVariant) != 0);
  if (!lit_[variant].build(shaders::kLit, config_.dialect, error, defines)) {
    litFailed_[variant] = true;
    log::error("lit surfaces are not drawn: shader 'lit' ({}): {}", defines, error);
    return false;
  }
  const GLuint p = lit_[variant].id();
  auto u = [p](const char* name) { return glGetUniformLocation(p, name); };
  // Listed in the order of LitUniforms' members, so a new uniform goes in the same place in both.
  // A name the variant does not use gives −1, which glUniform calls ignore.
  litU_[variant] = {u("u_model"),        u("u_normalMatrix"),     u("u_viewProj"),        u("u_shadowMatrix"),
                    u("u_color"),        u("u_glossiness"),       u("u_reflectivity"),    u("u_useReflectionTex"),
                    u("u_reflectionTexel"), u("u_cameraPos"),     u("u_lightDir"),        u("u_lightColor"),
                    u("u_vertexLightColor"), u("u_shadowStrength"), u("u_fogColor"),
                    u("u_fogDensity"),   u("u_exposure"),         u("u_skyColor"),        u("u_groundColor"),
                    u("u_alongTaps"),    u("u_targetTexel")};
  // glUniform1i writes to the program in use. drawItems binds the picture, the mirror and the
  // shadow map to units 0, 1 and 2 to match.
  glUseProgram(p);
  glUniform1i(u("u_mainTex"), 0);
  glUniform1i(u("u_reflectionTex"), 1);
  glUniform1i(u("u_shadowMap"), 2);
  return true;
}

// Sizes everything that depends on the frame's size; with an unchanged size it returns at once. GL
// names are created once and only their storage is replaced. scenePass_ is decided here for
// sceneFbo, ensureFrameTexture and renderFrame.
void GlRenderer::ensureFrameTargets(glm::ivec2 size) {
  // At least 1 × 1, which keeps the allocations and the aspect ratio's division valid when the
  // drawable has no pixels.
  size = glm::max(size, glm::ivec2(1));
  if (size == frameSize_) return;
  frameSize_ = size;
  // The cameras' resolution: 1920 × 1080 at a scale of 0.5 gives 960 × 540. Scales outside 0.25..1
  // are clamped, so the scene is never larger than the frame.
  sceneSize_ = {scaled(size.x, std::clamp(config_.renderScale, 0.25f, 1.0f)), scaled(size.y, std::clamp(config_.renderScale, 0.25f, 1.0f))};
  // The last picture has the old size, so readFrame refuses until a new frame is finished.
  haveFrame_ = false;

  if (config_.msaaSamples > 1) {
    if (!msaaFbo_) {
      glGenFramebuffers(1, &msaaFbo_);
      glGenRenderbuffers(1, &msaaColor_);
      glGenRenderbuffers(1, &msaaDepth_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver's limit is a GL error that leaves no new storage.
    // Colour and depth need the same count to be complete together.
    const int samples = std::min(config_.msaaSamples, static_cast<int>(maxSamples));
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sceneSize_.x, sceneSize_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sceneSize_.x, sceneSize_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::error("multisampling is not available here; drawing without it");
      // Changes the setting for good: sceneFbo, smoothsEdges and the resolve in renderFrame all
      // read it, and none may use msaaFbo_ from now on.
      config_.msaaSamples = 0;
    }
  }
  // After the multisampling check: without it, the edge filter takes over.
  scenePass_ = sceneSize_ != frameSize_ || smoothsEdges();
  // At full scale without edge smoothing the cameras need no texture of their own and draw into
  // the frame texture or the multisampled buffers.
  if (scenePass_) {
    if (!sceneFbo_) {
      glGenFramebuffers(1, &sceneFbo_);
      glGenTextures(1, &sceneColor_);
      glGenRenderbuffers(1, &sceneDepth_);
    }
    allocateColorTarget(sceneColor_, sceneSize_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneSize_.x, sceneSize_.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  }
  // Smoothed and scaled: the filter runs on the scene's pixels (fewer than the frame's) into a
  // texture of their size, which is then scaled up.
  if (scenePass_ && smoothsEdges() && sceneSize_ != frameSize_) {
    if (!smoothFbo_) {
      glGenFramebuffers(1, &smoothFbo_);
      glGenTextures(1, &smoothColor_);
    }
    allocateColorTarget(smoothColor_, sceneSize_);
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Keeps its own size record, because frames finished in the window skip it: the texture is
// allocated when a frame first needs it, even if the size was settled long before.
void GlRenderer::ensureFrameTexture() {
  if (frameTextureSize_ == frameSize_) return;
  frameTextureSize_ = frameSize_;
  if (!frameFbo_) {
    glGenFramebuffers(1, &frameFbo_);
    glGenTextures(1, &frameColor_);
    glGenRenderbuffers(1, &frameDepth_);
  }
  allocateColorTarget(frameColor_, frameSize_);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
  // Depth only where the cameras draw straight into the frame.
  if (!scenePass_) {
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frameSize_.x, frameSize_.y);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scenePass_ ? 0 : frameDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Multisampling already smooths edges, so the filter runs only without it.
bool GlRenderer::smoothsEdges() const { return config_.msaaSamples <= 1 && config_.smoothEdges; }

// Where screen cameras draw. Multisampling is asked first, as its buffer is resolved into one of
// the other two afterwards.
GLuint GlRenderer::sceneFbo() const {
  if (config_.msaaSamples > 1) return msaaFbo_;
  return scenePass_ ? sceneFbo_ : frameFbo_;
}

// Brings sceneColor_ to the output by smoothing, scaling or both. At equal sizes the filter draws
// straight into outputFbo_; with a smaller scene it fills smoothColor_, which the copy then
// enlarges.
void GlRenderer::resolveScene() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyVao_);
  GLuint source = sceneColor_;
  if (smoothsEdges()) {
    const bool scaling = sceneSize_ != frameSize_;
    glBindFramebuffer(GL_FRAMEBUFFER, scaling ? smoothFbo_ : outputFbo_);
    // Right in both cases, since without scaling the scene and the output have the same size.
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    glUseProgram(smooth_.id());
    glUniform2f(smooth_.uniform("u_texel"), 1.0f / static_cast<float>(sceneSize_.x), 1.0f / static_cast<float>(sceneSize_.y));
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    source = smoothColor_;
    // The filter has already written the output, so 0 skips the copy.
    if (!scaling) source = 0;
  }
  if (source) {
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
    glViewport(0, 0, frameSize_.x, frameSize_.y);
    glUseProgram(blit_.id());
    glBindTexture(GL_TEXTURE_2D, source);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
}

// [SECTION] The frame
void GlRenderer::gatherLighting() {
  // The values copied here serve all passes of the frame, so a script that changes a light or the
  // settings midway is seen in the next one.
  const RenderRegistry& reg = RenderRegistry::instance();
  // A warm overhead key light, a little behind the bowler so the pins' faces catch it.
  lightDir_ = glm::normalize(glm::vec3(0.25f, 1.0f, -0.35f));
  lightColor_ = glm::vec3(2.2f, 2.05f, 1.85f);
  shadowStrength_ = 0.75f;
  shadowsOn_ = true;
  // The registry's first light replaces all the defaults above; lights after it are not read here.
  if (!reg.lights().empty()) {
    const Light& key = *reg.lights().front();
    // lightDir_ points towards the light, while a light's forward is the way it shines.
    lightDir_ = -glm::normalize(key.transform().forward());
    // Converted before the multiplication, because intensity scales linear light and the sRGB
    // curve is not linear.
    lightColor_ = toLinear(key.color) * key.intensity;
    shadowStrength_ = key.shadowStrength;
    shadowsOn_ = key.shadows;
  }
  RenderSettings defaults;
  const RenderSettings& s = reg.renderSettings().empty() ? defaults : *reg.renderSettings().front();
  skyColor_ = s.ambientSkyColor;
  groundColor_ = s.ambientGroundColor;
  fogColor_ = s.fogColor;
  fogDensity_ = s.fogDensity;
  exposure_ = s.exposure;
}

// Draws one frame; a null scene gives a black picture without an interface. The steps share
// members, so their order matters: sizes before the output is chosen, lighting before the shadow
// map, and the shadow map before the cameras that sample it.
void GlRenderer::renderFrame(Scene* scene, UiSystem& ui, glm::ivec2 drawable, double realSeconds, FrameTarget target) {
  const auto start = std::chrono::steady_clock::now();
  stats_ = {};
  ensureFrameTargets(drawable);
  // A window frame is finished in the window's framebuffer: copying a finished frame texture
  // over would cost a software rasteriser another full-window pass. Without a scene pass the
  // cameras draw into the frame texture (the window has no depth buffer), which is copied after.
  const bool toWindow = target == FrameTarget::Window && scenePass_;
  if (!toWindow) ensureFrameTexture();  // a window frame needs none: its memory is saved
  // 0 is the window's own framebuffer. resolveScene and drawInterface both write to outputFbo_.
  outputFbo_ = toWindow ? 0 : frameFbo_;
  Camera::setScreenAspect(static_cast<float>(frameSize_.x) / static_cast<float>(frameSize_.y));
  scene_ = scene;
  gatherLighting();

  // The scene target is cleared when a camera first draws into it, not here: a clear followed by
  // the shadow map's pass would cost a software rasteriser a pass of its own.
  sceneCleared_ = false;
  auto mark = std::chrono::steady_clock::now();
  screenCameras_ = 0;
  if (scene) {
    drawShadowMap();
    stats_.shadowMs = phase(mark);
    // Cameras in increasing depth; a camera made or removed by a script mid-frame waits a frame.
    std::vector<Camera*>& cameras = cameras_;
    cameras.assign(RenderRegistry::instance().cameras().begin(), RenderRegistry::instance().cameras().end());
    // Insertion sort: it allocates nothing, costs little on a list nearly in order, and leaves
    // cameras of equal depth in registry order.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
      for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j) std::swap(cameras[j - 1], cameras[j]);
    }
    for (Camera* camera : cameras) {
      if (camera->isActiveAndEnabled()) renderCamera(*camera);
    }
    stats_.camerasMs = phase(mark);
  }
  // Nothing drew, yet the scene target is read below: the frame itself, or multisampled.
  if (!sceneCleared_ && (!scenePass_ || config_.msaaSamples > 1)) clearSceneTarget();

  if (config_.msaaSamples > 1) {
    // Averages the samples into a plain texture. GL does not scale while resolving samples, so
    // both rectangles are equal and any scaling is left to resolveScene.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scenePass_ ? sceneFbo_ : frameFbo_);
    glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, sceneSize_.x, sceneSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // screenCameras_ counts cameras without a target texture; those drawing into textures leave the
  // scene target unused.
  if (scenePass_ && screenCameras_ > 0) {
    resolveScene();
  } else if (scenePass_) {
    // Nothing but the clear colour to filter and scale up: an interface-only screen such as the
    // first one (nor are the filter's shaders compiled for it).
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
    glViewport(0, 0, frameSize_.x, frameSize_.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  stats_.resolveMs = phase(mark);
  if (scene) drawInterface(*scene, ui, realSeconds);
  stats_.interfaceMs = phase(mark);
  if (target == FrameTarget::Window && outputFbo_ != 0) copyFrameToWindow();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  haveFrame_ = true;
  // Tells readFrame which framebuffer holds the finished picture.
  frameInWindow_ = target == FrameTarget::Window;

  // Logged once per renderer, or a lasting error would fill the log every frame.
  if (const GLenum err = glGetError(); err != GL_NO_ERROR && !reportedGlError_) {
    reportedGlError_ = true;
    log::error("OpenGL error 0x{:x} during a frame", static_cast<unsigned>(err));
  }
  stats_.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::clearSceneTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo());
  glViewport(0, 0, sceneSize_.x, sceneSize_.y);
  // glClear obeys the depth mask, so a mask left off would keep the old depths.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  sceneCleared_ = true;
}

// Milliseconds since the given time, which then moves to now, so consecutive calls time
// consecutive phases. glFinish makes the GPU's share count but stalls the pipeline, hence 0 and no
// wait unless profiling is on.
double GlRenderer::phase(std::chrono::steady_clock::time_point& since) {
  if (!config_.profilePhases) return 0.0;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - since).count();
  since = now;
  return ms;
}

// A camera's render texture, at the size it was allocated with, or the shared scene target. The
// size serves the viewport and the pixel estimates in renderCamera.
GlRenderer::Target GlRenderer::targetFor(Camera& camera) {
  if (auto texture = camera.targetTexture()) {
    RenderTextureGpu& gpu = gpuOf(*texture, config_.renderTextureScale);
    return {gpu.fbo, gpu.width, gpu.height};
  }
  return {sceneFbo(), sceneSize_.x, sceneSize_.y};
}

// Draws what one camera sees, in two halves. First it collects draws, during which listeners may
// render other cameras through this same function; then it binds its target and sets the GL state
// it needs, so it does not rely on what a nested render left behind.
void GlRenderer::renderCamera(Camera& camera) {
  // Each nesting level has its own draw lists, so an inner render leaves the outer one's intact.
  const int depth = nesting_;
  // Nothing has been changed yet at this point, so returning needs no undoing. scene_ is null in a
  // frame without a scene.
  if (depth >= kMaxCameraNesting || !scene_ || !buildScenePrograms()) return;
  ++nesting_;
  Camera* previous = Camera::current();
  Camera::setCurrent(&camera);
  ++stats_.cameras;

  const glm::mat4 view = camera.worldToCameraMatrix();
  const glm::mat4 viewProj = camera.projectionMatrix() * view;
  // The inverse view places the camera in the world; its last column is the position.
  const glm::vec3 eye(glm::inverse(view)[3]);
  const Frustum frustum(viewProj);

  std::vector<DrawItem>& opaque = opaque_[static_cast<std::size_t>(depth)];
  std::vector<DrawItem>& blended = blended_[static_cast<std::size_t>(depth)];
  opaque.clear();
  blended.clear();
  const Target target = targetFor(camera);
  // A perspective camera's pixels across a sphere, times its distance over its radius.
  const glm::mat4& projection = camera.projectionMatrix();
  // A perspective matrix has 0 in this corner, an orthographic one 1. For a 60° view on a target
  // 1080 pixels high the result is about 1.732 × 1080 = 1871.
  const float pixelsPerRadius = projection[3][3] == 0.0f ? projection[1][1] * static_cast<float>(target.height) : 0.0f;
  const auto& renderers = RenderRegistry::instance().meshRenderers();
  // By index: a script called below may add or remove renderers.
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer* r = renderers[i];
    const int layer = r->gameObject().layer();
    // The range check comes first because shifting by a negative or too large count is undefined.
    if (layer < 0 || layer > 31 || !((camera.cullingMask >> layer) & 1u)) continue;
    // Cameras that draw into a texture, such as a mirror's, ask for the low-detail mesh at any
    // distance.
    const GpuMesh* mesh = meshFor(*r, camera.targetTexture() != nullptr);
    if (!mesh) continue;
    const glm::mat4 model = r->transform().localToWorldMatrix();
    const glm::vec3 centre(model * glm::vec4(mesh->boundsCenter, 1.0f));
    const float radius = mesh->boundsRadius * maxScale(model);
    // Tested before the listeners are called, so a mirror outside the view does not cost a render
    // of its reflection.
    if (!frustum.visible(centre, radius)) continue;
    for (RenderObjectListener* listener : r->listeners()) {
      listener->onWillRenderObject(camera);
      // A listener may have made another camera current.
      Camera::setCurrent(&camera);
    }
    // Compares the pointer without following it, as the object may be gone.
    if (i >= renderers.size() || renderers[i] != r) continue;  // the script removed it
    // Used by the detail test below: radius 0.1 at distance 20 with the factor 1871 is about 9
    // pixels across, so a limit of 12 picks the low mesh (187 < 240). Multiplying by the distance
    // avoids dividing by 0.
    const float distance = glm::length(centre - eye);
    // Small on the screen, the low-detail mesh looks the same for fewer triangles.
    if (radius * pixelsPerRadius < r->lowDetailBelowPixels * distance) mesh = meshFor(*r, true);
    for (const Material& m : r->sharedMaterials()) {
      bool isRt = false;
      const GLuint texture = textureFor(m, isRt);
      // Draws that read a picture drawn this frame (the lane's mirror) first: a software
      // rasteriser finishes all the work queued before such a draw, and at the start of the
      // pass that is only the mirror, not this pass's draws so far as well. Then by shader, near
      // to far (hidden surfaces are rejected before shading), texture and mesh.
      const auto depthBucket = static_cast<std::uint64_t>(std::clamp(distance, 0.0f, 4095.0f) * 16.0f);
      // Smaller keys are drawn first, so the top bit is 0 for mirror readers. Depth counts in
      // sixteenths of a unit: distance 10 gives bucket 160. Texture and mesh ids only serve to
      // bring equal ones together, so their low 16 bits will do.
      const std::uint64_t key = (readsRenderTexture(m) ? 0 : 1ull << 63) | (static_cast<std::uint64_t>(m.shader) << 59) |
                                (depthBucket << 44) |
                                (static_cast<std::uint64_t>(texture & 0xffff) << 28) | (static_cast<std::uint64_t>(mesh->id & 0xffff) << 12);
      (isBlended(m.shader) ? blended : opaque).push_back({r, mesh, &m, model, distance, key});
    }
  }

  if (!camera.targetTexture()) {
    ++screenCameras_;
    const bool clearsItself = camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
    // A camera that clears colour itself makes a separate clear needless; one that keeps the
    // picture or clears only depth needs a defined black start if it is the first.
    if (!sceneCleared_ && !clearsItself) clearSceneTarget();
    sceneCleared_ = true;
  }
  // Bound only now, because nested renders and newly created render textures bind framebuffers of
  // their own.
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.width, target.height);
  // The world is left-handed (x right, y up, z ahead) and camera space right-handed, so the view
  // mirrors: meshes wound counter-clockwise about their outward normal reach the screen clockwise.
  // A mirrored view (a reflection) mirrors once more.
  glFrontFace(render_state::invertCulling() ? GL_CCW : GL_CW);
  glDepthMask(GL_TRUE);
  const glm::vec4 bg = camera.backgroundColor;
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const glm::vec3 c = glm::vec3(bg);
      glClearColor(c.r, c.g, c.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera, viewProj, eye);

  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  // Blended draws ignore the key: mixing with what lies behind is right only from far to near.
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  const glm::vec2 texel(1.0f / static_cast<float>(target.width), 1.0f / static_cast<float>(target.height));
  // Opaque surfaces fill the depth buffer first. The blended ones and the particles after them are
  // tested against it but do not write, so they cannot hide each other.
  drawItems(opaque, viewProj, eye, texel, false);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  drawItems(blended, viewProj, eye, texel, true);
  drawParticles(camera, view, viewProj, eye);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Camera::setCurrent(previous);
  --nesting_;
}

// Falls back to the full mesh when no low-detail one is named or it cannot be had; null, when that
// is missing too, makes the callers skip the renderer.
const GpuMesh* GlRenderer::meshFor(const MeshRenderer& renderer, bool lowDetail) {
  if (lowDetail && !renderer.lowDetailMesh.empty()) {
    if (const GpuMesh* low = meshes_.get(renderer.lowDetailMesh)) return low;
  }
  return meshes_.get(renderer.mesh);
}

// Tries a live render texture, then a named image, then plain white, so there is a texture to bind
// in any case. The flag is true only for the first and lets drawItems leave out extra samples.
GLuint GlRenderer::textureFor(const Material& material, bool& isRenderTexture) {
  isRenderTexture = false;
  const MaterialTexture* main = material.texture("_MainTex");
  if (main) {
    if (auto rt = main->render.lock()) {
      isRenderTexture = true;
      return gpuOf(*rt, config_.renderTextureScale).color;
    }
    if (!main->imageName.empty()) return textures_.get(main->imageName, true).id;
  }
  return textures_.white().id;
}

// Draws one sorted list. Values shared by the pass are uploaded when the program changes and the
// rest for each item, so runs of the same shader are cheaper. The caller has set depth and blend
// state; the last argument only makes the blend function follow the material.
void GlRenderer::drawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, glm::vec3 eye, glm::vec2 targetTexel,
                           bool blended) {
  if (items.empty()) return;
  // With no per-pixel lights the key light moves from lightColor to vertexLightColor and the
  // shadow bit is dropped; one of the two colours is black in either case.
  const bool perPixel = render_state::pixelLightCount() > 0;
  const glm::vec3 black(0.0f);
  GLuint boundProgram = 0;
  for (const DrawItem& item : items) {
    const Material& m = *item.material;
    const bool lit = isLit(m.shader);
    bool isRt = false;
    const GLuint texture = textureFor(m, isRt);
    const bool lane = m.shader == ShaderKind::Lane;
    const int variant = (lane ? kLaneVariant : 0) | (item.renderer->receiveShadows && shadowsOn_ && perPixel ? kShadowVariant : 0) |
                        (fogDensity_ > 0.0f ? kFogVariant : 0);
    if (lit && lit_[variant].id() == 0) {
      // A variant that failed to build skips its items and leaves the rest of the list to draw.
      if (!buildLitVariant(variant)) continue;
      boundProgram = 0;  // building used the new program: set its per-pass uniforms below
    }
    const LitUniforms& lu = litU_[variant];
    const GLuint program = lit ? lit_[variant].id() : unlit_.id();
    if (program != boundProgram) {
      boundProgram = program;
      glUseProgram(program);
      if (lit) {
        glUniformMatrix4fv(lu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(lu.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
        glUniform3fv(lu.cameraPos, 1, glm::value_ptr(eye));
        glUniform3fv(lu.lightDir, 1, glm::value_ptr(lightDir_));
        glUniform3fv(lu.lightColor, 1, glm::value_ptr(perPixel ? lightColor_ : black));
        glUniform3fv(lu.vertexLightColor, 1, glm::value_ptr(perPixel ? black : lightColor_));
        glUniform1f(lu.shadowStrength, shadowStrength_);
        glUniform3fv(lu.skyColor, 1, glm::value_ptr(skyColor_));
        glUniform3fv(lu.groundColor, 1, glm::value_ptr(groundColor_));
        glUniform3fv(lu.fogColor, 1, glm::value_ptr(fogColor_));
        glUniform1f(lu.fogDensity, fogDensity_);
        glUniform1f(lu.exposure, exposure_);
        glUniform2fv(lu.targetTexel, 1, glm::value_ptr(targetTexel));
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
      } else {
        glUniformMatrix4fv(unlit_.uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1f(unlit_.uniform("u_exposure"), exposure_);
      }
    }
    if (blended) {
      // Additive light adds up in any order. The other function treats alpha apart: alpha 0.5 over
      // 1 gives 0.5 + 0.5 = 1, where one shared function would give 0.25 + 0.5 = 0.75 and leave
      // the target partly transparent.
      if (m.shader == ShaderKind::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const glm::vec4 color = toLinear(m.color);
    if (lit) {
      glUniformMatrix4fv(lu.model, 1, GL_FALSE, glm::value_ptr(item.model));
      // Keeps normals at right angles to the surface under uneven scale, where the model matrix
      // itself would tilt them.
      const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
      glUniformMatrix3fv(lu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4fv(lu.color, 1, glm::value_ptr(color));
      glUniform1f(lu.glossiness, std::clamp(m.glossiness, 0.0f, 1.0f));
      glUniform1f(lu.reflectivity, std::clamp(m.reflectivity, 0.0f, 1.0f));
      // A render texture has no mipmaps to spread samples over.
      glUniform1f(lu.alongTaps, lane && !isRt ? static_cast<float>(std::clamp(config_.laneTaps, 1, 8)) : 1.0f);
      // Holds the texture for the rest of the setup, so it cannot vanish between the test and the
      // bind.
      std::shared_ptr<RenderTexture> mirror;
      if (lane) {
        if (const MaterialTexture* t = m.texture("_ReflectionTex")) mirror = t->render.lock();
      }
      // The shader is told when there is no mirror, because unit 1 may still hold an earlier
      // item's texture.
      glUniform1f(lu.useReflectionTex, mirror ? 1.0f : 0.0f);
      if (mirror) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gpuOf(*mirror, config_.renderTextureScale).color);
        glUniform2f(lu.reflectionTexel, 1.0f / static_cast<float>(mirror->width()), 1.0f / static_cast<float>(mirror->height()));
      }
    } else {
      glUniformMatrix4fv(unlit_.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(item.model));
      glUniform4fv(unlit_.uniform("u_color"), 1, glm::value_ptr(color));
    }
    // The vertex array also remembers the index buffer, so the null pointer below means offset 0
    // in it.
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += item.mesh->indexCount / 3;
  }
  glBindVertexArray(0);
}

void GlRenderer::drawSky(const Camera& camera, const glm::mat4& viewProj, glm::vec3 /*eye*/) {
  glUseProgram(sky_.id());
  const glm::mat4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.uniform("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  const glm::vec3 bg = toLinear(glm::vec3(camera.backgroundColor));
  glUniform3fv(sky_.uniform("u_background"), 1, glm::value_ptr(bg));
  glUniform1f(sky_.uniform("u_exposure"), exposure_);
  // The sky goes behind everything: with depth neither tested nor written, later geometry is drawn
  // over it. renderCamera turns the test and culling on again afterwards.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Sets shadowMatrix_ and, when needed, redraws the depth map seen from the key light. It runs once
// per frame before the cameras, so one fit made for a single viewer serves all of them, mirrors
// included.
void GlRenderer::drawShadowMap() {
  // Fit the light's box around the casters the first screen camera could see.
  const Camera* viewer = nullptr;
  for (Camera* c : RenderRegistry::instance().cameras()) {
    // Lowest depth wins; on a tie the first in the registry stays. Cameras drawing into textures
    // do not count.
    if (c->isActiveAndEnabled() && !c->targetTexture() && (!viewer || c->depth < viewer->depth)) viewer = c;
  }
  shadowCasters_.clear();
  glm::mat4 lightViewProj(1.0f);
  if (shadowsOn_ && viewer) {
    const Frustum frustum(viewer->projectionMatrix() * viewer->worldToCameraMatrix());
    // lookAt needs an up vector that is not parallel to the view direction, so a light along z
    // takes x instead.
    const glm::vec3 up = std::abs(lightDir_.z) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    // The light has a direction but no place. 500 units from the origin is only a start; the box
    // below is fitted to the casters' depth.
    const glm::mat4 lightView = glm::lookAt(lightDir_ * 500.0f, glm::vec3(0.0f), up);
    // An inside-out box, so the first caster sets both corners.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (MeshRenderer* r : RenderRegistry::instance().meshRenderers()) {
      if (!r->castShadows || r->material().shader == ShaderKind::Additive) continue;
      const int layer = r->gameObject().layer();
      if (layer < 0 || layer > 31 || !((viewer->cullingMask >> layer) & 1u)) continue;
      const GpuMesh* mesh = meshFor(*r, true);
      if (!mesh) continue;
      const glm::mat4 model = r->transform().localToWorldMatrix();
      const glm::vec3 centre(model * glm::vec4(mesh->boundsCenter, 1.0f));
      const float radius = mesh->boundsRadius * maxScale(model);
      // Judged by the viewer's frustum, not the light's, which limits the box to what is near the
      // picture and keeps the map's texels small.
      if (!frustum.visible(centre, radius)) continue;
      const glm::vec3 c(lightView * glm::vec4(centre, 1.0f));
      // A sphere has the same extent along every axis, and the light view does not scale, so the
      // radius can be used as it is.
      lo = glm::min(lo, c - radius);
      hi = glm::max(hi, c + radius);
      shadowCasters_.push_back({mesh, model});
    }
    if (!shadowCasters_.empty()) {
      // Whole steps of the box keep shadows from crawling as the casters move a little.
      const float step = 2.0f;
      // Rounds outwards, so the casters still fit: 3.3 to 7.1 becomes 2 to 8, and stays so until
      // an edge crosses a multiple of 2.
      lo = glm::floor(lo / step) * step;
      hi = glm::ceil(hi / step) * step;
      // Receivers lie further from the light than the casters: keep depth room beyond them.
      const glm::mat4 lightProj = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 1.0f, -lo.z + 60.0f);
      // The light looks down −z, so the depth bounds swap and change sign: z from −520 to −480
      // gives a near plane of 479 and a far plane of 580.
      lightViewProj = lightProj * lightView;
    }
  }
  if (shadowCasters_.empty()) {
    // No map: the lit shader sees every receiver outside it, so lit.
    shadowMatrix_ = glm::mat4(0.0f);
    // Forgets the last map, so it is drawn afresh once casters return.
    shadowSignature_ = 0;
    return;
  }
  // Maps −1..1 to 0..1, as texture coordinates and stored depth need: −1 gives 0, 0 gives 0.5, 1
  // gives 1. The scale applies first, then the shift.
  const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  shadowMatrix_ = bias * lightViewProj;

  // The map is drawn again only when a caster or the light moved: pins at rest and a ball
  // waiting to be thrown cost nothing.
  std::uint64_t signature = 1469598103934665603ull;
  // Folds bytes into the signature one at a time; the multiplication makes their order count.
  auto mix = [&signature](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) signature = (signature ^ p[i]) * 1099511628211ull;
  };
  mix(&lightViewProj, sizeof(lightViewProj));
  for (const ShadowCaster& c : shadowCasters_) {
    mix(&c.model, sizeof(c.model));
    mix(&c.mesh, sizeof(c.mesh));
  }
  // The texture keeps its depths between frames, and the matrix set above equals the one it was
  // drawn with.
  if (signature == shadowSignature_) return;
  // Casters need the 3D programs; without any the pass only clears.
  if (!shadowCasters_.empty() && !buildScenePrograms()) return;
  // Stored only once the programs are there, so the signature stands for a map that is really
  // drawn.
  shadowSignature_ = signature;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, config_.shadowMapSize, config_.shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depth_.uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const GLint modelLoc = depth_.uniform("u_model");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both sides are drawn, so winding and mirrored scales do not matter here.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths a little away from the light, more on steep surfaces, so a surface does
  // not shadow itself through rounding.
  glPolygonOffset(2.0f, 4.0f);
  for (const ShadowCaster& c : shadowCasters_) {
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(c.model));
    glBindVertexArray(c.mesh->vao);
    glDrawElements(GL_TRIANGLES, c.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Turns the particles on this camera's layers into camera-facing quads in one vertex buffer, then
// draws one range per system. It relies on renderCamera having blending on and depth writes off.
void GlRenderer::drawParticles(Camera& camera, const glm::mat4& view, const glm::mat4& viewProj, glm::vec3 eye) {
  particleOrder_.clear();
  for (const ParticleSystem* p : RenderRegistry::instance().particleSystems()) {
    const int layer = p->gameObject().layer();
    if (p->particleCount() == 0 || layer < 0 || layer > 31 || !((camera.cullingMask >> layer) & 1u)) continue;
    particleOrder_.push_back(p);
  }
  if (particleOrder_.empty()) return;
  // Far systems first, so nearer ones blend over them.
  auto distance = [&](const ParticleSystem* p) { return glm::length(p->transform().position() - eye); };
  for (std::size_t i = 1; i < particleOrder_.size(); ++i) {
    for (std::size_t j = i; j > 0 && distance(particleOrder_[j - 1]) < distance(particleOrder_[j]); --j) {
      std::swap(particleOrder_[j - 1], particleOrder_[j]);
    }
  }
  // The rows of the view's rotation are the camera's right and up axes in world space; quads built
  // on them face the camera.
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  particleVertices_.clear();
  for (const ParticleSystem* p : particleOrder_) {
    const glm::mat4 toWorld = p->worldSpace ? glm::mat4(1.0f) : p->transform().localToWorldMatrix();
    const glm::vec4 c0 = toLinear(p->startColor), c1 = toLinear(p->endColor);
    for (const Particle& particle : p->particles()) {
      const float t = particle.age / particle.lifetime;
      const glm::vec4 c = glm::mix(c0, c1, t);
      // Half the edge length at this age: size 0.4 with an end scale of 0.5 gives, at t = 0.5, 0.5
      // × 0.4 × 0.75 = 0.15.
      const float half = 0.5f * particle.size * glm::mix(1.0f, p->endSizeScale, t);
      const float cs = std::cos(particle.rotation) * half, sn = std::sin(particle.rotation) * half;
      // The two axes turned by the particle's rotation; cs and sn already contain the half size,
      // so ax and ay reach from the centre to an edge.
      const glm::vec3 ax = right * cs + up * sn, ay = up * cs - right * sn;
      const glm::vec3 centre(toWorld * glm::vec4(particle.position, 1.0f));
      // Unrotated, these are bottom left, bottom right, top right and top left. The texture
      // coordinates below have v = 1 at the bottom.
      const glm::vec3 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
      static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      // Two triangles sharing the diagonal from corner 0 to corner 2.
      static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
      // Adding 0.5 rounds instead of cutting off: 0.5 gives 128. Clamping comes first, as a value
      // past 1 would not fit a byte.
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      for (int k : kOrder) {
        particleVertices_.push_back({corners[k].x, corners[k].y, corners[k].z, kUv[k][0], kUv[k][1], byte(c.r), byte(c.g),
                                     byte(c.b), byte(c.a)});
      }
    }
  }
  const std::size_t bytes = particleVertices_.size() * sizeof(ParticleVertex);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Grows to twice the need, so a rising particle count reallocates rarely; otherwise the storage
  // is reused.
  if (bytes > particleVboBytes_) {
    particleVboBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());
  glUseProgram(particle_.id());
  glUniformMatrix4fv(particle_.uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1f(particle_.uniform("u_exposure"), exposure_);
  glBindVertexArray(particleVao_);
  // The quads' winding on the screen depends on whether the view is mirrored, so culling is off
  // for them.
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  GLint first = 0;
  // Same order as the fill loop above, so first and count pick out each system's own vertices.
  for (const ParticleSystem* p : particleOrder_) {
    const GLsizei count = static_cast<GLsizei>(p->particleCount() * 6);
    if (p->additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, textures_.get(p->texture, true).id);
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

// Lays out the interface, builds its vertices on the CPU and draws them over the finished 3D
// picture. Layout comes before the build so that positions are settled, and the text renderer
// begins its frame before the build asks it for text through uiSource_.
void GlRenderer::drawInterface(Scene& scene, UiSystem& ui, double realSeconds) {
  ui.layout(scene, frameSize_);
  if (text_) text_->beginFrame();
  uiBatch_.build(scene, *uiSource_, realSeconds);
  const auto& vertices = uiBatch_.vertices();
  stats_.uiVertices = static_cast<int>(vertices.size());
  stats_.uiCommands = static_cast<int>(uiBatch_.commands().size());
  if (vertices.empty()) return;
  const std::size_t bytes = vertices.size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  if (bytes > uiVboBytes_) {
    uiVboBytes_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
  // The interface has the frame's full resolution, whatever the scene's scale is.
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  // Without a depth test the order of the commands decides: later ones cover earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_.id());
  glUniform2f(ui_.uniform("u_screenSize"), static_cast<float>(frameSize_.x), static_cast<float>(frameSize_.y));
  const GLuint white = sprites_->get("").texture;
  // Read after the build, when this frame's text has been added.
  const std::uint32_t glyphs = text_ ? text_->glyphTexture() : 0;
  glActiveTexture(GL_TEXTURE1);
  // Without glyphs, white keeps a valid texture on unit 1, where init pointed the second sampler.
  glBindTexture(GL_TEXTURE_2D, glyphs ? glyphs : white);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  for (const UiDrawCommand& c : uiBatch_.commands()) {
    glBindTexture(GL_TEXTURE_2D, c.texture == UiBatch::kAnyTexture ? white : c.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlRenderer::copyFrameToWindow() {
  // Drawn with our own copy shader rather than glBlitFramebuffer: a software driver compiles the
  // shader of a blit afresh in every run (a tenth of a second before the first frame shows),
  // while ours is compiled once and kept in its shader cache.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frameSize_.x, frameSize_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(blit_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frameColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// Copies the last finished frame into the image, top row first with 4 bytes per pixel. Returns
// false, with the image untouched, before the first frame and after a size change until the next
// one is done. glReadPixels waits for the GPU, so calling this each frame would be slow.
bool GlRenderer::readFrame(RgbaImage& out) {
  if (!haveFrame_) return false;
  out.width = frameSize_.x;
  out.height = frameSize_.y;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameInWindow_ ? 0 : frameFbo_);
  // A window frame sits in the back buffer until the swap, so read it before that; afterwards its
  // contents are undefined.
  if (frameInWindow_) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's first row is the bottom one; image files start at the top.
  const std::size_t row = static_cast<std::size_t>(out.width) * 4;
  // Half the rows are enough, as each swap settles two: with 5 rows, 0 and 4 change places, then 1
  // and 3, and row 2 stays.
  for (int y = 0; y < out.height / 2; ++y) {
    std::swap_ranges(out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                     out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                     out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(out.height - 1 - y) * row));
  }
  for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // the screen has no transparency
  return true;
}

// Returns false when there is no frame to read; otherwise the result is that of savePngFile.
bool GlRenderer::saveScreenshot(const std::filesystem::path& file) {
  RgbaImage image;
  if (!readFrame(image)) {
    log::error("no frame drawn yet; screenshot {} not taken", file.string());
    return false;
  }
  return savePngFile(file, image);
}

}  // namespace pinrova
