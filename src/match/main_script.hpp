#pragma once
// [SECTION] index
//   Shared state (statics)    — players, screen, statistics, sound flags, menu animation values
//   Match state               — mode, turn, frame, shot flags, pins
//   Scores                    — inherited from match::MatchScores (the per-player arrays by name)
//   Throwing                  — swipe, aim, spin, camera        (main_script_throw.cpp)
//   Shot resolution           — pins, triggers, resetBall, turns (main_script_shot.cpp)
//   Match start and game over — startGame, gameCompleteEvent    (main_script_match.cpp)
//   Scorecard and turn display                                  (main_script_scorecard.cpp)
//   Computer opponent         — routines and count-up/down      (main_script_cpu.cpp)
//   Stored data               — load, save, statistics          (main_script_saved_data.cpp)
//   Start-up                  — scene lookups                   (main_script_startup.cpp)
//   Screen navigation         — transitions, back, pause, links (main_script_navigation.cpp)
//   Message boxes             — confirmations and their callbacks (main_script_message_box.cpp)
//   Ball skin and carousel    — skins, the turntable, wallet rewards (main_script_ball_select.cpp)
//
// The match controller: one script on the ball of the game scene. It holds the whole state of a
// match, runs its frame and physics-step updates in a fixed order (main_script.cpp), and offers
// the methods the game's controls are bound to. The pure rules (scoring, announcements,
// standings, the high-score table) live in match/rules/ and are called from here.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "match/rules/match_scores.hpp"
#include "platform/core/random.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics_scene/physics_system.hpp"
#include "platform/physics_scene/rigid_body.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/rect_transform.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace pinrova {

class mainScript : public Behaviour, public match::MatchScores {
 public:
  enum GAME_MODES : int { NORMAL = 0, VS_CPU = 1 };

  mainScript();

  // [SECTION] Shared state (statics): reached by other scripts and the named-variable bindings
  static inline mainScript* inst = nullptr;
  static inline int playerCount = 1;
  static inline std::array<std::string, 4> playerNames = {"Player 1", "Player 2", "Player 3", "Player 4"};
  static inline std::string curScreen;
  static inline bool soundEnabled = false;
  static inline bool soundCheersEnabled = false;
  static inline float musicVol = 0.0f;
  static inline int totalStrikesVal = 0, totalSparesVal = 0, totalThrowsVal = 0;
  static inline int totalGamesPlayed = 0, totalScore = 0, bestScore = 0;
  static inline std::string averageScore;
  static inline int adDisplacement = 0;
  static inline float deltaTimeCustom = 0.0f, dtTimeAtLastFrame = 0.0f, dtTimeAtCurrentFrame = 0.0f;
  static inline bool bAnimateGui = true;
  static inline float btnAnimValue = 1.0f;
  static inline float gameNamePos = 1.0f;
  static inline std::string gameNameString = "Pinrova";
  static inline std::string version;
  static inline int startupCounter = 0;
  static inline int THIS_GAME_ID = 29;  // the game's number with the promotion server

  // [SECTION] Match state
  GAME_MODES gameMode = NORMAL;
  int currentTurn = 0;
  int curFrame = 0;
  int curShot = 0;
  bool bGamePaused = false;
  bool bGameComplete = false;
  bool aiPlaying = false;
  bool shotStarted = false;
  bool hitStarted = false;
  bool ballReachedEnd = false;
  bool enteredGutterballTrigger = false;
  bool tapStarted = false;
  bool strikeSoundPlayed = false;
  int totalFallenPins = 0;
  std::array<int, 10> fallenArray{};
  int count = 0;
  bool CHEAT_ENABLED = false;
  int cheatTapCount = 0;
  int score = 100;  // the coin wallet
  bool showHelpScreen = true;
  bool showBallSelectHelp = true;
  bool isGeneratingNames = true;
  float musicVolMultiplierMenu = 1.0f;
  float musicVolMultiplierInGame = 0.75f;
  bool firstEntryAdShown = false;
  // How long a rolling ball may stay almost still short of the end trigger before the shot is
  // closed as if it had got there (a slow swipe gives no forward speed).
  float stuckBallSeconds = 0.0f;

