/*
 * Draws the consent form as an overlay in the active scene and passes button taps to the caller's
 * actions. The stored text doubles as the "form is wanted" flag: while it is set, update() builds
 * the overlay whenever the active scene lacks it. The overlay is remembered by scene and root id,
 * so one lost to a scene change is noticed and replaced.
 */
#include "platform/consent/scene_consent_form_presenter.hpp"

#include "platform/ads/overlay_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

namespace pinrova {

using overlay::element;

void SceneConsentFormPresenter::showForm(const ConsentFormText& text, ConsentFormActions actions) {
  // The old overlay has to go first, otherwise update() would find its root alive and keep the old
  // text on screen.
  removeOverlay();
  text_ = text;
  actions_ = std::move(actions);
  update();
}

void SceneConsentFormPresenter::hideForm() {
  // Clearing the text is what stops the next update() from building the form again.
  text_.reset();
  actions_ = {};
  removeOverlay();
}

void SceneConsentFormPresenter::update() {
  if (!text_ || !services_.scenes) return;
  Scene* active = services_.scenes->activeScene();
  if (!active) return;
  if (active == scene_ && rootId_ != 0) {
    if (GameObject* root = active->findObject(rootId_); root && !root->isDestroyed()) return;
  }
  build(*active);
}

void SceneConsentFormPresenter::removeOverlay() {
  // The remembered scene is dereferenced only while it is still the active one; after a scene
  // change the pointer may dangle, so it is just compared and dropped.
  if (scene_ && rootId_ != 0 && services_.scenes && services_.scenes->activeScene() == scene_) {
    if (GameObject* root = scene_->findObject(rootId_)) scene_->destroy(*root);
  }
  scene_ = nullptr;
  rootId_ = 0;
}

void SceneConsentFormPresenter::build(Scene& scene) {
  scene_ = &scene;
  GameObject& root = overlay::rootCanvas(scene, kRootName, kSortingOrder);
  rootId_ = root.instanceId();
  const Component& owner = *root.getComponent<Canvas>();
  const ConsentFormText& text = *text_;

  GameObject& shade = element(scene, "Shade", root, Placement::fill());
  overlay::image(shade, overlay::kShade);
  GameObject& card = element(scene, "Card", shade, Placement::at({0.5f, 0.5f}, {0, 0}, {960, 1160}));
  overlay::image(card, overlay::kCard, "UI/panel");
  overlay::text(element(scene, "Title", card, Placement::at({0.5f, 1}, {0, -60}, {860, 120}, {0.5f, 1})), text.title,
                72, TextAlignment::MiddleCenter, overlay::kInk);
  overlay::text(element(scene, "Message", card, Placement::at({0.5f, 1}, {0, -210}, {860, 520}, {0.5f, 1})),
                text.message, 40, TextAlignment::UpperLeft, {0.22f, 0.24f, 0.3f, 1});

  // Run the action from a copy: answering hides the form, which drops the actions.
  const auto bind = [this, &owner](Button& button, std::function<void()> ConsentFormActions::*action) {
    button.onClick.addListener(owner, [this, action] {
      // The action is looked up at the tap, not when the button is built, so a tap after
      // hideForm() finds an empty function and does nothing.
      if (auto run = actions_.*action) run();
    });
  };
  Button& privacy =
      overlay::button(scene, "PrivacyPolicyBtn", card, Placement::at({0.5f, 0}, {0, 270}, {560, 90}, {0.5f, 0}),
                      text.privacyPolicyLabel, {0, 0, 0, 0}, 40);
  if (Text* label = privacy.gameObject().getComponentInChildren<Text>(true)) label->color = {0.15f, 0.35f, 0.75f, 1};
  bind(privacy, &ConsentFormActions::openPrivacyPolicy);
  // Both answers are 420 wide and centred at -222 and 222, so they span -432 to -12 and 12 to 432,
  // leaving a gap of 24.
  bind(overlay::button(scene, "DoNotConsentBtn", card, Placement::at({0.5f, 0}, {-222, 80}, {420, 150}, {0.5f, 0}),
                       text.doNotConsentLabel, {0.3f, 0.34f, 0.42f, 1}, 46),
       &ConsentFormActions::doNotConsent);
  bind(overlay::button(scene, "ConsentBtn", card, Placement::at({0.5f, 0}, {222, 80}, {420, 150}, {0.5f, 0}),
                       text.consentLabel, overlay::kAccent, 46),
       &ConsentFormActions::consent);
}

}  // namespace pinrova
