/*
 * Holds a material's textures as a short list searched by property name, and bumps the revision
 * whenever a setter changes one.
 */
#include "platform/render/material.hpp"

#include <utility>


namespace pinrova {

// Tells what the current shader accepts, not whether a texture has been set.
bool Material::hasTexture(std::string_view property) const {
  return property == "_MainTex" || (property == "_ReflectionTex" && shader == ShaderKind::Lane);
}

// Adds an empty entry when none matches; the reference lasts only until another entry is added.
MaterialTexture& Material::slot(std::string_view property) {
  for (MaterialTexture& t : textures_) {
    if (t.property == property) return t;
  }
  textures_.push_back({std::string(property), {}, {}});
  return textures_.back();
}

void Material::setTexture(std::string_view property, std::string imageName) {
  MaterialTexture& t = slot(property);
  t.imageName = std::move(imageName);
  t.render.reset();
  touch();
}

void Material::setTexture(std::string_view property, const std::shared_ptr<RenderTexture>& texture) {
  MaterialTexture& t = slot(property);
  t.imageName.clear();
  // Kept as a weak pointer, so the caller must keep the render texture alive.
  t.render = texture;
  touch();
}

const MaterialTexture* Material::texture(std::string_view property) const {
  for (const MaterialTexture& t : textures_) {
    if (t.property == property) return &t;
  }
  return nullptr;
}

std::string Material::mainTextureName() const {
  const MaterialTexture* t = texture("_MainTex");
  return t ? t->imageName : std::string();
}

}  // namespace pinrova