  // [SECTION] Throwing
  static constexpr int forceCancel = 20;
  static constexpr int MAX_SHOOT_ANGLE = 25;
  static constexpr float camTargetPosLimitX = 2.0f;
  static constexpr float camTargetPosLimitZ = 85.0f;
  float TAP_RECT_HEIGHT = 0.0f;
  float pauseBtnSize = 0.0f;
  int screenWidth = 0;
  float screenMul = 1.0f;
  float ballOffsetLimit = 4.5f;
  glm::vec3 ballStartPos{0.0f};
  glm::vec2 tapStartPos{0.0f}, tapEndPos{0.0f};
  float tapStartTime = 0.0f, tapEndTime = 0.0f, tapEndDuration = 0.0f;
  float curX = 0.0f, prevX = 0.0f;
  float shootForce = 0.0f, shootAngle = 0.0f;
  bool spinAfterThrow = true;
  float spinValue = 0.0f;
  float spinTouchStartX = 0.0f, spinTouchMinX = 0.0f, spinTouchMaxX = 0.0f, spinTouchEndX = 0.0f;
  std::uint32_t layerMaskGround = 0xffffffffu;
  std::optional<PhysicsHit> rayHit;
  float camTargetPosX = 0.0f, camTargetPosZ = 0.0f, camVelocityX = 0.0f, camVelocityZ = 0.0f;

  // [SECTION] Scene parts found at start-up
  RigidBody* thisRigidbody = nullptr;
  Transform* thisTransform = nullptr;
  Transform* cameraObjTransform = nullptr;
  Camera* cameraObjCamera = nullptr;
  GameObject* innerMeshObj = nullptr;
  Transform* innerMeshTransform = nullptr;
  Transform* ballShadowObjTransform = nullptr;
  GameObject* ballGutterShadowObj = nullptr;
  GameObject* levelParentObj = nullptr;
  std::array<GameObject*, 10> pinsArray{};
  std::array<RigidBody*, 10> pinsRigidbodyArray{};
  std::array<glm::vec3, 10> pinPosArray{};
  std::array<GameObject*, 10> uiPinsDisplayObjArray{};
  GameObject* bannerAdPlaceObj = nullptr;
  GameObject* menuBgObj = nullptr;
  GameObject* menuParticleObj = nullptr;
  GameObject* termDisplayObj = nullptr;
  AudioSource* musicAudioSource = nullptr;
  AudioSource* thisAudioSource = nullptr;
  AudioSource* ballRollingAudioSource = nullptr;
  std::array<InputField*, 4> enterNamePlayerTexts{};
  Text* highScoreText = nullptr;
  Toggle* spinToggleComponent1 = nullptr;
  Toggle* spinToggleComponent2 = nullptr;
  GameObject* ballSelectLeftArrow = nullptr;
  GameObject* ballSelectRightArrow = nullptr;
  Text* ballSelectOkBtnText = nullptr;
  Text* ballSelectSetTitleText = nullptr;
  GameObject* ballsLockedObj = nullptr;
  Behaviour* rateGameMsgScriptComp = nullptr;  // the rate prompt's script, reached by name (it is the shell's)

  // [SECTION] Scene references set in the scene file
  Text* scoretxt = nullptr;
  Text* playerscore = nullptr;
  AudioClipRef buttonClickSound, onePinFallSound, gameCompleteSound, gameCompleteMusic;
  std::vector<AudioClipRef> strikeSounds, strikeCheersSounds, spareCheersSounds, gutterballSounds;
  GameObject* Containpanel = nullptr;

