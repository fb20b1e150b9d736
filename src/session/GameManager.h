#pragma once
// The one controller of the game scene: it starts the scene, runs the life of a level (start,
// reset, end) and resolves every turn with its score, combo and stars. The board and the
// shooter reach it only through LevelHost.
//
// Pieces that later features bring (lobby, windows and the black fade, tutorials, items,
// analytics, achievements, the clear and fail sequences, the season pass, the piggy bank) are
// named hooks below: each says which feature fills it. Until then most do nothing. Window
// names and the black fade belong to the UIManager; without one (a bare test scene) they are
// skipped.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelHost.h"
#include "common/Reward.h"
#include "common/Singleton.h"
#include "data/CSVReader.h"
#include "data/LevelCatalog.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "progress/DailyMission.h"
#include "progress/PiggyBank.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/ScreenAdaptation.h"
#include "session/SessionContext.h"
#include "session/SessionPhase.h"
#include "session/SessionUi.h"

namespace engine {
class Camera;
class Image;
class InputField;
class Node;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class BubbleShooter;
class CellMaker;
class CellControl;
class CellManager;
class CSlider;
class ItemLabel;
class PiggyAnimator;
class PoolManager;
class ResourceManager;

class GameManager : public SingletonMono<GameManager>, public LevelHost {
 public:
  /// The managers it works with come from the scene's context, which outlives it.
  explicit GameManager(const SessionContext& context = kNoSession) : context_(context) {}
  const SessionContext& Context() const { return context_; }

  // --- the level's life ---
  int levelCount = 0;
  bool goToNextLevel = false;
  int currentBgIndex = 0;
  int lastBgIndex = 0;
  bool useAchievement = false;
  float resetDelay = 0.3f;
  float levelClearDelay = 0.4f;
  float gridLoadingDelay = 0.3f;
  /// Start popup; its child "PopUp" slides in and out.
  engine::Node* startPopUp = nullptr;
  /// Width of the canvas the start popup slides across (reference units).
  float canvasWidth = 720;
  /// Developer panel, shown with showDebugUI (the --debug flag); its inputs take whole numbers.
  engine::Node* TestUIObj = nullptr;
  /// Everything of the panel but its tab, which folds it away and back.
  engine::Node* TestUIBody = nullptr;
  engine::InputField* TestInputField_Clear = nullptr;
  engine::InputField* TestInputField_Play = nullptr;
  engine::InputField* TestInputField_Item = nullptr;
  engine::InputField* TestInputField_Coin = nullptr;
  engine::InputField* TestInputField_Piggy = nullptr;
  bool showDebugUI = false;
  bool showPopTimeUI = false;
  bool allLevelOpen = false;
  bool itemUnlimited = false;
  engine::Node* mainCanvas = nullptr;
  engine::Node* gameCanvas = nullptr;
  engine::Node* mainPopupCanvas = nullptr;
  engine::Node* gamePopupCanvas = nullptr;
  engine::Node* globalPopupCanvas = nullptr;
  /// Coin balance, loaded from "COIN" at scene start.
  int coin = 3;
  /// Every coin label, lobby and level: each shows the balance.
  std::vector<engine::Text*> coinLabel;
  /// The lobby's star total ("TOTAL_STAR").
  engine::Text* totalStarLabel = nullptr;

  // --- screen set-up ---
  /// Orthographic half-height of the board camera.
  float defaultCameraSize = 10.4f;
  /// Height of the shooter above the bottom of the screen, in reference pixels.
  float shooterHeight = 220;
  /// Added to the shooter's height outside the editor's landscape preview; 0 in this scene,
  /// whose shooter has its origin at its centre.
  float adjustLandscapeShooter = 8.2f;
  /// Height of the level's top bar, in reference pixels.
  float topBarHeightCanvas = 150;

  // --- the level as loaded ---
  /// Reads the level files and tables; the scene points it at the data folder.
  CSVReader csvReader{{}};
  /// The level file's table, as read.
  Table levelData;
  std::vector<std::string> cellData;
  std::vector<LevelSummary> levelSummaries;
  std::vector<int> clearRewardLevel;
  int levelDifficulty = 0;
  int rewardCoin = 0;
  std::array<int, 4> rewardItem{};
  std::array<bool, 5> itemUseAble{};
  /// Plays this file instead of level `level` (test play of a file; `level` becomes its
  /// LEVEL column).
  std::optional<std::filesystem::path> levelFile;
  /// Starts `level` as soon as the scene stands (there is no lobby to start it yet).
  bool playOnStart = false;
  /// Called when a level cannot be used; the default logs it and ends the level.
  std::function<void(const std::string& error)> onLevelRefused;

