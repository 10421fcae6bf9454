/*
 * Starts consent, analytics and crash reporting from three independent scripts. The consent script
 * is a chain of callbacks: update the information, load a form, show it, then load again, until an
 * answer is no longer required or an error ends it. Callbacks that need their script reach it
 * through a LiveRef, since it may be destroyed before the SDK answers. Without a scene manager
 * there are no SDKs, and the scripts do nothing.
 */
#include "ads/startup_scripts.hpp"

#include "ads/live_ref.hpp"
#include "ads/online_sdks.hpp"
#include "platform/core/log.hpp"
#include "platform/crash/crash_reporter.hpp"

namespace pinrova {

// [SECTION] Consent
void GDPRScript::onFirstFrame() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (!sdks) return;
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  LiveRef<GDPRScript> self(*this);
  sdks->consent().updateConsentInfo(parameters, [self](std::optional<FormError> error) {
    if (GDPRScript* script = self.get()) script->onConsentInfoUpdated(error);
  });
}

void GDPRScript::onConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    log::error("{}", error->text());
    return;
  }
  // Availability is asked only after the update has succeeded. With no form available the chain
  // ends here.
  if (OnlineSdks* sdks = OnlineSdks::of(*this); sdks && sdks->consent().isConsentFormAvailable()) loadConsentForm();
}

void GDPRScript::loadConsentForm() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (!sdks) return;
  LiveRef<GDPRScript> self(*this);
  sdks->consent().loadForm([self](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    if (GDPRScript* script = self.get()) script->onConsentFormLoaded(std::move(form), error);
  });
}

void GDPRScript::onConsentFormLoaded(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error) {
  if (error) {
    log::error("{}", error->text());
    return;
  }
  // Kept in a member so that the form outlives this call while it is on screen.
  _consentForm = std::move(form);
  OnlineSdks* sdks = OnlineSdks::of(*this);
  // This is where the loop ends: after an answer the form is loaded once more, but it is shown
  // only if the status is still Required.
  if (!sdks || sdks->consent().consentStatus() != ConsentStatus::Required || !_consentForm) return;
  LiveRef<GDPRScript> self(*this);
  _consentForm->show([self](std::optional<FormError> shownError) {
    if (GDPRScript* script = self.get()) script->onConsentFormShown(shownError);
  });
}

void GDPRScript::onConsentFormShown(const std::optional<FormError>& error) {
  if (error) {
    log::error("{}", error->text());
    return;
  }
  // A new form each time; it is shown again only while consent is still required.
  loadConsentForm();
}

// [SECTION] Analytics and crash reports
void analyticsSetup::onFirstFrame() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (!sdks) return;
  LiveRef<analyticsSetup> self(*this);
  sdks->app().checkAndFixDependenciesAsync([self](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      log::error("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
      return;
    }
    analyticsSetup* script = self.get();
    if (!script) return;
    // Looked up afresh instead of capturing the earlier pointer, so the callback depends only on
    // the script being alive.
    OnlineSdks* again = OnlineSdks::of(*script);
    if (!again) return;
    script->app = &again->app();
    log::info("ap{}", script->app->text());
  });
}

void CrashReportInit::onFirstFrame() {
  OnlineSdks* sdks = OnlineSdks::of(*this);
  if (!sdks) return;
  // No LiveRef is needed, because the callback touches nothing that belongs to the script.
  sdks->app().checkAndFixDependenciesAsync([](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      log::error("Could not resolve all analytics dependencies: {}", dependencyStatusName(status));
      return;
    }
    CrashReporter::setReportUncaughtExceptionsAsFatal(true);
  });
}

}  // namespace pinrova