  // [SECTION] Scorecard and turn display
  bool scorecardActive = false;
  float scorecardAnimValue = 1.0f, scorecardAnimTarget = 1.0f, scorecardAnimVel = 0.0f;
  float scorecardTargetPosY = 0.0f;
  int scorecardCurrentPlayer = 0;
  bool scorecardShowingFromArrow = false;
  std::string playerNameString;
  float curTurnAnimValue = 1.0f, curTurnAnimTarget = 1.0f, curTurnAnimVel = 0.0f;
  float curTurnDisplayTargetPosX = 0.0f;
  GameObject* scorecardObj = nullptr;
  RectTransform* scorecardParentRectTransform = nullptr;
  Transform* scorecardArrowTransform = nullptr;
  std::array<Text*, 21> scorecardScoreTexts{};
  std::array<Text*, 10> scorecardTotalTexts{};
  std::array<RectTransform*, 4> scorecardNamesBtnsRectTransform{};
  std::array<Text*, 4> scorecardNamesTexts{};
  RectTransform* curTurnDisplayRectTransform = nullptr;
  Text* curTurnDisplayNameText = nullptr;
  GameObject* bottomBlinkingTextObj = nullptr;
  Text* bottomBlinkingTextText = nullptr;

  // [SECTION] Game over and high scores
  std::array<int, 5> highscoresArray{};
  std::array<std::string, 5> highscoresNamesArray{};
  GameObject* gameOverPanelDraw = nullptr;
  GameObject* gameOverPanelSinglePlayer = nullptr;
  GameObject* gameOverPanelVsCPU = nullptr;
  GameObject* gameOverPanelPassNPlay = nullptr;
  Text* gameOverSinglePlayerScoreText = nullptr;
  GameObject* gameOverSPPerfectScore = nullptr;
  Text* gameOverVsCPUP1NameText = nullptr;
  Text* gameOverVsCPUScoreP1Text = nullptr;
  Text* gameOverVsCPUScoreP2Text = nullptr;
  Text* gameOverVsCPUWinnerNameText = nullptr;
  Text* gameOverPassNPlayAllScoresText = nullptr;
  Text* gameOverPassNPlayNameText = nullptr;
  GameObject* gameOverButtonsParent = nullptr;
  GameObject* gameOverLoadingRound = nullptr;
  GameObject* gameOverParticlesParent = nullptr;

  // [SECTION] Computer opponent (widgets and lists set in the scene file)
  GameObject* player = nullptr;
  std::vector<std::string> playerName;
  std::vector<std::string> players;  // avatar picture names
  Text* displayText = nullptr;
  Image* img = nullptr;
  Text* playertext = nullptr;
  Text* oppscore = nullptr;
  int oppmius = 0;
  Text* scoreplay = nullptr;
  int ss = 0;
  int targetScore = 200;
  int incrementAmount = 2;
  float incrementInterval = 0.1f;
  bool isIncreasing = false;
  bool isDecreasing = false;
  Text* opp = nullptr;
  Image* oppimg = nullptr;
  Image* playerai = nullptr;
  Text* cpu = nullptr;
  GameObject* winp = nullptr;
  GameObject* wino = nullptr;
  GameObject* reward = nullptr;
  Text* rewardtext = nullptr;
  int sc = 200;
  int dre = 5;

  // [SECTION] Ball skin and carousel (main_script_ball_select.cpp)
  std::vector<std::string> textures;  // the skins by index, texture names set in the scene file
  int selectedIndex = 0;
  GameObject* shopobj = nullptr;      // the shop's preview ball
  std::vector<GameObject*> buttons;   // the shop's select buttons; button i chooses skin i
  std::string selected, defaultSprite;  // sprites of the current skin's button and of the others
  std::array<int, 4> curSelectedBall{};
  std::array<int, 4> ballSelectionGroup{};
  std::array<int, 4> randomBallEnabled{};
  bool bBallSelectionActive = false;
  std::array<std::string, 16> ballsTextures;
  std::array<Transform*, 16> ballSelBallsTransArray{};  // the eight places; slots 8-15 stay empty
  std::array<std::array<GameObject*, 8>, 2> ballSelInnerBallsArray{};  // [set][place]
  float ballSelRotationTarget = 0.0f;  // degrees, never wrapped
  float ballSelRotationVel = 0.0f;
  glm::vec3 ballSelBallRotateSpeed{0.0f};
  // The carousel's draws (spin rates, the closing swing) are for show: they come from a source of
  // their own, seeded from the game's, so they never shift a seeded match.
  Random ballSelRandom;
  GameObject* ballSelectionParentObj = nullptr;
  GameObject* ballSelectionObj = nullptr;
  GameObject* ballSelectedObj = nullptr;
  Toggle* randomBallToggleComponent = nullptr;
  void setBallForPlayer(int index);
  void setBallForshop(int index);
  void UpdateButtonImage();
  void onClickSelectBall();
  void onClickBallSelectArrow(int val);
  void switchBallSelectSet(int val);
  void onRandomBallToggle(bool val);
  void onClickBallSelectOk();
  void showBallSelection();
  void hideBallSelection();
  void ballSelectionInit();    // once, at the controller's first frame
  void ballSelectionUpdate();  // every frame while "BallSelect" is the current screen
  void drawBallSpinRates();
  // The coin wallet's rewarded advert (reward 7) and its grant.
  void rewardcoin(int no);
  void GetReward();
  // Asks the ad manager for a rewarded advert with reward number `rewardNo` (its `Reward`). It is
  // found by class name among the scripts of the running and the persistent scene; without one the
  // request is logged and nothing happens.
  static void requestRewardedAd(const Component& from, int rewardNo);

