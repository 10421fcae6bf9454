#pragma once
// [SECTION] The consent layer: whether the player must be asked before the game collects data
// about them, the form that asks, and the stored answer.
//
//   updateConsentInfo(parameters, onDone)   reads the consent configuration (regions, form text)
//                                          from its address and works out the status
//   isConsentFormAvailable(), consentStatus()
//   loadForm(onLoaded) -> ConsentForm::show(onDismissed)
//
// The configuration is a small JSON document, by default shipped with the game:
//   {"regions": ["AT", ..., "GB", "CH"], "formAvailable": true, "title": "...", "message": "...",
//    "consentLabel": "...", "doNotConsentLabel": "...", "privacyPolicyLabel": "...",
//    "privacyPolicyURL": "https://..."}
// Consent is required where the device's region is in "regions" (the EEA, the UK and Switzerland).
// The status and the answer are stored in the preference store by name ("consent.status",
// "consent.choice"). Every callback runs inside update(), on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/consent/consent_form_presenter.hpp"
#include "platform/consent/consent_status.hpp"

namespace pinrova {

class AppServices;
class HttpClient;
class PreferenceStore;
class ConsentForm;

// Which region the consent layer pretends to be in, for trying the form out.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;  // default false; true: never ask, never collect
  DebugGeography debugGeography = DebugGeography::Disabled;
};

struct FormError {
  int errorCode = 0;
  std::string message;
  // "FormError(code: 2, message: ...)", the text form written to the log.
  std::string text() const;
};

struct ConsentConfig {
  std::string configUrl;                                     // http, https or file; the consent configuration
  std::string regionCode;                                    // two letters, the device's region
  DebugGeography debugGeography = DebugGeography::Disabled;  // overrides the parameters' when set
  std::size_t maxConfigBytes = 64 << 10;                     // default 64 KiB
  double timeoutSeconds = 10;                                // default 10 s for the download
};

class ConsentInformation : public std::enable_shared_from_this<ConsentInformation> {
 public:
  // The references must outlive the consent layer.
  static std::shared_ptr<ConsentInformation> create(ConsentConfig config, HttpClient& http, PreferenceStore& prefs,
                                                    AppServices& app, ConsentFormPresenter& presenter);

  void updateConsentInfo(const ConsentRequestParameters& parameters,
                         std::function<void(std::optional<FormError>)> onDone);
  // The stored status until the first update says otherwise.
  ConsentStatus consentStatus() const { return status_; }
  ConsentChoice choice() const { return choice_; }
  bool isConsentFormAvailable() const { return formAvailable_; }
  // Whether data about the player may be kept: yes where consent is not required or was granted,
  // no where it was refused or the player is under age; nothing while that is not yet known.
  std::optional<bool> collectionAllowed() const;
  // Forgets the stored answer (a "reset privacy choices" action).
  void reset();

  void loadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
  // Runs the callbacks that are due. Once per frame.
  void update();

  // Runs whenever collectionAllowed() may have changed.
  std::function<void()> onAnswerChanged;

  // [SECTION] For ConsentForm
  void post(std::function<void()> call) { posted_.push_back(std::move(call)); }
  ConsentFormPresenter& presenter() { return presenter_; }
  AppServices& app() { return app_; }
  const ConsentFormText& formText() const { return formText_; }
  void recordChoice(ConsentChoice choice);
  bool formShowing = false;  // one form at a time

 private:
  ConsentInformation(ConsentConfig config, HttpClient& http, PreferenceStore& prefs, AppServices& app,
                     ConsentFormPresenter& presenter);
  void finishUpdate(const ConsentRequestParameters& parameters, const std::string& body, std::optional<FormError> error,
                    const std::function<void(std::optional<FormError>)>& onDone);
  void store();

  ConsentConfig config_;
  HttpClient& http_;
  PreferenceStore& prefs_;
  AppServices& app_;
  ConsentFormPresenter& presenter_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  ConsentChoice choice_ = ConsentChoice::None;
  bool underAge_ = false;
  bool formAvailable_ = false;
  ConsentFormText formText_;
  std::vector<std::function<void()>> posted_;
};

class ConsentForm {
 public:
  explicit ConsentForm(std::weak_ptr<ConsentInformation> information) : information_(std::move(information)) {}

  // Puts the form up; `onDismissed` runs once the player has answered (or left it), or at once
  // with an error when the form cannot show.
  void show(std::function<void(std::optional<FormError>)> onDismissed);

 private:
  std::weak_ptr<ConsentInformation> information_;
  bool shown_ = false;
};

}  // namespace pinrova
