// Screen navigation of the match controller: the two-phase transition on the real-time step, the
// back action of every screen, pause and resume, the way back to the main menu and the links.

#include <gtest/gtest.h>

#include "match/navigation/screen_steps.hpp"
#include "platform/core/settings.hpp"
#include "platform/scene/class_registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/headless_app_services.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova::test {
namespace {

// Drives the match controller frame by frame and checks where its screen requests, pauses and back
// actions end. A request moves btnAnimValue from 0 towards 1 while the old screen stays current;
// at 1 the screens are swapped or a named action runs, and after a swap the value returns to 0.
// The helpers wait for exactly that end state: the wanted curScreen with btnAnimValue at 0. Both
// are static members of mainScript, while flags such as bGamePaused belong to the instance the
// fixture holds.
TEST(Transition, WaitsHalfASecondAfterLoadingThenAnimatesOutSwapsAndAnimatesIn) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.switchScreen("Stats");  // at once: nothing moves for the first half second
  // Stops just short of the half second, so a value still at 0 shows the wait and not a slow
  // start.
  f.seconds(0.45);
  EXPECT_EQ(mainScript::btnAnimValue, 0.0f);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");

  // Out: the old screen stays current until the value is within 0.05 of 1.
  float highest = 0.0f;
  while (mainScript::curScreen == "MainMenu") {
    // Bounds the loop: if the swap never came, the test would fail here instead of running
    // forever.
    ASSERT_LT(f.engine().time().timeSinceSceneLoad(), 2.0);
    // Sampled before the next frame runs, so highest ends as the last value seen while the old
    // screen was still current. The swapping frame itself sets 1 and is not sampled.
    highest = std::max(highest, mainScript::btnAnimValue);
    EXPECT_TRUE(shown(f, "MainMenu"));
    f.frames(1);
  }
  EXPECT_GE(highest, 0.95f);  // the phase ends only within its tolerance...
  EXPECT_LT(highest, 1.0f);   // ...and then snaps
  EXPECT_FLOAT_EQ(mainScript::btnAnimValue, 1.0f);  // snapped
  EXPECT_FALSE(shown(f, "MainMenu"));
  EXPECT_TRUE(shown(f, "Stats"));
  EXPECT_EQ(m.prevScreen, "MainMenu");
  EXPECT_EQ(m.screenToGoAfterMenuAnim, "null");

  // In: bAnimateGui is true while moving and false once the value has snapped to 0.
  f.frames(1);
  EXPECT_TRUE(mainScript::bAnimateGui);
  EXPECT_LT(mainScript::btnAnimValue, 1.0f);
  settleOn(f, "Stats");
  EXPECT_FALSE(mainScript::bAnimateGui);
}

TEST(Transition, ANewRequestDuringTheOutPhaseRetargetsIt) {
  ControllerFixture f;
  // Lets the half second after loading pass first; otherwise the six frames below would fall
  // within the wait and partWay would still be 0.
  f.seconds(1.5);
  mainScript& m = f.ms();
  m.switchScreen("About");
  f.frames(6);
  const float partWay = mainScript::btnAnimValue;
  ASSERT_GT(partWay, 0.0f);
  m.switchScreen("HighScores");
  EXPECT_FLOAT_EQ(mainScript::btnAnimValue, partWay);  // carries on from where it was
  settleOn(f, "HighScores");
  EXPECT_FALSE(shown(f, "About"));
}

TEST(Transition, AnActionWithoutAScreenRunsAfterTheOutPhaseAndLeavesTheButtonsOut) {
  ControllerFixture f;
  f.seconds(1.5);
  mainScript& m = f.ms();
  // Set by hand, without pauseGameFunction, so that the flag turning false marks the moment the
  // queued action ran.
  m.bGamePaused = true;
  m.doThisAfterAnim("resumeGameFunction");
  ASSERT_TRUE(runUntil(f, [&] { return !m.bGamePaused; }));
  EXPECT_FLOAT_EQ(mainScript::btnAnimValue, 1.0f);
  f.seconds(0.5);
  EXPECT_FLOAT_EQ(mainScript::btnAnimValue, 1.0f);  // idle out
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  m.switchScreen("About");
  // Checked before any frame runs: from the idle value 1 the request itself puts the value back to
  // 0, whereas a request made part way through the out-phase keeps the value it finds.
  EXPECT_FLOAT_EQ(mainScript::btnAnimValue, 0.0f);  // the next request starts the out-phase again
  settleOn(f, "About");
}

TEST(Transition, AnUnknownScreenIsRefused) {
  ControllerFixture f;
  f.ms().switchScreen("NoSuchScreen");
  // Runs past the half second wait, so a request that was merely delayed would have started moving
  // by now.
  f.seconds(1.5);
  EXPECT_EQ(mainScript::curScreen, "MainMenu");
  EXPECT_TRUE(f.logs.contains("no screen 'NoSuchScreen'"));
}