  // --- turns and score ---
  float nextTurnDelay = 0.1f;
  float nextTurnStartDelay = 0.2f;
  int score = 0;
  int displayScore = 0;
  int maxScore = 1;
  std::array<int, 3> starScore{};
  std::array<bool, 3> starGet{};
  bool plusBubble = false;
  int moveMoreCount = 0;
  /// Shots the level gives (`BUBBLE_COUNT`).
  int maxBubbleCount = 0;
  bool continueByVideo = false;
  int clearRewardIndex = -1;
  int previousBoomGauge = 0;
  int itemTutorialNum = -2;
  /// Bubbles on the board when the running turn began (after its pops): the pop and drop
  /// counts of a turn are measured against it.
  int bubblesAtTurnStart = 0;
  /// "Level N" on the top bar and on the start popup.
  engine::Text* levelLabel = nullptr;
  engine::Text* startPopupLabel = nullptr;
  engine::Text* scoreLabel = nullptr;
  CSlider* scoreGauge = nullptr;
  std::array<CSlider*, 3> starSlider{};
  std::array<engine::Image*, 3> topStarImage{};
  std::array<engine::Node*, 3> starIntroEffect{};
  std::array<engine::Node*, 3> starIntroTarget{};
  std::array<engine::Node*, 3> starEndEffect{};
  std::array<float, 3> starScale{1, 1, 1};
  engine::Vec2 starPosition{0, 1};
  float starIntroDelay = 1.5f;
  engine::Text* comboCountLabel = nullptr;
  engine::Node* comboCountObject = nullptr;
  engine::Text* missionLabel = nullptr;
  /// The shooter's swap control.
  engine::Node* swapButton = nullptr;
  /// The ten-shots notice and its inner part.
  engine::Node* move10 = nullptr;
  /// The "Level clear" notice (the clear sequence replaces it later).
  engine::Node* clearNotice = nullptr;

  // --- LevelHost ---
  /// Aiming becomes flying; a shot fired outside aiming leaves the phase alone.
  void ShotFired() override;
  /// Starts a turn unless one runs; `delay` adds nextTurnStartDelay before the drop check.
  void NextTurn(bool delay) override;
  /// score += points.
  void ScoreUp(int points) override;
  /// Counts the shown score up by the points, one step per frame.
  void DisplayScoreUp(int points) override;
  /// Raises the combo once per turn; fills the laser gauge while it is not full.
  void ComboCountUp() override;
  /// Starts the clear sequence (once per level): aiming and shooting stop at once.
  void LevelClear() override;
  /// Shows the count of coloured bubbles left.
  void SetMissionLabel(int bubblesLeft) override;
  /// Shows the ten-shots notice (pops in, holds, pops out).
  void ShowMove10() override;
  /// Haptics, only while the vibration setting ("VIBRATION_ON") is on.
  void VibrationLight() override;
  void VibrationMedium() override;
  void VibrationSuccess() override;

  // --- the level's life ---
  /// Occupied cells of the board.
  int BubblesOnBoard() const;
  /// The board builder's container (`cellBox`): shown at level start, the shooter rides on it;
  /// null without a builder.
  engine::Node* CellBox() const;
  void Initialize();
  /// Frees what the last level left and seeds the game random generator from the clock.
  void LevelInitialize();
  /// Starts `level`: the reset runs once the board is built.
  void GameStart();
  /// Retry: restarts the level through DelayResetRoutine.
  void DelayReset();
  /// The level start proper (the steps in order); refuses a level whose file cannot be used
  /// before anything is stored.
  void Reset();
  /// Stops what is left of a level.
  void GameEnd();
  /// Reads level n (or `levelFile`) and applies it to the board, the shooter and the session;
  /// false, with the reason in `error`, when the file cannot be used (nothing changes then).
  bool LevelSet(int n, std::string* error = nullptr);
  /// "Level {0}" in the language in use, for level n.
  std::string LevelTitle(int n) const;
  /// `levelCount` and `clearRewardLevel` from the level data.
  void SetLevelCount();
  /// `levelSummaries` from the level summary table.
  void SetLevelSummary();
  /// Camera size, resting height and aim limit for the screen and `gridSizeX`, through the
  /// screen adaptation (the UIManager's, or one of the session's own without it).
  void ResolutionSet();
  /// The window name taking input; "" while one opens, and without a window stack.
  Window CurrentWindow() const;
  /// Where the session stands; Aiming reads Flying while the shooter's shot is in the air.
  Phase CurrentPhase() const;
  /// The pause popup opened (the game goes on through its opening), and its resume.
  void Pause();
  void Resume();