  // [SECTION] Screens
  std::array<std::string, 13> screensNameStringsArray = {"MainMenu", "ModeSelect", "EnterName", "About", "BallSelect",
                                                          "Stats", "InGame", "Pause", "GameOver", "MessageBox",
                                                          "Help", "Settings", "HighScores"};
  std::unordered_map<std::string, int> screensNameArray;  // name -> index, built by setupMenuSystem
  std::array<GameObject*, 13> screensObjArray{};
  std::string prevScreen;
  std::string screenToGoAfterMenuAnim = "null";
  std::string whatToDoAfterMenuAnim;
  float btnAnimTarget = 0.0f;  // 1 while the buttons animate out, 0 while they animate in
  float btnAnimVel = 0.0f;
  float btnAnimCompleteCheckVal = 0.0f;  // how close the value must get for the phase to end
  float gameNameTargetPos = 0.0f;
  float gameNameVel = 0.0f;

  // [SECTION] Engine callbacks
  void onCreated() override;
  void onFirstFrame() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;
  void onDestroyed() override;

  // [SECTION] Frame loop and developer shortcut (main_script.cpp)
  void onClickCheatBtn();

  // [SECTION] Throwing (main_script_throw.cpp)
  void throwInputStep();
  void throwTheBall();
  void cameraStep();
  void ballPhysicsStep();

  // [SECTION] Shot resolution (main_script_shot.cpp)
  // Safety end of a shot: a rolling ball slower than this for this long, short of the end trigger,
  // is resolved as if it had reached it (a slow swipe throws with no forward speed).
  static constexpr float stuckBallSpeed = 0.5f;
  static constexpr float stuckBallDelaySeconds = 2.0f;
  double pinsStoodAtSeconds = -1.0;  // game time of the last resetPins (see fallTriggerOnExit)
  void onBallReachedEnd();           // the end trigger, or the safety end
  bool offerInterstitialAd();        // true when an interstitial was shown for the shot counter
  void fallTriggerOnExit(int pinName);
  void gutterballSoundInvoke();
  void resetBall();
  void resetPins();
  void switchTurn();
  void calculateFrameScores();
  void decideTerm();
  void checkStuckBall();

  // [SECTION] Match start and game over (main_script_match.cpp)
  void setGameMode(int val);
  void setPlayerCount(int val);
  void startGame();
  void gameCompleteEvent();
  void saveHighScore(const std::string& name, int finalScore);
  void showGameOverBtnsInvoke();
  void onClickGameOverStats();
  void requestAdInterstitialInvoke() {}
  void ShowInterstitialInvoke();
  // Every change of the coin wallet: the balance, its text and the stored "score" together.
  void addCoins(int amount);
  // The menu music's "a new track may start" flag, reached by name (a no-op until the player exists).
  void setMusicPlayerNextTrack(bool value);

