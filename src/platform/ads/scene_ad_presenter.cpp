/*
 * Keeps what should be on show apart from the objects that show it. The show and hide calls store
 * content and actions first, then overlay() finds the root in the active scene or builds it, and
 * apply() copies the stored state into its parts. Because the state outlives a scene, update() can
 * rebuild the same advert after a scene change. Full-screen adverts also save the time scale and
 * stop game time until they are hidden or the presenter is destroyed.
 */
#include "platform/ads/scene_ad_presenter.hpp"

#include <fmt/format.h>

#include "platform/ads/overlay_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/time/game_time.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/raw_image.hpp"

namespace pinrova {

using overlay::element;

SceneAdPresenter::~SceneAdPresenter() { restoreTime(); }

void SceneAdPresenter::showBanner(const AdContent& content, AdPosition position, AdActions actions) {
  banner_ = content;
  bannerPosition_ = position;
  bannerActions_ = std::move(actions);
  // The content is stored before this call because overlay() may build and apply it at once. With
  // no active scene nothing is drawn yet, and a later update() picks it up.
  if (overlay()) apply();
}

void SceneAdPresenter::hideBanner() {
  banner_.reset();
  bannerActions_ = {};
  // Without an overlay, clearing the state is enough, since the next build starts from it.
  if (overlay(false)) apply();
}

void SceneAdPresenter::showFullScreen(const AdContent& content, AdActions actions) {
  fullScreen_ = content;
  fullScreenActions_ = std::move(actions);
  countdown_ = 0;
  // The scale is saved only by the first of several full-screen adverts in a row. A second one
  // would read the 0 set here, and restoring that would leave the game stopped.
  if (!timeScaleBefore_ && services_.time) {
    timeScaleBefore_ = services_.time->timeScale();
    services_.time->setTimeScale(0.0);
  }
  if (overlay()) apply();
}

void SceneAdPresenter::setCountdown(int secondsLeft) {
  countdown_ = secondsLeft;
  // showFullScreen() resets the countdown to 0, so a countdown has to be set after the advert is
  // shown.
  if (fullScreen_ && overlay()) apply();
}

void SceneAdPresenter::hideFullScreen() {
  fullScreen_.reset();
  fullScreenActions_ = {};
  // Time is restored before the overlay is looked up, so the game resumes even when no scene is
  // active.
  restoreTime();
  if (overlay(false)) apply();
}

void SceneAdPresenter::update() {
  // The result is not needed: an overlay that exists is already up to date, and a new one is
  // filled in by overlay() itself.
  if (banner_ || fullScreen_) overlay();
}

void SceneAdPresenter::restoreTime() {
  // An empty value means time is not being held, so calling this again is harmless.
  if (!timeScaleBefore_) return;
  if (services_.time) services_.time->setTimeScale(*timeScaleBefore_);
  timeScaleBefore_.reset();
}

GameObject* SceneAdPresenter::overlay(bool buildIfMissing) {
  Scene* active = services_.scenes ? services_.scenes->activeScene() : nullptr;
  if (!active) return nullptr;
  // The root is looked up by id instead of through a kept pointer, because the scene may have
  // destroyed it. An id of 0 means that nothing has been built yet.
  if (active == scene_ && rootId_ != 0) {
    if (GameObject* root = active->findObject(rootId_); root && !root->isDestroyed()) return root;
  }
  if (!buildIfMissing) return nullptr;
  // build() replaces the pointers to the parts, which may belong to an earlier scene, and apply()
  // then fills in the new ones.
  build(*active);
  apply();
  return active->findObject(rootId_);
}

void SceneAdPresenter::build(Scene& scene) {
  using glm::vec2;
  scene_ = &scene;
  GameObject& root = overlay::rootCanvas(scene, kRootName, kSortingOrder);
  rootId_ = root.instanceId();
  // Handlers belong to a component of the overlay's own scene, so they go when it goes.
  const Component& owner = *root.getComponent<Canvas>();

  // The banner: one button over the whole strip.
  bannerObject_ = &element(scene, "Banner", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 170}});
  overlay::image(*bannerObject_, overlay::kInk);
  Button& bannerButton = bannerObject_->addComponent<Button>();
  bannerButton.onClick.addListener(owner, [this] {
    // The action is copied before it runs, since it may hide the banner and so replace
    // bannerActions_ during the call.
    if (auto click = bannerActions_.click) click();
  });
  GameObject& bannerBadge = element(scene, "Badge", *bannerObject_, Placement::at({0, 1}, {10, -8}, {64, 38}, {0, 1}));
  overlay::image(bannerBadge, overlay::kBadge);
  overlay::text(element(scene, "Text", bannerBadge, Placement::fill()), "Ad", 26, TextAlignment::MiddleCenter,
                overlay::kInk);
  GameObject& bannerPicture =
      element(scene, "Picture", *bannerObject_, Placement::at({0, 0.5f}, {84, 0}, {140, 140}, {0, 0.5f}));
  bannerPicture_ = &overlay::rawImage(bannerPicture);
  // The anchors span the strip, so the width is the strip's minus 560, starting 246 from the left.
  // For a strip 1080 wide, the text runs from 246 to 766, and the call-to-action button starts at
  // 786. The body below has the same span.
  bannerHeadline_ = &overlay::text(
      element(scene, "Headline", *bannerObject_, {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {246, 30}, {-560, 64}}), "", 42,
      TextAlignment::MiddleLeft, overlay::kWhite);
  bannerBody_ =
      &overlay::text(element(scene, "Body", *bannerObject_, {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {246, -34}, {-560, 64}}),
                     "", 28, TextAlignment::MiddleLeft, {0.8f, 0.84f, 0.92f, 1});
  // Two short lines at most: a long body shrinks rather than spilling out of the strip.
  bannerBody_->setBestFit(true);
  bannerBody_->setMinFontSize(20);
  bannerBody_->setMaxFontSize(28);
  GameObject& bannerCta =
      element(scene, "Cta", *bannerObject_, Placement::at({1, 0.5f}, {-24, 0}, {270, 104}, {1, 0.5f}));
  overlay::image(bannerCta, overlay::kAccent, "UI/button");
  bannerCta_ = &overlay::text(element(scene, "Text", bannerCta, Placement::fill()), "", 36, TextAlignment::MiddleCenter,
                              overlay::kWhite);

  // The full-screen advert: a shade that takes every tap, a card, the close control.
  fullScreenObject_ = &element(scene, "FullScreen", root, Placement::fill());
  overlay::image(*fullScreenObject_, overlay::kShade);
  // The card is 1340 high, and its parts are stacked from the top: picture 40 to 627, headline 650
  // to 770, body 790 to 1070. The button is placed from the bottom edge and begins at 1110.
  GameObject& card = element(scene, "Card", *fullScreenObject_, Placement::at({0.5f, 0.5f}, {0, -20}, {960, 1340}));
  overlay::image(card, overlay::kCard, "UI/panel");
  GameObject& picture = element(scene, "Picture", card, Placement::at({0.5f, 1}, {0, -40}, {880, 587}, {0.5f, 1}));
  fullPicture_ = &overlay::rawImage(picture);
  picture.addComponent<Button>().onClick.addListener(owner, [this] {
    if (auto click = fullScreenActions_.click) click();
  });
  fullHeadline_ =
      &overlay::text(element(scene, "Headline", card, Placement::at({0.5f, 1}, {0, -650}, {860, 120}, {0.5f, 1})), "",
                     66, TextAlignment::MiddleCenter, overlay::kInk);
  fullBody_ = &overlay::text(element(scene, "Body", card, Placement::at({0.5f, 1}, {0, -790}, {840, 280}, {0.5f, 1})),
                             "", 44, TextAlignment::UpperCenter, {0.25f, 0.27f, 0.33f, 1});
  Button& cta = overlay::button(scene, "Cta", card, Placement::at({0.5f, 0}, {0, 70}, {660, 160}, {0.5f, 0}), "",
                                overlay::kAccent, 58);
  // overlay::button() returns only the Button, so its label is found among the children for
  // apply() to fill in.
  fullCta_ = cta.gameObject().getComponentInChildren<Text>(true);
  cta.onClick.addListener(owner, [this] {
    if (auto click = fullScreenActions_.click) click();
  });
  GameObject& badge = element(scene, "Badge", *fullScreenObject_, Placement::at({0, 1}, {36, -36}, {96, 60}, {0, 1}));
  overlay::image(badge, overlay::kBadge);
  overlay::text(element(scene, "Text", badge, Placement::fill()), "Ad", 36, TextAlignment::MiddleCenter, overlay::kInk);
  GameObject& countdown =
      element(scene, "Countdown", *fullScreenObject_, Placement::at({1, 1}, {-30, -30}, {380, 110}, {1, 1}));
  overlay::image(countdown, {0.2f, 0.22f, 0.28f, 1}, "UI/button");
  countdownObject_ = &countdown;
  countdownText_ = &overlay::text(element(scene, "Text", countdown, Placement::fill()), "", 44,
                                  TextAlignment::MiddleCenter, overlay::kBadge);
  // The close control shares the countdown's corner; apply() shows one of them at a time.
  Button& close =
      overlay::button(scene, "CloseBtn", *fullScreenObject_, Placement::at({1, 1}, {-30, -30}, {130, 130}, {1, 1}), "X",
                      {0.2f, 0.22f, 0.28f, 1}, 64);
  closeObject_ = &close.gameObject();
  close.onClick.addListener(owner, [this] {
    if (auto closeAction = fullScreenActions_.close) closeAction();
  });
}