  // --- coins ---
  /// Adds a signed amount to the balance (callers check a price first; the sum saturates at
  /// the int range), shows it on every coin label, stores "COIN" and logs
  /// "[Coin] : old + amount = new".
  void CoinUp(int addCount);
  /// Grants each entry times the multiplier: coins through CoinUp, items through the
  /// shooter's stock. A code of neither kind is logged and skipped (the season pass opens its
  /// free spins itself).
  void PresentReward(std::span<const RewardEntry> reward, int multiplier = 1);
  /// A rewarded video kept loaded for the next offer.
  void PreloadRewarded();
  /// The shop: with at least the item's price, 3 more of it (the stock first), then the price
  /// taken; with less, nothing. An item outside 0..3 is logged. Whether it was bought.
  bool BuySpecialBubble(int item);

  // --- the ways out of a level ---
  /// Clear window's next: the next level starts under the fade (the map scrolls to it).
  void NextLevel();
  /// Clear window's retry: the same level starts again under the fade.
  void Retry();
  /// Back from the clear window: the board hidden under the fade, the lobby shown when
  /// isBackToMain, the level buttons refreshed; with isCheckEventPopup the due lobby event
  /// opens eventPopupDelay later (Check_Event_Popup(true)).
  void CloseClearWindow(bool isBackToMain, bool isCheckEventPopup);
  /// Back from the fail window: board hidden and lobby shown under the fade.
  void CloseFailWindow();
  /// The pause popup's quit: the lobby shown, the board and the start popup hidden under the
  /// fade, game time running, window "main", the map scrolled to the level to play.
  void QuitLevel();
  /// Hides every shown child of parent from startIndex to endIndex (clamped; -1: the last),
  /// logging each name.
  void CloseAllPopup(engine::Node* parent, int startIndex = 0, int endIndex = -1);
  /// The same for the children of mainCanvas.
  void CloseAllPopupMain(int startIndex = 0, int endIndex = -1);
  /// The lobby pager to page (0 shop, 1 map, 2 settings) and the tab highlight to that tab's x
  /// over 0.2 s; a page without a tab button only moves the pager.
  void Main_Page_Swap(int page);

  // --- consent and the first start ---
  /// Whether a region must accept the European privacy consent.
  static bool GDPRCheck(std::string_view region);
  /// The consent start, once the board builder's gauge first reaches half.
  void DeviceLocaleCheck();
  /// Opens the lobby's window and starts the services; on the first start ("FIRST_START"),
  /// goes straight into level 1 and clears the flag.
  void SDKInit();

  // --- failing and continuing (the out-of-shots, ten-more-shots and fail windows) ---
  /// Price, coins the balance must exceed, and contents of one continue.
  struct ContinueOffer {
    int price;
    std::vector<int> items;  // one of each item number
  };
  /// The continue bought when `moveMoreCount` continues were taken (0 to 3); none from 4 on.
  static std::optional<ContinueOffer> ContinueOfferFor(int taken);
  /// Continues a level allows before running out fails it at once.
  static constexpr int kMaxContinues = 4;
  /// Shots a continue adds, bought with coins or by video.
  static constexpr int kContinueShots = 5;
  static constexpr int kVideoContinueShots = 3;
  /// The ten-more-shots offer: its price and its shots.
  static constexpr int kMoreBubblesPrice = 15;
  static constexpr int kMoreBubblesShots = 10;
  /// The out-of-shots window, its body and offer panel, one offer panel per continue, the
  /// video buttons and their replacements once the video is used.
  engine::Node* outofshotsWindow = nullptr;
  engine::Node* outofshotsPopup = nullptr;
  engine::Node* moveMorePopup = nullptr;
  std::array<engine::Node*, 4> moveMoreContents{};
  std::vector<engine::Node*> moveMoreAds;
  std::vector<engine::Node*> moveMoreNoads;
  /// The body's place once the video has been used.
  engine::Vec2 outofshotsPPPositionDown{0, -60};
  /// The ten-more-shots window.
  engine::Node* moreBubbleWindow = nullptr;
  /// The fail window, its title ("Level N"), its three stars and their boxes.
  engine::Node* failWindow = nullptr;
  engine::Text* failLevelLabel = nullptr;
  std::array<engine::Node*, 3> failWindowStar{};
  std::array<engine::Node*, 3> failWindowStarBox{};
  /// The coin continue: with more coins than its price, the price taken, 5 shots and its
  /// items given, window "in_game"; otherwise nothing and the window stays. `log` names it.
  /// Whether it was bought.
  bool OnButton_Game_OutOfShots_Plus(const std::string& log);
  /// The window's video button: a rewarded video whose reward is the video continue; nothing
  /// once the video has been used in this level.
  void RequestContinueVideo(const std::string& log);
  /// The video continue (a completed rewarded video only): 3 shots, counted as a continue.
  void OnButton_Game_OutOfShots_Ads_Plus(const std::string& log);
  /// The other video continue, by continues taken: 5 shots with 0 to 3 items; from 4 on
  /// only counted.
  void PlusShootBubbleReward();
  /// Declines the offer: the level fails.
  void OnButton_Game_OutOfShots_Close();
  /// Opens the ten-more-shots window (window "more_bubble").
  void MoreBubbleWindowOpen();
  /// Closes the ten-more-shots window: back to the continue offer it came from, as it was.
  void OnButton_Game_MoreBubbles_Close();
  /// With at least 15 coins: 10 shots for 15, and from then on no continue in this level.
  /// Whether they were bought.
  bool OnButton_Game_MoreBubbles();
  /// The fail window after a wait, with the stars the score reached.
  void LevelFail();
  /// Fail window buttons (nothing while a window opens): back to the lobby, or the level
  /// again.
  void OnButton_Game_Fail_Close();
  void OnButton_Game_Fail_Retry();
  /// Stars a score reaches: one per star score it exceeds.
  static int FailStars(int score, const std::array<int, 3>& starScore);

