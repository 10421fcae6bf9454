#pragma once
// Where the consent form appears. The consent layer decides when; a presenter draws the form and
// reports the player's choice. The game draws it over the running scene (SceneConsentFormPresenter);
// tests use HeadlessConsentFormPresenter.

#include <functional>
#include <optional>
#include <string>

namespace pinrova {

struct ConsentFormText {
  std::string title = "Your privacy";
  std::string message;
  std::string consentLabel = "Consent";
  std::string doNotConsentLabel = "Do not consent";
  std::string privacyPolicyLabel = "Privacy policy";
  std::string privacyPolicyUrl;
};

struct ConsentFormActions {
  std::function<void()> consent;
  std::function<void()> doNotConsent;
  std::function<void()> openPrivacyPolicy;
  std::function<void()> dismiss;  // leaving the form without an answer
};

class ConsentFormPresenter {
 public:
  virtual ~ConsentFormPresenter() = default;
  virtual void showForm(const ConsentFormText& text, ConsentFormActions actions) = 0;
  virtual void hideForm() = 0;
  // Once per frame.
  virtual void update() {}
};

class HeadlessConsentFormPresenter final : public ConsentFormPresenter {
 public:
  void showForm(const ConsentFormText& text, ConsentFormActions actions) override {
    shown_ = text;
    actions_ = std::move(actions);
    ++shows_;
  }
  void hideForm() override { shown_.reset(); }

  const std::optional<ConsentFormText>& shown() const { return shown_; }
  int shows() const { return shows_; }
  // The player's taps; each does nothing while no form is up.
  void tapConsent() { run(actions_.consent); }
  void tapDoNotConsent() { run(actions_.doNotConsent); }
  void tapPrivacyPolicy() { run(actions_.openPrivacyPolicy); }
  void dismiss() { run(actions_.dismiss); }

 private:
  void run(const std::function<void()>& action) {
    if (!shown_ || !action) return;
    std::function<void()> copy = action;  // the action may hide the form and drop the actions
    copy();
  }
  std::optional<ConsentFormText> shown_;
  ConsentFormActions actions_;
  int shows_ = 0;
};

}  // namespace pinrova