// Uses the stored part pointers directly, so call it only after overlay() has found or built the
// root. The check below covers only the time before a first build.
void SceneAdPresenter::apply() {
  if (!bannerObject_ || !fullScreenObject_) return;
  bannerObject_->setActive(banner_.has_value());
  if (banner_) {
    RectTransform& rect = *bannerObject_->rectTransform();
    // One value sets both anchors and the pivot: 1 hangs the strip from the top edge, 0 stands it
    // on the bottom. The offset of 0 and the height of 170 from build() suit both.
    const float edge = bannerPosition_ == AdPosition::Top ? 1.0f : 0.0f;
    rect.setAnchorMin({0, edge});
    rect.setAnchorMax({1, edge});
    rect.setPivot({0.5f, edge});
    bannerPicture_->texture = banner_->picture;
    // An empty name hides the picture; the text beside it stays where it is.
    bannerPicture_->gameObject().setActive(!banner_->picture.empty());
    bannerHeadline_->setText(banner_->headline);
    bannerBody_->setText(banner_->body);
    bannerCta_->setText(banner_->callToAction);
  }
  fullScreenObject_->setActive(fullScreen_.has_value());
  if (fullScreen_) {
    fullPicture_->texture = fullScreen_->picture;
    fullHeadline_->setText(fullScreen_->headline);
    fullBody_->setText(fullScreen_->body);
    fullCta_->setText(fullScreen_->callToAction);
    // A countdown of 5 shows "Reward in 5 s" and hides the close control; at 0 or below they swap.
    closeObject_->setActive(countdown_ <= 0);
    countdownObject_->setActive(countdown_ > 0);
    if (countdown_ > 0) countdownText_->setText(fmt::format("Reward in {} s", countdown_));
  }
}

}  // namespace pinrova