  // --- the debug panel (each input a whole number, ignored when it is not or out of range) ---
  /// The play clock stopped, every stored key deleted, the scene reloaded.
  void OnTouchResetData();
  /// "FREE_COIN_DAY" and "FREE_COIN" = 0, and every reward countdown 0.
  void OnTouchResetTime();
  /// SetClear with the input (at least 0, capped at levelCount), the scene reloaded.
  void OnTouchSetClear();
  /// Leaves a level in play, then the mission window of the input (at least 1).
  void OnTouchPlayLevel();
  /// Every item's stock = the input (at least 0).
  void OnTouchSetItem();
  /// The coin balance = the input (at least 0).
  void OnTouchSetCoin();
  /// "COIN_BOX_CHANGES" = the input (at least 0).
  void OnTouchSetPiggy();
  /// In "in_game" only: the level is cleared.
  void OnTouchLevelClear();
  /// In "in_game" only: no shots left, and the turn that ends the level.
  void OnTouchOutOfShots();
  /// The panel folded to its tab, or unfolded again.
  void OnTouchDebugFold();
  /// "CLEAR_LEVEL" = n and "CLEAR_REWARD" = the clear-reward levels at or below n (what
  /// OnTouchSetClear stores before it reloads the scene).
  void SetClear(int n);

  // --- score ---
  /// The score as plain decimal text.
  static std::string ScoreString(int value);
  /// Awards at most one star whose score `displayScore` has passed (the highest first).
  void CheckStarIntro();
  /// Star num flies in from the middle to its place at the top.
  void StarIntro(int num);
  /// The steps by which a score gain is shown, one per frame: thousands while more than 1000
  /// remain, then hundreds, tens and ones (2345: 1000, 1000, 100 x3, 10 x4, 1 x5).
  static std::vector<int> ScoreUpSteps(int points);

 protected:
  /// The one way the phase changes; `inGame` follows it.
  void EnterPhase(Phase next);
  void Start() override;
  /// A window resized to another shape gets the screen set-up again, as a device does when
  /// the game resumes.
  void Update() override;

  // --- the turn's steps, in order (NextTurnRoutine); virtual so a test can record them ---
  virtual void Turn_WebGroups();
  virtual void Turn_WebSpread();
  virtual void Turn_Counters();
  virtual void Turn_Clouds();
  virtual void Turn_Curtains();
  virtual void Turn_Masks();
  virtual void Turn_Morphs();
  virtual void Turn_MorphBombs();
  virtual void Turn_DropCheck();
  virtual void Turn_BoardPosition();
  virtual void Turn_GlueBombs();
  virtual void Turn_ColorBombs();
  /// True when a UFO landed (the drop check and the positioning then run again).
  virtual bool Turn_Ufos();
  virtual void Turn_BoardGrowth();
  virtual bool Turn_BoardMoving() const;
  virtual void Turn_ShootReady();
  virtual void Turn_OutOfShots();

  /// The per-cell rules of the obstacle and transforming bubbles that a turn applies.
  enum class SpecialStep { Morph, MorphBomb, GlueBomb, ColorBomb, Ufo };
  /// Applies one such rule to the cell (the obstacle and transforming bubbles fill it).
  virtual void SpecialTurnStep(SpecialStep step, CellControl& cell);

  // --- hooks that later features fill ---
  /// The fail window popped in with the fail sound, window "fail"; its stars as they are.
  virtual void FailWindowOpen();
  /// Out of shots: nothing once cleared; the offer of the next continue while fewer than
  /// four were taken (window "out_of_shot"); otherwise the level fails.
  virtual void PlusBubbleWindowOpen();
  /// Achievement tiers of a turn's pops, the total pops and the combo (achievements).
  void CheckPopAchievements(int turnPops, int totalPops);
  void CheckComboAchievements(int combo);
  /// Analytics of a level start (analytics).
  void ReportLevelStart();
  /// The level's tutorials after the start popup (tutorials).
  void TutorialOpen();
  /// Season pass badge, piggy flags, item charge animations and effects (their features).
  void ResetLevelExtras();
  /// Item button k shown when itemUseAble[k], else its lock (booster items).
  void ShowItemButtons();
  /// The play screen's colour theme for the difficulty (level art).
  void SetLevelTheme(int difficulty);
  /// Interstitial allowance, and the ask for one after retry or quit (advertising).
  void AllowInterstitials();
  void RequestInterstitial();
  /// The lobby's buttons of later features (piggy bank, daily bonus) and the pass icon.
  void RefreshLobbyButtons();
  /// The lobby start sequence (lobby events, daily missions) and the play clock.
  void StartLobbySequence();