TEST(Pause, StopsGameTimeWhileTheMenusKeepMovingOnRealTime) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  // Made active first, so that finding it inactive after the pause is the work of
  // pauseGameFunction.
  m.levelParentObj->setActive(true);
  m.pauseGameFunction();
  EXPECT_TRUE(m.bGamePaused);
  EXPECT_EQ(f.engine().time().timeScale(), 0.0);
  EXPECT_FALSE(m.levelParentObj->activeSelf());
  EXPECT_TRUE(m.menuBgObj->activeSelf());
  EXPECT_TRUE(m.menuParticleObj->activeSelf());
  // Taken after the pause and compared exactly below: with a time scale of 0, the frames that
  // bring in the pause screen add nothing to game time.
  const double gameTime = f.engine().time().time();
  settleOn(f, "Pause");
  EXPECT_EQ(f.engine().time().time(), gameTime);

  // Back on the pause screen: the match resumes once the pause screen's buttons have gone.
  m.backButtonFunctions();
  // Waits for the swap alone and not for the in-phase, so the checks below describe the very frame
  // in which InGame becomes current.
  ASSERT_TRUE(runUntil(f, [&] { return mainScript::curScreen == "InGame"; }));
  EXPECT_FALSE(m.bGamePaused);
  EXPECT_EQ(f.engine().time().timeScale(), 1.0);
  EXPECT_TRUE(m.levelParentObj->activeSelf());
  EXPECT_FALSE(m.menuBgObj->activeSelf());
}

TEST(Pause, IsIgnoredDuringBallSelectionAndAfterTheMatch) {
  // The first pass sets bBallSelectionActive and the second bGameComplete, each on a fresh
  // fixture, so either flag has to block the pause without the other.
  for (const bool ballSelection : {true, false}) {
    ControllerFixture f;
    f.beginMatch(1);
    mainScript& m = f.ms();
    (ballSelection ? m.bBallSelectionActive : m.bGameComplete) = true;
    m.backButtonFunctions();
    f.seconds(1.0);
    EXPECT_FALSE(m.bGamePaused) << ballSelection;
    EXPECT_EQ(mainScript::curScreen, "InGame") << ballSelection;
  }
}

TEST(Help, ATapClosesItForTheRestOfTheRunButAHeldTouchDoesNot) {
  ControllerFixture f;
  mainScript& m = f.ms();
  go(f, "Help");
  // The pointer goes down and stays down for a second without closing the screen; the release is
  // what counts as the tap.
  f.engine().input().pushPointerDown({540, 900});
  f.seconds(1.0);
  EXPECT_EQ(mainScript::curScreen, "Help");
  f.engine().input().pushPointerUp({540, 900});
  settleOn(f, "InGame");
  EXPECT_FALSE(m.showHelpScreen);
  EXPECT_FALSE(m.shotStarted);  // that release was no throw
}

TEST(Help, FromThePauseScreenResumesTheMatchBehindIt) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.pauseGameFunction();
  settleOn(f, "Pause");
  m.onClickHelp();
  settleOn(f, "Help");
  // Checked while Help is still on show: the match resumes on the way to the help screen, not when
  // that screen is closed.
  EXPECT_FALSE(m.bGamePaused);
  EXPECT_EQ(f.engine().time().timeScale(), 1.0);
  EXPECT_TRUE(m.levelParentObj->activeSelf());
}

// One row of the back action table. The optional setUp runs once the from screen has settled and
// sets the flags that the back action chooses its target by.
struct BackCase {
  const char* name;
  const char* from;
  std::function<void(mainScript&)> setUp;
  const char* to;
  float titleTarget;  // -1: not touched
};

class BackAction : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackAction, GoesWhereItsRowSays) {
  const BackCase& c = GetParam();
  ControllerFixture f;
  mainScript& m = f.ms();
  go(f, c.from);
  if (c.setUp) c.setUp(m);
  // A marker value that no row expects as a target, so an untouched title can be told from one
  // sent to 0.
  m.gameNameTargetPos = 0.5f;
  m.backButtonFunctions();
  settleOn(f, c.to);
  if (c.titleTarget >= 0.0f) {
    EXPECT_FLOAT_EQ(m.gameNameTargetPos, c.titleTarget);
  } else {
    EXPECT_FLOAT_EQ(m.gameNameTargetPos, 0.5f);
  }
}

