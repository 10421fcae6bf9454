// The controller's side of the message box: the confirmations fill the box's state and open it,
// cancel and yes come back to the screen the box came from, and the callbacks run after that
// return was requested, so one that switches screens itself wins.

#include <gtest/gtest.h>

#include "match/navigation/screen_steps.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/services/app_services.hpp"
#include "platform/time/game_time.hpp"
#include "shell/widgets/message_box_script.hpp"

namespace pinrova::test {
namespace {

struct Confirmation {
  const char* name;
  // A pointer to the member function that asks the question, so one test body can serve the four
  // confirmations.
  void (mainScript::*ask)();
  const char* text;
  const char* cancel;
  const char* yes;
  const char* callback;
};

class Confirmations : public ::testing::TestWithParam<Confirmation> {};

// Compares the box's static state right after the question is asked, then waits for the box to
// open. prevScreen must hold the screen that was left, as cancel and yes return to it.
TEST_P(Confirmations, FillTheBoxAndOpenIt) {
  const Confirmation& c = GetParam();
  ControllerFixture f;
  mainScript& m = f.ms();
  // Planted as if an earlier box had left it behind; asking must clear it, so that only the second
  // callback is set.
  messageBoxScript::msgConfirmCallback1 = "leftOver";
  (m.*c.ask)();
  EXPECT_EQ(messageBoxScript::msgText, c.text);
  EXPECT_EQ(messageBoxScript::msgConfirmCallback1, "");
  EXPECT_EQ(messageBoxScript::msgConfirmCallback2, c.callback);
  EXPECT_EQ(messageBoxScript::msgBtnsText[0], c.cancel);
  EXPECT_EQ(messageBoxScript::msgBtnsText[1], c.yes);
  EXPECT_EQ(messageBoxScript::messageType, messageBoxScript::CANCEL_YES);
  settleOn(f, "MessageBox");
  EXPECT_EQ(m.prevScreen, "MainMenu");
}

// GoogleTest builds the test names from the last argument, so each row's name must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    All, Confirmations,
    ::testing::Values(
        Confirmation{"Close", &mainScript::askCloseGame, "Are you sure you want to close the game?", "CANCEL", "YES",
                     "callbackCloseGame"},
        Confirmation{"ResetStats", &mainScript::askResetStats, "Are you sure you want to reset the Stats?", "Cancel", "Yes",
                     "callbackResetStats"},
        Confirmation{"Restart", &mainScript::askRestartGame,
                     "Are you sure you want to restart the Game? Game progress will be lost.", "Cancel", "Yes",
                     "callbackRestart"},
        Confirmation{"Quit", &mainScript::askQuitGame, "Are you sure you want to quit the Game?", "Cancel", "Yes",
                     "callbackQuit"}),
    [](const ::testing::TestParamInfo<Confirmation>& row) { return std::string(row.param.name); });

// The same back key does two things: on the main menu it asks the question, and on the open box it
// answers with cancel.
TEST(MessageBox, BackCancelsTheCloseQuestionWithoutQuitting) {
  ControllerFixture f;
  mainScript& m = f.ms();
  f.seconds(1.0);
  m.backButtonFunctions();  // the device's back key on the main menu
  settleOn(f, "MessageBox");
  m.backButtonFunctions();
  settleOn(f, "MainMenu");
  EXPECT_FALSE(f.engine().app().quitRequested());
}

TEST(MessageBox, YesOnTheCloseQuestionQuitsAndRestartsTheAdvertPacing) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.askCloseGame();
  settleOn(f, "MessageBox");
  // Any value but 0 would do; it makes the reset visible.
  m.count = 3;
  m.messageBoxOnYes();
  EXPECT_EQ(m.count, 0);
  EXPECT_FALSE(f.engine().app().quitRequested());  // a deferred call: after the handler returns
  f.frames(1);
  EXPECT_TRUE(f.engine().app().quitRequested());
}

// The box was opened from "Pause", so yes first requests a return there; the switch made by
// callbackQuit must replace it. Leaving the match also has to end the pause, with the flag off and
// game time back at normal speed.
TEST(MessageBox, ConfirmingQuitEndsOnTheMainMenuNotWhereTheBoxCameFrom) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.pauseGameFunction();
  settleOn(f, "Pause");
  m.askQuitGame();
  settleOn(f, "MessageBox");
  m.messageBoxOnYes();
  settleOn(f, "MainMenu");
  EXPECT_FALSE(m.bGamePaused);
  EXPECT_EQ(f.engine().time().timeScale(), 1.0);
}