  // [SECTION] Scorecard and turn display (main_script_scorecard.cpp)
  void scorecardStep();
  void turnDisplayStep();
  void showScorecard();
  void hideScorecard();
  void scorecardHideInvoke();
  void onClickScorecardArrow();
  void scorecardNamesBtnsOnClick(int val);
  void setScoreTextsOnScorecard();
  void onScorecardHide();
  void showCurrentTurnDisplay();
  void showBottomBlinkingText(const std::string& val);
  void hideBottomBlinkingText();
  void playButtonClickSound();

  // [SECTION] Computer opponent (main_script_cpu.cpp)
  Routine ShowRandomName();
  Routine aiStart();
  Routine winpl();
  Routine winop();
  void StartIncreasingScore();
  void IncreaseScore();
  void StopIncreasingScore();
  void StartDecreasingScore();
  void DecreaseScore();
  void StopDecreasingScore();
  // Starts the coin fly of the script class named `scriptName` ("coin", "coinanimation") through
  // its bound StartAnimation; a scene without that script just logs it.
  void startCoinFly(std::string_view scriptName);

  // [SECTION] Stored data (main_script_saved_data.cpp)
  void loadSavedData();
  void saveSettings();
  void savePlayersData();
  void setHighScoresText();
  void callbackResetStats();
  void onSoundEnabledToggle(bool val);
  void onSoundCheersEnabledToggle(bool val);
  void onMusicSliderValueChange(float val);
  void setMenuMusicVol(float val);
  void setSpinToggleOption(bool val);
  static std::string averageScoreText(int total, int games);
  // Stored values read safely: a value of another type (or, for an index, outside [0, indexCount))
  // gives one log line and `fallback`.
  int storedInt(std::string_view key, int fallback) const;
  int storedIndex(std::string_view key, int fallback, int indexCount) const;
  static constexpr int ballTextureCount = 16;  // two sets of eight balls
  // `text` without white space (ASCII or Unicode) at either end; everything else kept byte for byte.
  static std::string trimName(std::string_view text);

  // [SECTION] Start-up (main_script_startup.cpp)
  void findSceneObjectsAndComponents();
  void findUIObjectsAndComponents();
  void gameCenterInit();

  // [SECTION] Screen navigation (main_script_navigation.cpp)
  // A screen change animates the current screen's buttons out (btnAnimValue toward 1), runs the
  // pending action as a deferred call, swaps the screens and animates the new buttons in.
  static constexpr float menuAnimSmoothSeconds = 0.15f;
  static constexpr float menuAnimOutTolerance = 0.05f;
  static constexpr float menuAnimInTolerance = 0.003f;
  static constexpr double menuStillAfterLoadSeconds = 0.5;  // nothing animates this soon after the scene loads
  void setupMenuSystem();
  void switchScreen(const std::string& targetScreen);
  void switchToPrevScreen();
  // `action` names a no-argument controller method, run when the out-animation ends.
  void doThisAfterAnim(const std::string& action);
  void updateMenuSystem();
  void backButtonFunctions();
  void pauseGameFunction();
  void resumeGameFunction();
  void quitToMainMenu();
  void onClickHelp();
  void gameNameIn();
  void gameNameOut();
  void goToVossikGamesSite();
  void goToFacebook();
  void goToTwitter();
  void goToYouTube();
  void PrivacyPolicybtn();

  // [SECTION] Message boxes (main_script_message_box.cpp)
  // The box's state lives in the statics of the shell's messageBoxScript, reached by name; callbacks
  // are controller method names run as deferred calls, empty for none.
  void messageBoxOk(const std::string& msg, const std::string& callback1);
  void messageBoxCancelYes(const std::string& msg, const std::string& callback1, const std::string& callback2,
                           const std::array<std::string, 2>& btnsText);
  void messageBoxOnYes();
  void messageBoxOnCancel();
  void askCloseGame();
  void askResetStats();
  void askRestartGame();
  void askQuitGame();
  void callbackCloseGame();
  void callbackQuit();
  // A new match of the same mode, players and names, from its first frame.
  void callbackRestart();
  // An OK message with no callback.
  void showMessage(const std::string& text);
};

// Registers the match scripts (mainScript, fallTrigger, termScript) in the binding table.
void registerMatchScripts();

}  // namespace pinrova