// Stats and Settings appear twice because their way back depends on a flag: Stats leads to
// GameOver once bGameComplete is set, and Settings to Pause while bGamePaused is set. Row names
// become test names through the function at the end, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, BackAction,
    ::testing::Values(BackCase{"MainMenuAsksToClose", "MainMenu", nullptr, "MessageBox", -1},
                      BackCase{"ModeSelect", "ModeSelect", nullptr, "MainMenu", 0},
                      BackCase{"EnterName", "EnterName", nullptr, "MainMenu", 0},
                      BackCase{"About", "About", nullptr, "MainMenu", -1},
                      BackCase{"HighScores", "HighScores", nullptr, "MainMenu", -1},
                      BackCase{"StatsBeforeAnyMatchEnds", "Stats", nullptr, "MainMenu", 0},
                      BackCase{"StatsAfterAMatch", "Stats", [](mainScript& m) { m.bGameComplete = true; }, "GameOver", -1},
                      BackCase{"SettingsFromTheMenu", "Settings", nullptr, "MainMenu", 0},
                      BackCase{"SettingsWhilePaused", "Settings", [](mainScript& m) { m.bGamePaused = true; }, "Pause", -1},
                      BackCase{"InGamePauses", "InGame", nullptr, "Pause", -1},
                      BackCase{"PauseResumes", "Pause", [](mainScript& m) { m.bGamePaused = true; }, "InGame", -1},
                      BackCase{"HelpCloses", "Help", nullptr, "InGame", -1},
                      BackCase{"GameOverQuits", "GameOver", [](mainScript& m) { m.bGameComplete = true; }, "MainMenu", 0},
                      BackCase{"BallSelectStays", "BallSelect", nullptr, "BallSelect", -1}),
    [](const ::testing::TestParamInfo<BackCase>& row) { return std::string(row.param.name); });

TEST(BackAction, OnSettingsSavesTheSettings) {
  ControllerFixture f;
  mainScript& m = f.ms();
  go(f, "Settings");
  mainScript::soundEnabled = false;
  mainScript::musicVol = 0.25f;
  m.backButtonFunctions();
  // No frame runs between the back action and these reads, so saving cannot wait for the
  // transition. The fallbacks 1 and 0 differ from the values set above, so a missing key would
  // fail too.
  EXPECT_EQ(f.engine().prefs().getInt("soundEnabled", 1), 0);
  EXPECT_FLOAT_EQ(f.engine().prefs().getFloat("musicVol", 0.0f), 0.25f);
}

// An ad manager that only counts its interstitial requests.
class countingAdManager : public Behaviour {
 public:
  int interstitials = 0;
  void ShowInterstitialAd() { ++interstitials; }
};

TEST(QuitToMainMenu, AbandonsTheMatchAndOnlyAnUnfinishedOneShowsAnInterstitial) {
  for (const bool finished : {false, true}) {
    ControllerFixture f;
    // Registered under the class and method names GAdManager and ShowInterstitialAd, so a call
    // made by those names reaches the counter.
    ClassRegistry::instance().add<countingAdManager>("GAdManager").method("ShowInterstitialAd", &countingAdManager::ShowInterstitialAd);
    countingAdManager& ads = f.object("levelParent").addComponent<countingAdManager>();
    f.beginMatch(2);
    mainScript& m = f.ms();
    m.bGameComplete = finished;
    m.bGamePaused = true;
    f.engine().time().setTimeScale(0.0);
    // Left pending so that quitting has something to cancel; a ball reset surviving into the menu
    // would fire 3.5 seconds later.
    m.invoke("resetBall", 3.5);
    m.thisTransform->setPosition({2.0f, 1.0f, 40.0f});
    m.quitToMainMenu();
    // This and the checks down to the menu background run before any frame, so quitting must do
    // all of it at once; only the change of screen takes time.
    EXPECT_EQ(ads.interstitials, finished ? 0 : 1) << finished;
    EXPECT_FALSE(m.bGamePaused);
    EXPECT_FALSE(m.bGameComplete);
    EXPECT_EQ(f.engine().time().timeScale(), 1.0);
    EXPECT_EQ(mainScript::adDisplacement, 100);
    EXPECT_FALSE(m.isInvoking("resetBall"));
    EXPECT_EQ(m.thisTransform->position(), m.ballStartPos);
    EXPECT_FLOAT_EQ(m.curTurnAnimTarget, 1.0f);
    EXPECT_FALSE(m.levelParentObj->activeSelf());
    EXPECT_TRUE(m.menuBgObj->activeSelf());
    settleOn(f, "MainMenu");
    EXPECT_FLOAT_EQ(m.gameNameTargetPos, 0.0f);
  }
}

TEST(Links, EachOpensItsAddressFromTheSettings) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.goToVossikGamesSite();
  m.goToFacebook();
  m.goToTwitter();
  m.goToYouTube();
  m.PrivacyPolicybtn();
  const Settings& settings = f.engine().settings();
  const std::vector<std::string> expected = {settings.getString("webSiteURL"), settings.getString("facebookURL"),
                                             settings.getString("twitterURL"), settings.getString("youTubeURL"),
                                             settings.getString("privacyPolicyURL")};
  // The lists are compared in order, so the calls above must follow the order of expected. The
  // cast relies on the fixture's engine running on the headless services, which record addresses
  // instead of opening them.
  EXPECT_EQ(static_cast<HeadlessAppServices&>(f.engine().app()).openedUrls(), expected);
  EXPECT_TRUE(expected[1].starts_with("fb://page/"));
}

}  // namespace
}  // namespace pinrova::test
