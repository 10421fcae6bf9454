#pragma once
// The consent form drawn in the game: a card over a shade that takes every tap, with the two
// answers side by side at the same size (neither is easier to hit than the other) and a link to
// the privacy policy. A root canvas of its own ("ConsentFormOverlay", sorting order 1100, above
// the adverts), built again in a new scene if the scene changes while the form is up.

#include <optional>

#include "platform/consent/consent_form_presenter.hpp"
#include "platform/scene/services.hpp"

namespace pinrova {

class Scene;

class SceneConsentFormPresenter final : public ConsentFormPresenter {
 public:
  static constexpr int kSortingOrder = 1100;
  static constexpr const char* kRootName = "ConsentFormOverlay";

  // `services` must outlive the presenter; it needs the scene manager.
  explicit SceneConsentFormPresenter(const Services& services) : services_(services) {}

  void showForm(const ConsentFormText& text, ConsentFormActions actions) override;
  void hideForm() override;
  void update() override;

 private:
  void build(Scene& scene);
  void removeOverlay();

  const Services& services_;
  std::optional<ConsentFormText> text_;
  ConsentFormActions actions_;
  Scene* scene_ = nullptr;
  InstanceId rootId_ = 0;
};

}  // namespace pinrova
