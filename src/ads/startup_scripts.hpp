#pragma once
// The three start-up scripts of the online services. Each runs once, at its first frame, and none
// waits for another or for the ad manager.
//   GDPRScript      asks whether consent is needed and shows the consent form while it is
//   analyticsSetup  runs the dependency check and takes the SDK's application instance
//   CrashReportInit runs the same check and has uncaught exceptions reported as fatal

#include <memory>
#include <optional>

#include "platform/consent/consent_information.hpp"
#include "platform/scene/behaviour.hpp"

namespace pinrova {

class SdkApp;

class GDPRScript : public Behaviour {
 public:
  void onFirstFrame() override;

 private:
  void onConsentInfoUpdated(const std::optional<FormError>& error);
  void loadConsentForm();
  void onConsentFormLoaded(std::shared_ptr<ConsentForm> form, const std::optional<FormError>& error);
  void onConsentFormShown(const std::optional<FormError>& error);

  std::shared_ptr<ConsentForm> _consentForm;
};

class analyticsSetup : public Behaviour {
 public:
  void onFirstFrame() override;
  // The SDK's default application instance once the check has passed; null before.
  const SdkApp* application() const { return app; }

 private:
  SdkApp* app = nullptr;
};

class CrashReportInit : public Behaviour {
 public:
  void onFirstFrame() override;
};

}  // namespace pinrova