// The counterpart to confirming: back on the restart question returns to "Pause" and leaves the
// match paused, not restarted or resumed.
TEST(MessageBox, CancellingGoesBackToThePausedMatch) {
  ControllerFixture f;
  f.beginMatch(1);
  mainScript& m = f.ms();
  m.pauseGameFunction();
  settleOn(f, "Pause");
  m.askRestartGame();
  settleOn(f, "MessageBox");
  m.backButtonFunctions();
  settleOn(f, "Pause");
  EXPECT_TRUE(m.bGamePaused);
}

// Ten taps on the hidden button, and only ten, turn the shortcut on; it says so once.
TEST(MessageBox, TheShortcutButtonNeedsExactlyTenTapsAndSaysSoOnce) {
  ControllerFixture f;
  mainScript& m = f.ms();
  // Emptied so that a message that appears before the tenth tap would be noticed.
  messageBoxScript::msgText = "";
  for (int tap = 1; tap <= 9; ++tap) m.onClickCheatBtn();
  EXPECT_FALSE(m.CHEAT_ENABLED);
  EXPECT_EQ(messageBoxScript::msgText, "");
  m.onClickCheatBtn();
  EXPECT_TRUE(m.CHEAT_ENABLED);
  EXPECT_EQ(messageBoxScript::msgText, "CHEAT ENABLED!");
  EXPECT_EQ(messageBoxScript::messageType, messageBoxScript::OK);
  EXPECT_EQ(messageBoxScript::msgConfirmCallback1, "");
  settleOn(f, "MessageBox");

  // Emptied again, so a second announcement would show up during the extra taps.
  messageBoxScript::msgText = "";
  for (int tap = 0; tap < 5; ++tap) m.onClickCheatBtn();
  EXPECT_EQ(messageBoxScript::msgText, "");
  // The counter stops at its limit: five more taps leave it at 10, not 15, so the tenth tap cannot
  // come round again.
  EXPECT_EQ(m.cheatTapCount, 10);
  EXPECT_TRUE(m.CHEAT_ENABLED);
}

// Asks the quit question and replaces it at once with a plain message. showMessage sets the text,
// the type and the first callback but leaves the second alone, so code that reads the second
// callback has to go by messageType.
TEST(MessageBox, AnOkMessageKeepsTheOldYesCallbackButShowsNoYesButton) {
  ControllerFixture f;
  mainScript& m = f.ms();
  m.askQuitGame();
  m.showMessage("PLEASE ENTER THE PLAYER NAMES.");
  EXPECT_EQ(messageBoxScript::msgText, "PLEASE ENTER THE PLAYER NAMES.");
  EXPECT_EQ(messageBoxScript::messageType, messageBoxScript::OK);
  EXPECT_EQ(messageBoxScript::msgConfirmCallback1, "");
  EXPECT_EQ(messageBoxScript::msgConfirmCallback2, "callbackQuit");
}

// Bowls far enough to leave scores and a passed turn behind, then restarts from the pause screen.
// The player count and names must carry over while turn, frame, shot and scores start again.
TEST(MessageBox, ConfirmedRestartPlaysTheSameMatchAgainFromItsFirstBall) {
  ControllerFixture f;
  f.beginMatch(3);
  mainScript& m = f.ms();
  mainScript::playerNames = {"Ann", "Bo", "Cy", "Player 4"};
  // With the help screen off the restart leads straight to "InGame", the screen waited for below.
  m.showHelpScreen = false;
  // Ten pins end player 1's frame on one ball and pass the turn; the 4 is player 2's first ball,
  // which leaves curShot at 1.
  f.bowl(10);
  f.bowl(4);
  ASSERT_EQ(m.currentTurn, 1);  // player 2 on their second ball
  ASSERT_EQ(m.curShot, 1);
  m.pauseGameFunction();
  settleOn(f, "Pause");
  m.askRestartGame();
  settleOn(f, "MessageBox");
  m.messageBoxOnYes();
  settleOn(f, "InGame");
  EXPECT_FALSE(m.bGamePaused);
  EXPECT_EQ(f.engine().time().timeScale(), 1.0);
  EXPECT_EQ(mainScript::playerCount, 3);
  EXPECT_EQ(mainScript::playerNames[0], "Ann");
  EXPECT_EQ(m.currentTurn, 0);
  EXPECT_EQ(m.curFrame, 0);
  EXPECT_EQ(m.curShot, 0);
  // -1 is a shot not yet bowled, so player 1's strike is gone.
  EXPECT_EQ(m.eachShotScoreArray[0][0], -1);
  EXPECT_TRUE(m.levelParentObj->activeSelf());
}

}  // namespace
}  // namespace pinrova::test