 private:
  void SceneStart();
  /// The shop page's stock labels join the shooter's, and show the stock.
  void BindShopLabels();
  /// Sets the window name through the UIManager (nothing without one).
  void OpenWindow(Window name);
  /// A turn's steps start and end (`nextTurning`); they may run on under the clear show.
  void BeginTurn();
  void EndTurn();
  /// The fade back to the lobby: overlay shown, the board queued for hiding, the fade started.
  void FadeOutOfLevel();
  /// The level map's buttons redrawn and the map moved to the level to play.
  void RefreshLevelMap();
  /// The panel input as a whole number at least min; none when empty, not a number or lower.
  std::optional<int> DebugInput(const engine::InputField* field, int min) const;
  /// Reloads the game scene (the debug panel's resets).
  void ReloadScene();
  void MarkTutorials();
  engine::Routine Co_DelayResetRoutine();
  engine::Routine Co_NextTurnRoutine(bool delay);
  engine::Routine Co_ScoreUpRoutine(int points);
  engine::Routine Co_StarIntro(int num);
  engine::Routine Co_StartPopup();
  engine::Routine Co_SDKInit();
  /// The device's region code.
  std::string Region();
  /// Reset steps 10 to 22, once the level is loaded.
  void ResetBoardAndShooter();
  void ResetCounters();
  /// A large level played for the first time advances the background.
  void AdvanceBackground();
  void ResetStars();
  void PlaceShooter();
  void ApplyLevel(const LevelFile& file);
  LevelLoad ReadLevel(int n);
  void RefuseLevel(const std::string& error);
  void ShowScore();
  // --- what the session reads of the board and the shooter (0 / nothing without them) ---
  /// The laser gauge (item 1).
  float LaserGauge() const;
  /// Fills the laser gauge by the amount (the combo's share).
  void FillLaserGauge(float amount);
  /// The shot's pop count (`CellManager.cellPopCount`).
  int CellPopCount() const;
  int LeftBubbleCount() const;
  /// At or below the top of the visible range.
  bool Visible(const CellControl& cell) const;
  void ForVisibleOfKind(const std::vector<CellControl*>& list, int kind, SpecialStep step,
                        bool (*also)(const CellControl&) = nullptr);
  void ApplyAndEmpty(std::vector<CellControl*>& list, SpecialStep step);

  // --- failing and continuing ---
  /// The out-of-shots window popped in with the offer of the next continue, window
  /// "out_of_shot".
  void ShowContinueOffer();
  /// Back to play after shots were added: the out-of-shots window hidden, scroll sound, window
  /// "in_game", the low-count warning refreshed.
  void ResumeAfterContinue();
  /// shots more to shoot, shown on the shooter.
  void AddShots(int shots);
  /// One of each item number given to the shooter.
  void AddItems(const std::vector<int>& items);
  /// The window name cleared; what it was, to give back when a purchase fails.
  std::optional<Window> HoldWindow();
  void RestoreWindow(const std::optional<Window>& window);
  engine::Routine Co_LevelFailRoutine();

  const SessionContext& context_;
  SessionPhase phase_;
  engine::RoutineHandle nextTurnRoutine_;
  std::array<engine::RoutineHandle, 3> starRoutines_;
  engine::RoutineHandle startPopupRoutine_;
  /// The screen adaptation of a scene without a UIManager.
  ScreenAdaptation ownScreen_;
  /// The screen size the last set-up was made for, and the one of the last frame.
  engine::Vec2 setUpScreen_;
  engine::Vec2 lastScreen_;

