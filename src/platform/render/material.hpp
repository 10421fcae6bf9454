#pragma once
// How a surface looks: a shader by name, a tint, and textures by property name ("_MainTex",
// "_ReflectionTex"). A texture is either a generated image by resource name ("Lane/wood") or a
// render texture.
//
// Shaders:
//   "Standard"    lit: key light with shadows, sky fill, Blinn-Phong highlight and a glossy sky
//                 reflection scaled by `reflectivity`
//   "Lane"        Standard plus "_ReflectionTex" blended in by `reflectivity` (a planar mirror)
//   "Unlit"       texture × colour, no light
//   "Transparent" lit like Standard, alpha-blended, drawn after the opaque pass far to near
//   "Additive"    texture × colour added to what is behind (glows, sparks)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/render_texture.hpp"
#include "platform/ui/enum_codec.hpp"

namespace pinrova {

enum class ShaderKind { Standard, Lane, Unlit, Transparent, Additive };
inline constexpr EnumNames<ShaderKind, 5> kShaderKindNames{{{ShaderKind::Standard, "Standard"},
                                                            {ShaderKind::Lane, "Lane"},
                                                            {ShaderKind::Unlit, "Unlit"},
                                                            {ShaderKind::Transparent, "Transparent"},
                                                            {ShaderKind::Additive, "Additive"}}};
PINROVA_ENUM_CODEC(ShaderKind, kShaderKindNames);

struct MaterialTexture {
  std::string property;
  std::string imageName;                   // a generated image, when not empty
  std::weak_ptr<RenderTexture> render;     // else a render texture
};

class Material {
 public:
  ShaderKind shader = ShaderKind::Standard;
  glm::vec4 color{1.0f};
  float glossiness = 0.5f;    // 0 rough .. 1 mirror-sharp highlight
  float reflectivity = 0.0f;  // 0..1: how much sky (or "_ReflectionTex" on a lane) shows

  // "_MainTex" always; "_ReflectionTex" on the lane shader.
  bool hasTexture(std::string_view property) const;
  void setTexture(std::string_view property, std::string imageName);
  void setTexture(std::string_view property, const std::shared_ptr<RenderTexture>& texture);
  // Null when the property holds nothing.
  const MaterialTexture* texture(std::string_view property) const;
  // The main texture's image name, "" when none.
  std::string mainTextureName() const;

  // Bumped by every change, so the renderer can keep sorted draw lists.
  std::uint64_t revision() const { return revision_; }
  void touch() { ++revision_; }

 private:
  MaterialTexture& slot(std::string_view property);
  std::vector<MaterialTexture> textures_;
  std::uint64_t revision_ = 1;
};

}  // namespace pinrova
