/*
 * Works out whether the player must be asked for consent, shows the form through a presenter and
 * keeps the answer in the preferences. updateConsentInfo() fetches a JSON configuration,
 * finishUpdate() derives the status from it and the region, and loadForm() hands out a ConsentForm
 * whose show() leads back to recordChoice(). Results for callers are queued with post() and
 * delivered by update(), so they arrive only while update() is being called. Requests and form
 * actions hold weak pointers, so they do nothing once the object is gone.
 */
#include "platform/consent/consent_information.hpp"

#include <fmt/format.h>

#include "platform/core/json_record.hpp"
#include "platform/core/log.hpp"
#include "platform/net/http_client.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/services/app_services.hpp"

namespace pinrova {
namespace {

constexpr const char* kStatusKey = "consent.status";
constexpr const char* kChoiceKey = "consent.choice";

// Error codes as consent SDKs number them.
constexpr int kInternalError = 1;
constexpr int kNetworkError = 2;
constexpr int kInvalidOperation = 3;

struct ConfigDocument {
  std::vector<std::string> regions;
  bool formAvailable = true;
  ConsentFormText text;
};

const JsonRecord<ConfigDocument>& configRecord() {
  static const JsonRecord<ConfigDocument> record = [] {
    JsonRecord<ConfigDocument> r;
    r.field("regions", &ConfigDocument::regions).field("formAvailable", &ConfigDocument::formAvailable);
    return r;
  }();
  return record;
}

const JsonRecord<ConsentFormText>& textRecord() {
  static const JsonRecord<ConsentFormText> record = [] {
    JsonRecord<ConsentFormText> r;
    r.field("title", &ConsentFormText::title)
        .field("message", &ConsentFormText::message)
        .field("consentLabel", &ConsentFormText::consentLabel)
        .field("doNotConsentLabel", &ConsentFormText::doNotConsentLabel)
        .field("privacyPolicyLabel", &ConsentFormText::privacyPolicyLabel)
        .field("privacyPolicyURL", &ConsentFormText::privacyPolicyUrl);
    return r;
  }();
  return record;
}

}  // namespace

std::string FormError::text() const { return fmt::format("FormError(code: {}, message: {})", errorCode, message); }

std::shared_ptr<ConsentInformation> ConsentInformation::create(ConsentConfig config, HttpClient& http,
                                                               PreferenceStore& prefs, AppServices& app,
                                                               ConsentFormPresenter& presenter) {
  // The object has to be owned by a shared_ptr: weak_from_this() would otherwise give an empty
  // pointer and the callbacks would be dropped.
  return std::shared_ptr<ConsentInformation>(new ConsentInformation(std::move(config), http, prefs, app, presenter));
}

ConsentInformation::ConsentInformation(ConsentConfig config, HttpClient& http, PreferenceStore& prefs, AppServices& app,
                                       ConsentFormPresenter& presenter)
    : config_(std::move(config)), http_(http), prefs_(prefs), app_(app), presenter_(presenter) {
  const std::string storedStatus = prefs_.getString(kStatusKey, "unknown");
  const std::string storedChoice = prefs_.getString(kChoiceKey, "none");
  const auto status = consentStatusFromName(storedStatus);
  const auto choice = consentChoiceFromName(storedChoice);
  // Status and choice are taken together or not at all. A known status beside an unknown choice
  // leaves both at their initial values.
  if (!status || !choice) {
    log::error("consent: stored answer \"{}\" / \"{}\" is not one the game knows; asking again",
               log::printable(storedStatus), log::printable(storedChoice));
  } else {
    status_ = *status;
    choice_ = *choice;
  }
}

void ConsentInformation::updateConsentInfo(const ConsentRequestParameters& parameters,
                                           std::function<void(std::optional<FormError>)> onDone) {
  if (config_.configUrl.empty()) {
    // Even this immediate failure is queued, so onDone does not run inside the caller's own call.
    post([self = weak_from_this(), parameters, onDone] {
      if (auto live = self.lock())
        live->finishUpdate(parameters, {}, FormError{kInternalError, "No consent configuration address is set."},
                           onDone);
    });
    return;
  }
  HttpRequest request;
  request.url = config_.configUrl;
  request.maxBodyBytes = config_.maxConfigBytes;
  request.totalTimeoutSeconds = config_.timeoutSeconds;
  request.connectTimeoutSeconds = config_.timeoutSeconds;
  // The object is locked twice, once when the response arrives and again when update() runs the
  // queued call, because it may go away before either. In that case onDone is not called. The body
  // is copied since the response is only borrowed for this callback.
  http_.get(std::move(request), [self = weak_from_this(), parameters, onDone](const HttpResponse& response) {
    auto live = self.lock();
    if (!live) return;
    std::optional<FormError> error;
    if (!response.ok) error = FormError{kNetworkError, fmt::format("Error making request: {}", response.error)};
    live->post([self, parameters, body = response.body, error, onDone] {
      if (auto again = self.lock()) again->finishUpdate(parameters, body, error, onDone);
    });
  });
}

void ConsentInformation::finishUpdate(const ConsentRequestParameters& parameters, const std::string& body,
                                      std::optional<FormError> error,
                                      const std::function<void(std::optional<FormError>)>& onDone) {
  // Parsing fills a local document, so a bad configuration leaves the form text, its availability
  // and the status as they were.
  ConfigDocument document;
  if (!error) {
    nlohmann::json object;
    JsonReadResult read = parseJsonObject(body, object);
    if (read.ok()) read = configRecord().readObject(object, document);
    // Both records read the same object: the form's texts sit beside "regions" and
    // "formAvailable", not in an object of their own.
    if (read.ok()) read = textRecord().readObject(object, document.text);
    if (!read.ok()) error = FormError{kInternalError, fmt::format("Invalid consent configuration: {}", read.error)};
  }
  if (error) {
    // The stored status stands; nothing is asked until an update works.
    if (onDone) onDone(error);
    return;
  }
  // An empty list means the default regions, not that no region needs consent.
  if (document.regions.empty()) document.regions = defaultConsentRegions();
  formText_ = document.text;
  formAvailable_ = document.formAvailable;

  // A debug geography in the config outranks the one in the request. Eea forces the question,
  // NotEea rules it out, and any other value leaves it to the region code.
  const DebugGeography geography =
      config_.debugGeography != DebugGeography::Disabled ? config_.debugGeography : parameters.debugGeography;
  const bool required = geography == DebugGeography::Eea ? true
                        : geography == DebugGeography::NotEea
                            ? false
                            : regionRequiresConsent(config_.regionCode, document.regions);
  underAge_ = parameters.tagForUnderAgeOfConsent;
  // Not being required overrides even an earlier answer: Obtained becomes NotRequired while
  // choice_ is kept. If a later update does require consent, that NotRequired turns into Required
  // and the player is asked again. An answer that is still Obtained stands.
  if (underAge_ || !required) {
    status_ = ConsentStatus::NotRequired;
  } else if (status_ != ConsentStatus::Obtained) {
    status_ = ConsentStatus::Required;
  }
  store();
  if (onAnswerChanged) onAnswerChanged();
  if (onDone) onDone(std::nullopt);
}

// Gives yes, no, or nothing while the question is open. Under-age is tested first because
// finishUpdate() sets NotRequired for it, which would otherwise be read as a yes.
std::optional<bool> ConsentInformation::collectionAllowed() const {
  if (underAge_) return false;
  switch (status_) {
    case ConsentStatus::NotRequired:
      return true;
    case ConsentStatus::Obtained:
      return choice_ == ConsentChoice::Granted;
    default:
      return std::nullopt;
  }
}

// Forgets the answer in memory and in the preferences. The form text, its availability and the
// under-age flag stay as the last update left them.
void ConsentInformation::reset() {
  status_ = ConsentStatus::Unknown;
  choice_ = ConsentChoice::None;
  prefs_.deleteKey(kStatusKey);
  prefs_.deleteKey(kChoiceKey);
  if (onAnswerChanged) onAnswerChanged();
}

void ConsentInformation::loadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  post([self = weak_from_this(), onLoaded = std::move(onLoaded)] {
    auto live = self.lock();
    if (!live || !onLoaded) return;
    // Checked when the queued call runs, not when loadForm() is called, so an update that finishes
    // earlier in the same pass counts.
    if (!live->formAvailable_) {
      onLoaded(nullptr, FormError{kInvalidOperation, "No available form can be built."});
      return;
    }
    onLoaded(std::make_shared<ConsentForm>(self), std::nullopt);
  });
}

