/*
 * Places an interface element from the transition values held in mainScript. onFirstFrame records
 * the rest position and sets the starting pose; onUpdate then recomputes the pose from that stored
 * rest position, so errors do not add up over frames. Position, scale and alpha are written only
 * while bAnimateGui is set, apart from the banner lift.
 */
#include "shell/widgets/ui_animator.hpp"

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas_group.hpp"
#include "shell/widgets/extension_methods.hpp"

namespace pinrova {

using namespace ExtensionMethods;

void uiAnimator::onFirstFrame() {
  rectTransform_ = gameObject().rectTransform();
  if (!rectTransform_) {
    log::error("uiAnimator on '{}': not an interface element; it stays still", gameObject().path());
    // With no RectTransform there is nothing to move, so the script switches itself off; onUpdate
    // checks the pointer as well.
    setEnabled(false);
    return;
  }
  const float v = mainScript::btnAnimValue;
  if (animAlpha) {
    canvasGroup_ = gameObject().getComponent<CanvasGroup>();
    if (!canvasGroup_) log::error("uiAnimator on '{}': animAlpha needs a CanvasGroup; it does not fade", gameObject().path());
  }
  applyAlphaAndScale(v);
  if (isGameName) {
    // The rest position has to be read before the slide is written. In the other order, a title
    // value of 1 would leave 0 as the rest position for good.
    targetPosY_ = rectTransform_->anchoredPosition().y;
    SetAnchoredPositionY(*rectTransform_, targetPosY_ * (1.0f - mainScript::gameNamePos));
    // The title slides on y alone and ignores animX and animY.
    return;
  }
  if (animX) {
    targetPosX_ = rectTransform_->anchoredPosition().x;
    SetAnchoredPositionX(*rectTransform_, targetPosX_ * (1.0f - v));
  }
  if (animY) {
    targetPosY_ = rectTransform_->anchoredPosition().y;
    SetAnchoredPositionY(*rectTransform_, targetPosY_ * (1.0f - v));
  }
}

void uiAnimator::onUpdate() {
  if (!rectTransform_) return;
  const float v = mainScript::btnAnimValue;
  if (mainScript::bAnimateGui) {
    applyAlphaAndScale(v);
    if (isGameName) {
      SetAnchoredPositionY(*rectTransform_, targetPosY_ * (1.0f - kOvershoot * mainScript::gameNamePos));
      return;
    }
    if (animX) SetAnchoredPositionX(*rectTransform_, targetPosX_ * (1.0f - kOvershoot * v));
    // With a rest y of 200, v = 0.5 gives 200 × 0.45 = 90, and v = 1 gives -20.
    if (animY) SetAnchoredPositionY(*rectTransform_, targetPosY_ * (1.0f - kOvershoot * v));
  }
  if (affectedByBannerAd) {
    // Replaces the y written above with the same slide plus the banner offset, so it has to come
    // last. It also runs outside transitions, which lets the element follow a change of the
    // offset.
    SetAnchoredPositionY(*rectTransform_, targetPosY_ * (1.0f - kOvershoot * v) + static_cast<float>(mainScript::adDisplacement));
  }
}

void uiAnimator::applyAlphaAndScale(float v) {
  if (canvasGroup_) canvasGroup_->setAlpha(1.0f - v);
  if (animScaleX) SetScaleX(*rectTransform_, 1.0f - v);
  if (animScaleY) SetScaleY(*rectTransform_, 1.0f - v);
}

void registerUiAnimator() {
  ClassRegistry::instance()
      .add<uiAnimator>("uiAnimator")
      .field("animX", &uiAnimator::animX)
      .field("animY", &uiAnimator::animY)
      .field("animScaleX", &uiAnimator::animScaleX)
      .field("animScaleY", &uiAnimator::animScaleY)
      .field("isGameName", &uiAnimator::isGameName)
      .field("animAlpha", &uiAnimator::animAlpha)
      .field("affectedByBannerAd", &uiAnimator::affectedByBannerAd)
      .property<float>("targetPosX", [](const uiAnimator& a) { return a.targetPosX(); }, {})
      .property<float>("targetPosY", [](const uiAnimator& a) { return a.targetPosY(); }, {});
}

}  // namespace pinrova