  // ===== the level clear and its results (GameManagerClear.cpp) =====
 public:
  /// The clear sequence or the reward gauge animates: the clear window's buttons wait.
  bool isClearAim = false;
  /// The clear window has been asked to open.
  bool isOpenClearPopup = false;
  /// Stars of the result, 0 to 3.
  int starCount = 0;
  /// Coin box content after this clear, and whether it changes with it.
  int nChanges = 0;
  bool bIsNeedCoinFX = false;
  std::array<int, 3> oNomalBonusCoins = PiggyBank::kNomalBonusCoins;
  std::array<int, 3> oHardBonusCoins = PiggyBank::kHardBonusCoins;
  /// Items of the clear reward being shown (1, or 2 after the video).
  int reward_item = 0;
  /// Bonus bubbles fired by this clear.
  int bonusShotCount = 0;
  float levelClearShotDelay = 0.06f;
  float coinFxDelay = 0.5f;
  float rewardDelay1 = 0.8f;
  float rewardDelay2 = 0.5f;
  /// The clear show: logo, fireworks and the full-screen tap that skips it.
  engine::Node* clearPopUp = nullptr;
  engine::Node* ClearFire = nullptr;
  engine::Node* window_touchskip = nullptr;
  /// The clear window and its parts.
  engine::Node* clearWindow = nullptr;
  engine::Text* clearLevelLabel = nullptr;
  engine::Text* clearScoreLabel = nullptr;
  std::array<engine::Node*, 3> clearStars{};
  std::array<engine::Node*, 3> clearStarBoxes{};
  std::vector<engine::Node*> clearNormalLook;
  std::vector<engine::Node*> clearHardLook;
  engine::Node* clearNextButton = nullptr;
  /// The parts about the main levels (the score, the reward gauge, retry and next): a daily
  /// mission's clear window shows none of them.
  std::vector<engine::Node*> clearLevelOnly;
  /// What a daily mission's clear window shows in their place.
  std::vector<engine::Node*> clearDailyOnly;
  CSlider* ClearSlider = nullptr;
  /// The level's own reward on the clear window: its box (hidden when there is none), the
  /// coin entry, then the four items.
  engine::Node* clearRewardBox = nullptr;
  std::array<engine::Node*, 5> clearRewardEntries{};
  /// The reward window and its parts.
  engine::Node* clearRewardWindow = nullptr;
  std::array<engine::Node*, 4> ClearRewardItem{};
  engine::Text* ClearRewardLabel = nullptr;
  ItemLabel* clearRewardItemLabel = nullptr;
  engine::Text* clearRewardCoinLabel = nullptr;
  engine::Node* ClearRewardAdsObject = nullptr;

  /// Stars for a score: one per threshold the score is strictly above.
  static int StarsFor(int score, const std::array<int, 3>& thresholds);
  /// The reward gauge's fill for a level: (n - prev) / (now - prev) between the reward levels
  /// around reward i; 1 once every reward is paid.
  static float ClearGauge(const std::vector<int>& rewardLevels, int i, int n);
  /// The keys a clear may store, for reports of what it changed.
  std::vector<keys::NumberedKey<int>> ClearKeys() const;
  /// Cuts the clear show short: what is not yet cashed in or fired earns nothing.
  void Clear_Skip();
  /// Stars and the coin box content of the result.
  void ResultCalculate();
  /// Opens the clear window: stars land one by one (none when skipStar), the result stored.
  void ShowGameClearWindow(bool skipStar);
  /// A random reward item, each with chance one in four.
  int GetClearRewardIndex_Random();
  /// The reward window's close: the item flies to the coin counter, the window closes.
  void Clear_Reward_Get_Aim();
  /// Stores the result: cleared level, best stars, totals, the coin box.
  void SaveClearData();
  /// Pays the level's own reward (coins and items); once per clear.
  void RewardCollect();

 protected:
  /// Named hooks of later features at the clear.
  void CheckClearAchievements();
  void ClearSeasonPass();

 private:
  engine::Routine Co_LevelClearRoutine();
  engine::Routine Co_Clear_Fire();
  engine::Routine Co_Open_Level_Clear();
  engine::Routine Co_ShowGameClearWindow(bool skipStar);
  engine::Routine Co_DrawClearGage(float percent);
  engine::Routine Co_Clear_Reward_Get_Aim();
  void CashInGauges();
  void FireBonusBubble(int color);
  void ClearShowEnd();
  void ShowClearRewardEntries();
  /// The reward box shown or hidden, the clear window's height following it.
  void ShowClearRewardBox(bool shown);
  /// The clear's routines stopped and its show hidden (the level ends).
  void StopClear();
  void OpenClearRewardWindow();
  bool rewardCollected_ = false;
  engine::RoutineHandle levelClearRoutine_;
  engine::RoutineHandle clearFireRoutine_;
  engine::RoutineHandle clearWindowRoutine_;

  // ===== the piggy bank's coin box animation (GameManagerPiggy.cpp) =====
 public:
  /// This clear filled the bank to its cap (the lobby's events read it); cleared at the next
  /// level start.
  bool isPiggyFullThisTime = false;
  /// The fill the animation counts to.
  int nCoinBoxChanges = 0;
  /// The animation window ("piggyFX"): the normal and the full piggy, the count labels (both
  /// show the fill) and the star marks that land one by one.
  engine::Node* coinBoxFxWindow = nullptr;
  PiggyAnimator* coinBoxPiggyNormal = nullptr;
  PiggyAnimator* coinBoxPiggyFull = nullptr;
  std::vector<engine::Text*> coinBoxLabels;
  std::array<engine::Node*, 3> coinBoxStars{};
  /// Real seconds before each star, and after the last one before the window ends.
  float coinBoxStarDelay = 0.5f;
  float coinBoxEndDelay = 1;

