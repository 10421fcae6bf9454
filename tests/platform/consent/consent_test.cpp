/*
 * Checks how the player's region, a downloaded configuration and the player's answer combine into
 * a consent status and a permission to collect. The fixture joins ConsentInformation to a fake
 * HTTP client, a preference store and a presenter that stands in for the screen. A test builds the
 * object with consent(), fetches the configuration with updateInfo(), gets a form from loadForm(),
 * shows it and taps through the presenter. Results come back through callbacks, so frames() has to
 * run before they are checked. The preferences outlive the object, which lets a test play a second
 * launch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/consent/consent_information.hpp"
#include "platform/core/data_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/net/fake_http_client.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/services/headless_app_services.hpp"

namespace pinrova {
namespace {

// The fake client answers by address, so the address given to respondOk and the one passed to
// create() must be the same.
constexpr const char* kConfig = "https://consent.example/config.json";
constexpr const char* kConfigText = R"({"regions": ["DE", "FR", "GB", "CH", "NO"], "formAvailable": true,
  "title": "Your privacy", "message": "May we keep a record?", "privacyPolicyURL": "https://www.pinrova.example/privacy"})";

TEST(ConsentRegions, AreTheEeaTheUkAndSwitzerland) {
  const auto& regions = defaultConsentRegions();
  EXPECT_EQ(regions.size(), 32u);  // 27 EU members, Iceland, Liechtenstein, Norway, the UK, Switzerland
  struct Case {
    const char* region;
    bool required;
  };
  // Case does not matter ("fr" counts), but the whole code must match: "DEU" is refused although
  // it starts with "DE", and an empty region needs no consent.
  for (const Case& c :
       {Case{"DE", true}, Case{"fr", true}, Case{"GB", true}, Case{"CH", true}, Case{"NO", true}, Case{"IS", true},
        Case{"US", false}, Case{"IN", false}, Case{"TR", false}, Case{"", false}, Case{"DEU", false}}) {
    EXPECT_EQ(regionRequiresConsent(c.region, regions), c.required) << c.region;
  }
  // The shipped configuration asks in the same regions.
  std::ifstream shipped(assetsDir() / "ads" / "consent.json");
  // This compares vectors, so the shipped list must have the same order as the built-in one, not
  // just the same members.
  EXPECT_EQ(nlohmann::json::parse(shipped).at("regions").get<std::vector<std::string>>(), regions);
}

TEST(ConsentStatusNames, RoundTripAndRefuseUnknownNames) {
  for (ConsentStatus s :
       {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained}) {
    EXPECT_EQ(consentStatusFromName(consentStatusName(s)), s);
  }
  EXPECT_EQ(consentStatusName(ConsentStatus::NotRequired), "notRequired");
  // The stored form is a name, so a number written as text gives no status at all.
  EXPECT_FALSE(consentStatusFromName("2"));
}

class ConsentTest : public ::testing::Test {
 protected:
  ConsentTest() {
    log::setEchoToStderr(false);
    http.respondOk(kConfig, kConfigText);
  }
  ~ConsentTest() override { log::setEchoToStderr(true); }

  // Replaces the object under test but keeps the preferences, client and presenter, so a second
  // call in one test acts as a relaunch. A reference from an earlier call should not be used after
  // that.
  ConsentInformation& consent(std::string region, DebugGeography geography = DebugGeography::Disabled) {
    information = ConsentInformation::create({kConfig, std::move(region), geography}, http, *prefs, app, presenter);
    return *information;
  }
  void frames(int count = 2) {
    for (int i = 0; i < count; ++i) {
      http.poll();
      information->update();
    }
  }
  // The result starts as an error with code -1, because an empty optional means success: a
  // callback that never came would otherwise pass for one. The callback writes to a local by
  // reference, so it has to arrive during frames(), before this returns.
  std::optional<FormError> updateInfo(ConsentRequestParameters parameters = {}) {
    std::optional<FormError> result = FormError{-1, "no answer"};
    information->updateConsentInfo(parameters, [&](std::optional<FormError> e) { result = e; });
    frames();
    return result;
  }
  // Gives null when no form arrives, which is why callers that need a precise failure assert on
  // the result. The error text is read only when the expectation fails, that is, when there is an
  // error to read.
  std::shared_ptr<ConsentForm> loadForm() {
    std::shared_ptr<ConsentForm> form;
    information->loadForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
      EXPECT_FALSE(e) << e->text();
      form = std::move(f);
    });
    frames();
    return form;
  }

  log::Capture logs;
  FakeHttpClient http;
  HeadlessAppServices app;
  HeadlessConsentFormPresenter presenter;
  std::unique_ptr<PreferenceStore> prefs = PreferenceStore::open({});
  // Declared last so that the fixture lets go of it first, while the client, preferences, app and
  // presenter it was given still exist.
  std::shared_ptr<ConsentInformation> information;
};

TEST_F(ConsentTest, TheRegionDecidesWhetherConsentIsRequired) {
  struct Case {
    const char* region;
    DebugGeography geography;
    ConsentStatus status;
  };
  for (const Case& c : {Case{"DE", DebugGeography::Disabled, ConsentStatus::Required},
                        Case{"US", DebugGeography::Disabled, ConsentStatus::NotRequired},
                        Case{"US", DebugGeography::Eea, ConsentStatus::Required},
                        Case{"DE", DebugGeography::NotEea, ConsentStatus::NotRequired}}) {
    SCOPED_TRACE(c.region);
    // Without this, the status stored by one case could carry over into the next.
    prefs->deleteAll();
    consent(c.region, c.geography);
    EXPECT_FALSE(updateInfo());
    EXPECT_EQ(information->consentStatus(), c.status);
    EXPECT_TRUE(information->isConsentFormAvailable());
    // The permission has three states: true where consent is not required, and empty, rather than
    // false, while a required answer is still outstanding.
    EXPECT_EQ(information->collectionAllowed(),
              c.status == ConsentStatus::NotRequired ? std::optional<bool>(true) : std::nullopt);
  }
}

TEST_F(ConsentTest, AnUnderAgePlayerIsNeverAskedAndNothingIsCollected) {
  consent("DE");
  ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = true;
  EXPECT_FALSE(updateInfo(parameters));
  // DE alone would give Required. The under-age tag turns that into NotRequired, yet collection is
  // false here, unlike in a region that needs no consent, so the status alone does not tell
  // whether collecting is allowed.
  EXPECT_EQ(information->consentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(information->collectionAllowed(), false);
}

TEST_F(ConsentTest, AFailedUpdateReportsAnErrorAndKeepsTheStoredAnswer) {
  // Status and choice are stored apart: "obtained" says that the player answered, "denied" says
  // what the answer was.
  prefs->setString("consent.status", "obtained");
  prefs->setString("consent.choice", "denied");
  http.respond(kConfig, {false, 0, {}, "Could not resolve host"});
  consent("DE");
  const auto error = updateInfo();
  ASSERT_TRUE(error);
  EXPECT_NE(error->text().find("FormError(code: 2"), std::string::npos) << error->text();
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(information->collectionAllowed(), false);

  // This is valid JSON with the wrong type for the regions, and it must be reported as an error
  // just like a failed download.
  http.respondOk(kConfig, "{\"regions\": 5}");
  EXPECT_TRUE(updateInfo());
}

TEST_F(ConsentTest, ConsentingOnTheFormIsStoredAndAllowsCollection) {
  consent("DE");
  updateInfo();
  auto form = loadForm();
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->show([&](std::optional<FormError> e) {
    EXPECT_FALSE(e);
    dismissed = true;
  });
  // The form is up as soon as show() returns, whereas the dismissal callback is checked after
  // frames().
  ASSERT_TRUE(presenter.shown());
  EXPECT_EQ(presenter.shown()->message, "May we keep a record?");
  presenter.tapPrivacyPolicy();
  EXPECT_EQ(app.openedUrls(), std::vector<std::string>{"https://www.pinrova.example/privacy"});
  presenter.tapConsent();
  EXPECT_FALSE(presenter.shown());
  frames();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(information->collectionAllowed(), true);

  // The next launch remembers the answer and does not ask again.
  consent("DE");
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Obtained);
  // DE is in the configured regions, so a fresh download must not turn the stored answer back into
  // Required.
  updateInfo();
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(prefs->getString("consent.choice"), "granted");
}

TEST_F(ConsentTest, RefusingIsAnAnswerTooAndStopsCollection) {
  consent("GB");
  updateInfo();
  auto form = loadForm();
  form->show({});
  presenter.tapDoNotConsent();
  presenter.tapConsent();  // the form is gone: a second tap changes nothing
  frames();
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(information->choice(), ConsentChoice::Denied);
  EXPECT_EQ(information->collectionAllowed(), false);
}

TEST_F(ConsentTest, LeavingTheFormWithoutAnAnswerKeepsConsentRequiredAndOneFormShowsAtATime) {
  consent("FR");
  updateInfo();
  auto form = loadForm();
  auto other = loadForm();
  form->show({});
  std::optional<FormError> refused;
  // Loading two forms is allowed; showing the second while the first is up is not. The refusal
  // comes through the second form's own callback, and shows() stays at 1.
  other->show([&](std::optional<FormError> e) { refused = e; });
  frames();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, "Another form is showing.");
  presenter.dismiss();
  frames();
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Required);
  EXPECT_EQ(presenter.shows(), 1);
}

TEST_F(ConsentTest, AStoredStatusTheGameDoesNotKnowIsLoggedAndAskedAgain) {
  prefs->setString("consent.status", "3");
  consent("DE");
  // An unreadable status is not taken for an answer, so the object starts as if nothing had been
  // stored.
  EXPECT_EQ(information->consentStatus(), ConsentStatus::Unknown);
  EXPECT_TRUE(logs.contains("stored answer \"3\""));
}

}  // namespace
}  // namespace pinrova
