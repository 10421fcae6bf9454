/*
 * Follows the ball's main texture by name and changes the image's sprite only when that name
 * differs from the last one shown.
 */
#include "shop/store/ball_preview_image.hpp"

#include "platform/core/log.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace pinrova {

void BallPreviewImage::onShown() {
  image_ = gameObject().getComponent<Image>();
  if (!image_) log::error("BallPreviewImage '{}': no image beside it", gameObject().path());
  // Forgetting the last name makes the update below set the sprite again, even if the ball's
  // texture is unchanged.
  shownTexture_.clear();
  onUpdate();
}

void BallPreviewImage::onUpdate() {
  if (!image_ || !ball) return;
  std::string texture = ball->material().mainTextureName();
  if (texture == shownTexture_) return;
  // Only the part after the last slash is kept; a name without one is used whole.
  const std::size_t slash = texture.rfind('/');
  image_->sprite = iconFolder + (slash == std::string::npos ? texture : texture.substr(slash + 1));
  shownTexture_ = std::move(texture);
}

void registerBallPreviewImage() {
  ClassRegistry::instance()
      .add<BallPreviewImage>("BallPreviewImage")
      .field("ball", &BallPreviewImage::ball)
      .field("iconFolder", &BallPreviewImage::iconFolder);
}

}  // namespace pinrova