  /// The coin box animation of a clear that changes the fill to a_nChanges: the piggy (full
  /// when the bank already was) at the stored fill, the stars landing in it, then the new
  /// fill; it ends as the skip does.
  void StartCoinBoxFX(int a_nChanges, int a_nStarCount);
  /// Ends the animation and starts the clear window; nothing once that has started.
  void OnTouchCoinBoxFXSkipBtn();

 private:
  engine::Routine Co_CoinBoxFX(int a_nStarCount);
  /// The piggy the animation shows, the full one when the bank already was.
  PiggyAnimator* ShownPiggy() const;
  void ShowCoinBoxFill(int fill);
  /// The animation stopped where it stands, its window hidden; whether it was showing.
  bool StopCoinBoxFX();
  engine::RoutineHandle coinBoxFxRoutine_;
  bool coinBoxFxShowing_ = false;
  bool coinBoxFxFull_ = false;

  // ===== the play clock (GameManagerClock.cpp) =====
 public:
  /// Seconds the game scene has run over all play ("PLAY_TIME"), read once when the clock
  /// starts.
  int playTime = 0;
  /// Starts the play clock: playTime read, then at once and every real-time second (the game
  /// speed does not matter) one second more, stored, and the reward tick.
  void PlayTimeUpdate();

 protected:
  /// Back from the background: the reward catch-up, then the play clock starts its second
  /// again, so the first tick after the time away comes with the next frame.
  void OnApplicationPause(bool paused) override;

 private:
  /// The clock's second starts anew with a tick, at once or with the next frame.
  void RestartPlayClock(bool fromNextFrame);
  engine::Routine Co_PlayClock(bool fromNextFrame);
  engine::RoutineHandle playClock_;

  // ===== lobby events: the lobby start, the introductions, the test group
  // (GameManagerEvents.cpp) =====
 public:
  /// An introduction's window stands between a clear and the next level's mission window.
  bool is_event_popup = false;
  /// The player's test group ("A", "B" or "C"), chosen once and kept ("AB_TEST_GROUP").
  std::string abTestGroup;
  /// The test runs (a scene setting, off in a release): the group picks the level set.
  bool activateABTest = false;
  /// The draw's range [0, abTestMax] and the shares of groups A and B in it.
  float abTestMax = 99;
  float abTestPercentA = 33;
  float abTestPercentB = 33;
  /// The settings page's version label ("ver.1.2.0", with "-B" while the test runs).
  engine::Text* versionLabel = nullptr;
  /// Seconds from the clear window's return to the lobby to the due introduction.
  float eventPopupDelay = 0.7f;

  /// The test group: the stored one, or "A" while the test is inactive, or drawn; stored,
  /// logged and shown on the version label. The level folder follows it while the test runs
  /// (not in the level editor).
  void ABTestInit();
  /// The lobby start: once the board builder has loaded, the log lines, the daily reset, and
  /// the daily bonus calendar when its gift is ready past level 8 cleared.
  void DelayStart();
  /// The clear window's next leads to the lobby for an introduction not shown yet.
  bool IsEventLevel() const;
  /// The season pass levelled up and has a reward to take.
  bool PassRewardWaiting() const;
  /// Opens the due introduction, the pass or piggy window, or the next level's mission window
  /// (isNext: after the next button; the close button leaves the lobby as it is otherwise).
  void Check_Event_Popup(bool isNext);
  /// An introduction closed: the mission window of the level after the one cleared.
  void Open_Next_Level();

 private:
  engine::Routine Co_DelayStart();
  engine::Routine Co_EventPopupAfter(float seconds);
  engine::RoutineHandle eventPopupRoutine_;
  /// The clear window last left was a daily mission's.
  bool leftDailyMission_ = false;

  // ===== the daily mission (GameManagerDaily.cpp) =====
 public:
  /// The scene setting: 0 the default count of levels per type, -1 no daily missions, else
  /// the count.
  int dailyMissionCountOverride = 0;
  /// Levels per mission type, from the setting when the level count is read (0: missions off).
  int dailyMissionCount = mission::kDefaultLevels;
  /// Today's mission level as the last daily reset left it (0 before it ran, or without
  /// missions).
  int todayMission = 0;
  /// Today's mission of this type starts as soon as the scene stands (with playOnStart; 0:
  /// `level` does).
  int dailyMissionOnStart = 0;
  /// The clear flag of each mission type; index 0 is none.
  std::array<keys::Key<bool>, mission::kTypes + 1> oKeyList = mission::kClearFlags;
  /// The lobby start's daily reset: on a new day of the month the clear flags go off and
  /// today's level is drawn.
  void DailyReset();
  /// Starts today's mission of the type (1 normal .. 4 super hard) under the fade, window
  /// "game_ready". Refused (error sound, light vibration; false) for another type, without
  /// missions, and once the type is cleared today: its reward is paid once a day.
  bool DailyMissionStart(int type);
  /// A daily mission is being opened or played.
  bool InDailyMission() const;
  /// Its type (1..4); 0 outside a daily mission or for no type.
  int DailyMissionType() const;