void ConsentInformation::update() {
  // Only what was due before this pass; a callback that posts again waits a frame.
  std::vector<std::function<void()>> due = std::move(posted_);
  posted_.clear();
  // The list being walked is local, since a callback that posts could otherwise reallocate it in
  // mid-loop.
  for (auto& call : due) call();
}

// The new answer is set and stored before onAnswerChanged runs, so a listener that asks
// collectionAllowed() sees it.
void ConsentInformation::recordChoice(ConsentChoice choice) {
  choice_ = choice;
  status_ = ConsentStatus::Obtained;
  store();
  log::info("consent: the player chose \"{}\"", consentChoiceName(choice));
  if (onAnswerChanged) onAnswerChanged();
}

void ConsentInformation::store() {
  prefs_.setString(kStatusKey, consentStatusName(status_));
  prefs_.setString(kChoiceKey, consentChoiceName(choice_));
}

void ConsentForm::show(std::function<void(std::optional<FormError>)> onDismissed) {
  auto information = information_.lock();
  if (!information) return;
  // A form object can be shown once, and formShowing, shared through the information object, keeps
  // a second form from opening over the first. The refusal is queued like the other results.
  if (shown_ || information->formShowing) {
    const char* why = shown_ ? "The form has already been shown." : "Another form is showing.";
    information->post([onDismissed, why] {
      if (onDismissed) onDismissed(FormError{kInvalidOperation, why});
    });
    return;
  }
  shown_ = true;
  // Both flags are set before the presenter is called, so an answer given from inside showForm()
  // can still clear formShowing.
  information->formShowing = true;
  std::weak_ptr<ConsentInformation> weak = information_;
  // Each answer ends the form once: the first tap wins, later taps find it gone.
  auto answered = std::make_shared<bool>(false);
  const auto finish = [weak, onDismissed, answered](std::optional<ConsentChoice> choice) {
    auto live = weak.lock();
    if (!live || *answered) return;
    *answered = true;
    // The form is closed before the choice is recorded, so a listener called by recordChoice()
    // finds no form showing.
    live->formShowing = false;
    live->presenter().hideForm();
    // Dismissing passes no choice, so the status and the stored answer stay as they were.
    if (choice) live->recordChoice(*choice);
    live->post([onDismissed] {
      if (onDismissed) onDismissed(std::nullopt);
    });
  };
  ConsentFormActions actions;
  actions.consent = [finish] { finish(ConsentChoice::Granted); };
  actions.doNotConsent = [finish] { finish(ConsentChoice::Denied); };
  actions.dismiss = [finish] { finish(std::nullopt); };
  // Opening the policy does not go through finish, so the form stays up and still waits for an
  // answer.
  actions.openPrivacyPolicy = [weak] {
    auto live = weak.lock();
    if (live && !live->formText().privacyPolicyUrl.empty()) live->app().openUrl(live->formText().privacyPolicyUrl);
  };
  information->presenter().showForm(information->formText(), std::move(actions));
}

}  // namespace pinrova
