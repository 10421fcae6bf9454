/*
 * Builds interface objects in code from a few layers: rootCanvas() makes the top object, element()
 * places a child in its parent, and the other helpers add one visual component to an object they
 * are given. button() combines them into a background, a Button and a label child. The returned
 * references let callers change the parts later.
 */
#include "platform/ads/overlay_builder.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/raw_image.hpp"

namespace pinrova::overlay {

GameObject& rootCanvas(Scene& scene, std::string name, int sortingOrder) {
  GameObject& root = scene.createObject(std::move(name), nullptr, true);
  RectTransform& rect = *root.rectTransform();
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({1, 1});
  // With anchors on opposite corners, a zero size delta makes the root exactly as large as its
  // area.
  rect.setSizeDelta({0, 0});
  Canvas& canvas = root.addComponent<Canvas>();
  canvas.setReferenceResolution(Canvas::kDefaultReferenceResolution);
  // Halfway between following the width and following the height.
  canvas.setMatchWidthOrHeight(0.5f);
  canvas.setSortingOrder(sortingOrder);
  return root;
}

GameObject& element(Scene& scene, std::string name, GameObject& parent, const Placement& placement) {
  GameObject& object = scene.createObject(std::move(name), &parent, true);
  RectTransform& rect = *object.rectTransform();
  rect.setAnchorMin(placement.anchorMin);
  rect.setAnchorMax(placement.anchorMax);
  rect.setPivot(placement.pivot);
  rect.setAnchoredPosition(placement.position);
  rect.setSizeDelta(placement.size);
  return object;
}

Image& image(GameObject& object, glm::vec4 color, std::string sprite) {
  Image& image = object.addComponent<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  // Slicing keeps the sprite's borders unstretched at any size; a plain colour has no borders, so
  // it keeps the default type.
  if (!image.sprite.empty()) image.type = ImageType::Sliced;
  return image;
}

RawImage& rawImage(GameObject& object) { return object.addComponent<RawImage>(); }

Text& text(GameObject& object, std::string value, int fontSize, TextAlignment alignment, glm::vec4 color) {
  Text& text = object.addComponent<Text>();
  text.setText(std::move(value));
  text.setFontSize(fontSize);
  text.setAlignment(alignment);
  text.color = color;
  // Text lets taps through, so a label does not take them from the button beneath it.
  text.raycastTarget = false;
  return text;
}

Button& button(Scene& scene, std::string name, GameObject& parent, const Placement& placement, std::string label,
               glm::vec4 color, int fontSize) {
  GameObject& object = element(scene, std::move(name), parent, placement);
  Image& background = image(object, color, "UI/button");
  Button& button = object.addComponent<Button>();
  button.targetGraphic = &background;
  GameObject& labelObject = element(scene, "Text", object, Placement::fill());
  text(labelObject, std::move(label), fontSize, TextAlignment::MiddleCenter, kWhite);
  return button;
}

}  // namespace pinrova::overlay