 private:
  /// The daily reset, then today's mission of dailyMissionOnStart; refused like a level when
  /// it cannot be played.
  void StartDailyMissionOnLaunch();
  /// In a daily mission every item is usable, the type sets the difficulty and the reward.
  void ApplyDailyMission();

  // ===== tutorials at a level start (GameManagerTutorial.cpp) =====
 public:
  /// The item tutorials' popups: bomb, rainbow, lightning, laser.
  engine::Node* tutorialBomb = nullptr;
  engine::Node* tutorialRainbow = nullptr;
  engine::Node* tutorialLightning = nullptr;
  engine::Node* tutorialLaser = nullptr;
  /// Every item and bubble tutorial stored as shown: a level played without them.
  static void MarkEveryTutorialShown(engine::PrefsStore& prefs);
  /// The first-play hints of levels 1 to 3 (GameManagerHints.cpp); true when one opened.
  bool LevelTutorialCheck();
  /// The first item of this level not yet taught, taught with a free use
  /// (GameManagerHints.cpp); true when one opened.
  bool ItemTutorialCheck();
  /// The first special kind of this level not yet explained (GameManagerBubbleTutorial.cpp);
  /// true when one opened.
  bool BubbleTutorialCheck();

  // ===== first-play hints and item tutorials (GameManagerHints.cpp) =====
 public:
  /// The item tutorial's closing step is pending.
  bool isShowItemTutorialPopup = false;
  /// Spotlights over what the player must touch, moved onto it as a tutorial opens: on the
  /// shooter (the bomb's and the laser's), on each item's button, on the swap button (hint 2).
  std::vector<engine::Node*> UnmaskPositionShooter;
  std::vector<engine::Node*> UnmaskPositionBomb;
  std::vector<engine::Node*> UnmaskPositionRainbow;
  std::vector<engine::Node*> UnmaskPositionLightning;
  std::vector<engine::Node*> UnmaskPositionLaser;
  std::vector<engine::Node*> UnmaskPositionChangeButton;
  /// The item tutorial's popup of item num (0 bomb … 3 laser); null for another number.
  engine::Node* ItemTutorialPopup(int num) const;
  /// The window name of item num's tutorial (0 bomb … 3 laser).
  static Window ItemTutorialWindow(int num);
  /// After the item tutorial's popup closed: shooting held, then back to play.
  void ItemTutorialSplash();
  /// Back to play: window "in_game", shooting allowed.
  void ItemTutorialPopupGone();

 private:
  /// Opens item num's tutorial: its flag stored at once, its window, its spotlights, its popup
  /// and the item made free.
  void OpenItemTutorial(int num);
  /// Puts each spotlight over the middle of target as the screen shows it.
  void MoveHoles(const std::vector<engine::Node*>& holes, const engine::Node* target);

  // ===== the bubble tutorials (GameManagerBubbleTutorial.cpp) =====
 public:
  /// Layer and kind of the bubble tutorial shown; -1 when none.
  int specialNum = -1;
  int tutorialNum = -1;
  /// The popup (its window) and its picture, name and description.
  engine::Node* tutorialBubble = nullptr;
  engine::Image* tutorialBubbleImage = nullptr;
  engine::Text* tutorialBubbleName = nullptr;
  engine::Text* tutorialBubbleDesc = nullptr;
  /// Shows the tutorial of a kind (its picture, name and description), popping in, window
  /// "tutorial"; false, and nothing shown, for a kind without an entry or a picture.
  bool OpenBubbleTutorial(int layer, int kind);
  /// A kind's name and description in the language in use; two empty texts for a kind
  /// without a tutorial.
  struct BubbleTutorialTexts {
    std::string name;
    std::string description;
  };
  BubbleTutorialTexts GetTutorial_BubbleDesc(int specialNum1, int specialNum2) const;
  /// The atlas name of a kind's tutorial picture; none when the atlas lacks it.
  std::optional<std::string> GetTutorial_BubbleSprite(int specialNum1, int specialNum2) const;
  /// Stores the shown tutorial's flag: the chain's also marks the chain lock, a counter's
  /// every counter.
  void TutorialShowed();
  /// After a bubble tutorial: back to an item tutorial that is showing, else to play.
  void NextTutorialCheck();
};

}  // namespace game
