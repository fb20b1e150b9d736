#pragma once
// The window stack of the game scene. Which logical window takes input is one name,
// `currentWindow`; it reads "" while a window is opening, and every guarded handler (the back
// key first) does nothing then, so a second tap in that time is dropped. Changes between the
// lobby and a level happen under the black fade, which swaps the queued layers while the screen
// is fully black.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "session/SessionUi.h"
#include "shooter/ItemWindow.h"
#include "ui/LevelMap.h"  // its level map is the session's LevelMapView
#include "ui/PiggyBankView.h"
#include "ui/SceneContext.h"
#include "ui/SpinnerControl.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class AudioManager;
class CSlider;
class GameManager;

/// An object queued for the black fade's swap. The queue forgets it when it is destroyed first.
struct QueuedWindow {
  engine::Node* node = nullptr;
  std::weak_ptr<void> alive;
};

class UIManager : public SingletonMono<UIManager>, public WindowStack, public ItemWindow {
 public:
  /// The managers it works with come from the scene's context, which outlives it.
  explicit UIManager(const SceneContext& context = kNoManagers) : context_(context) {}

  /// The name of the level editor's scene: the back key there only ends a test play.
  static constexpr const char* kLevelEditorScene = "00.LevelEditor";
  /// Seconds the popup pop-in takes.
  static constexpr float kPopupAimSeconds = 0.3f;

  // --- window names (currentWindow is the stack's) ---
  /// Where a pass close returns to.
  WindowName prevWindow;
  /// The last name given to OpenWindow, for analytics.
  std::string currentWindowReport;
  /// Real seconds before an opened window takes input.
  float openWindowDelay = 0.6f;

  // --- black fade ---
  std::vector<QueuedWindow> openWindowPool;
  std::vector<QueuedWindow> closeWindowPool;
  /// The full-screen overlay; a fade without it only keeps its timing.
  engine::Image* blackImage = nullptr;
  /// The next fade starts fully black (the previous one ended black to start a level).
  bool skipBlackFirstHalf = false;
  /// Game seconds between looks at the board builder while it builds.
  float gridLoadingDelay = 0.3f;
  /// Overlay alphas are corrected for a renderer that blends in linear colour space.
  bool linearColorSpace = false;

  // --- popups ---
  /// The device popup scale (screen adaptation sets it).
  engine::Vec2 currentScaleVector{1, 1};

  // --- scene references: the context's managers, unless set by hand ---
  GameManager* gameManager = nullptr;
  AudioManager* audioManager = nullptr;
  engine::Node* quitWindow = nullptr;
  engine::Node* rateWindow = nullptr;
  engine::Node* thanksWindow = nullptr;
  engine::Node* missionWindow = nullptr;
  /// The language popup over the settings page.
  engine::Node* languageWindow = nullptr;
  /// The lobby layer.
  engine::Node* mainCanvas = nullptr;
  /// The in-level pause button: the back key in a level presses it.
  engine::Button* pauseButton = nullptr;
  /// The lobby's loading cover and its gauge.
  engine::Node* titlePanel = nullptr;
  CSlider* loadingGauge = nullptr;
  /// The level map (the context's when not set).
  LevelMap* levelMap = nullptr;
  /// The root canvas: its size and match factor feed the screen set-up.
  engine::Canvas* canvasScaler = nullptr;

  // --- the mission window (the level start popup) ---
  /// "{0} {1}": the localised "Level" and the level number.
  engine::Text* missionTitleText = nullptr;
  /// Filled star k shows when the level's best stars are above k.
  std::array<engine::Node*, 3> missionStarObject{};
  /// Shown for a normal level, and for a hard one (the hard badge among them).
  std::vector<engine::Node*> missionNormalLook;
  std::vector<engine::Node*> missionHardLook;

  // --- the item window ---
  /// The window selling more of an item, and its entry per item number.
  engine::Node* itemPlusWindow = nullptr;
  std::array<engine::Node*, 4> itemPlusWindowContents{};

  // --- settings: mirrors of the stored switches, and their indicators in the scene ---
  bool soundOn = true;
  bool bgmOn = true;
  bool vibrationOn = true;
  bool notificationOn = true;
  std::vector<engine::Node*> soundOnObject, soundOffObject;
  std::vector<engine::Node*> bgmOnObject, bgmOffObject;
  std::vector<engine::Node*> vibrationOnObject, vibrationOffObject;
  std::vector<engine::Node*> notificationOnObject, notificationOffObject;

  // --- settings: outside links ---
  /// The store's details page; the application identifier is appended.
  std::string storeDetailsUrl = "https://plinkwhirl.example/store/details?id=";
  std::string applicationId = "com.plinkwhirl.game";
  std::string termsUrlKorean = "https://plinkwhirl.example/ko/terms";
  std::string termsUrlEnglish = "https://plinkwhirl.example/en/terms";
  std::string privacyUrlKorean = "https://plinkwhirl.example/ko/privacy";
  std::string privacyUrlEnglish = "https://plinkwhirl.example/en/privacy";
  std::string supportAddress = "support@plinkwhirl.example";
  /// The game's name in the feedback mail's subject.
  std::string displayName = "Plinkwhirl";
  /// The notice that a link could not be opened (its first child pops in), and how long it
  /// stays, in real seconds.
  engine::Node* linkNotice = nullptr;
  float linkNoticeSeconds = 2.5f;

  // --- hooks that later features fill (empty: nothing happens) ---
  /// Notifications: PushManager.PushAgree(notificationOn), each time the settings are applied.
  std::function<void(bool agree)> pushAgree;
  /// Analytics: the scene report of every OpenWindow.
  std::function<void(const std::string& window)> sendAnalyticsScene;
  /// Level map: its scroll clamp, run first every frame.
  std::function<void()> levelMapScrollClamp;
  /// Lobby pager: GameManager.Main_Page_Swap(page).
  std::function<void(int page)> mainPageSwap;
  /// Level editor: whether a test play runs, and how it ends (UnloadGameSceneEditor).
  std::function<bool()> editorTestPlaying;
  std::function<void()> unloadGameSceneEditor;

  // --- window names ---
  /// Sets the window name after openWindowDelay (real time), "" meanwhile; a null screen goes
  /// back to the window before the call at once. A later call cancels a pending one; "pause" is
  /// never kept as prevWindow. prevScreen, when given, becomes prevWindow with the new name.
  void OpenWindow(const WindowName& screen, const WindowName& prevScreen = std::nullopt) override;
  /// The lobby tab buttons: OpenWindow(screen) with no window to return to.
  void OpenWindowHierarchy(const WindowName& screen) { OpenWindow(screen); }

  // --- black fade ---
  /// Queues the object to be shown when the next fade is fully black; an object destroyed
  /// before then is left out.
  void OpenWindow(engine::Node& window) override { openWindowPool.push_back(Queued(window)); }
  /// Queues the object to be hidden at that moment (the same guard).
  void CloseWindow(engine::Node& window) override { closeWindowPool.push_back(Queued(window)); }
  /// Restarts the fade: in over 11 frames (unless skipBlackFirstHalf), black while the board
  /// builds, the queued objects swapped, then out over 11 frames, or on to the next level when
  /// the session asked for it (GameManager.goToNextLevel).
  void BlackOnOff() override;
  /// Shows the overlay fully black at once (leaving a level: the fade then starts over it).
  void ShowBlackAtOnce() override;
  /// True from the start of a fade until it has ended.
  bool IsBlackFading() const { return blackRoutine_.IsRunning(); }
  /// The overlay alpha for a at the renderer's colour space: 1 - srgbToLinear(1 - a) in linear
  /// space, a unchanged otherwise; a is taken within 0..1.
  static float CorrectedAlpha(float a, bool linearColorSpace);

  // --- popups ---
  /// Pops the window in: its first child (the body) scales from zero to currentScaleVector (or
  /// to 1 with doNotScale) over 0.3 s with OutBack, in real time so a paused game still sees
  /// it; the window itself shows at once. Reopening restarts from zero; a window without
  /// children only shows.
  void Open_Popup_Aim(engine::Node& window, bool doNotScale) override;
  /// Hides the window.
  void Close_Popup_Aim(engine::Node& window) override;
  /// The rate-us popup, opened by the lobby event popups: window "rate", its thank-you panel
  /// hidden.
  void RateWindowOpen();
  /// The rate popup was answered: "RATE_US" = true.
  void Rated();
  /// The settings page's language button: scroll sound, the language popup popped in, window
  /// "language".
  void LanguageWindowOpen();
  /// The item window for item num: only entry num shown, scroll sound, popped in, window
  /// "more_special_bubble". An item outside 0..3 is logged and nothing opens.
  void ItemPlusWindowOpen(int num) override;
  /// The level start popup of level: refused with the error sound and a light vibration above
  /// CLEAR_LEVEL + 1 (not in the level editor) or above the level count; otherwise sets the
  /// session's level, the title, the stars, the normal or hard look and isPixelLevel, pops the
  /// window in with the scroll sound and opens "mission". With isDailyMission the argument is
  /// the mission type and nothing opens (the caller goes on to play).
  void MissionWindowOpen(int level) override;
  /// The lobby's loading: the title panel and gauge, the map placed, the grid built, then
  /// "main" and the music once the board builder is done; the panel goes a frame later.
  void DrawSplashAndLoad() override;

  // --- screen adaptation ---
  /// Runs the camera and UI scale set-up for the screen with the session's inputs (board
  /// width, notch, top bar); the canvas and the tab buttons come from here. Then popups take
  /// the new scale, the tab highlight its width and the level map its rows and scroll limit.
  void ResolutionSet(ResolutionInputs in) override;

  // --- settings ---
  /// The start-up of the window stack: applies the stored switches, and lets the level map's
  /// taps open the mission window and the back key move the pager (unless already set).
  void Initialize() override;
  /// Reads SOUND_ON, VIBRATION_ON, NOTIFICATION_ON and MUSIC_ON (on unless they hold another
  /// value than 1) into the mirrors, shows each switch's on or off indicators, mutes the
  /// effects and music channels of switches that are off (unmutes the others) and passes
  /// notificationOn to pushAgree.
  void OptionSet();
  /// Flips SOUND_ON and applies it; switching on then plays the pop sound, switching off is
  /// silent.
  void SoundOnOff();
  /// Flips MUSIC_ON (any value but 1 counts as off and becomes 1) and applies it, silently.
  void MusicOnOff();
  /// Flips VIBRATION_ON and applies it; switching on then gives a medium vibration.
  void VibrationOnOff();
  /// Flips NOTIFICATION_ON and applies it; switching on then plays the pop sound.
  void NotificationOnOff();
  /// The settings buttons' switch by number: 0 sound, 1 vibration, 2 notifications, 3 music;
  /// another number is logged and ignored.
  void SettingsToggle(int num);
  /// Hands the URL to the system; when the system cannot open it the link notice shows.
  void OpenLink(const std::string& url);
  /// Pops the link notice in; it hides after linkNoticeSeconds (a second notice starts the
  /// time again). Input goes on meanwhile.
  void ShowLinkNotice();
  /// Opens the store page of the game (storeDetailsUrl + applicationId).
  void ReviewURLOpen();
  /// Opens the terms page: the Korean one on a Korean device, else the English one.
  void OpenTermsOfService();
  /// Opens the privacy page: the Korean one on a Korean device, else the English one.
  void OpenPrivacyPolicy();
  /// Opens the feedback mail to supportAddress: subject "<displayName> CS Report", a body
  /// naming device, system and "v<version>-<AB_TEST_GROUP>" (group "A" when none is stored).
  void SendMail();
  /// Percent-escapes every byte but letters, digits and "-_.~"; a space becomes "%20", never
  /// "+", which mail programs would show as it stands.
  static std::string EscapeURL(std::string_view url);

  // --- the piggy bank in the lobby ---
  PiggyBankView piggyBank;
  /// Its button and window show the stored fill: at the lobby's start and back from a clear.
  void RefreshPiggyBank() override;

  // --- time and the back key ---
  /// Game time scale 0 (pause) or 1; logged, and nothing when it already has that value.
  void TimePause(bool pause) override;
  /// True when no child of the level popup layer shows.
  bool IsEnableShowPause() const;
  /// What the back key does on a window, by its name.
  enum class BackAction {
    Nothing,         // "", null, and every popup (popups close through their own back buttons)
    PressPause,      // "in_game": the pause button, unless the lobby layer still shows
    OpenQuit,        // "main": the quit popup, unless a lobby popup shows
    BackToLevelMap,  // "setting": the lobby pager to the level map, window "main"
  };
  /// The back key's table of window names.
  static BackAction BackActionFor(const WindowName& window);
  /// Carries out BackActionFor(currentWindow) (the conditions above included).
  void BackButton();

  // --- the reward clock (UIManagerClock.cpp): countdowns in seconds, 0 = the reward is ready ---
  int dailyBonusTimeCount = 0;
  int fortuneWheelTimeCount = 0;
  int freeCoinTimeCount = 0;
  /// Seconds from now to the next local midnight, as of the last tick or catch-up.
  int secondsUntilTommorow = 0;
  /// The moment of the last catch-up.
  engine::DateTime currentDate;
  /// The tick: secondsUntilTommorow anew, each countdown one second less (not below 0), the
  /// countdowns and the moment stored ("sysString"), then every tick listener.
  void TimeCount() override;
  /// The catch-up, when the UI starts and when the app comes back from the background: the
  /// stored countdowns less the seconds since the stored tick moment, kept and stored with no
  /// floor (the next tick makes them 0; a clock moved back lengthens them).
  void CheckCountTime() override;
  void ResetCountTime() override;
  /// Called after every tick, in the order added, so the reward windows and buttons show the
  /// new countdowns. A listener lives as long as the scene: add it from the scene's own parts.
  void AddTickListener(std::function<void()> listener) {
    tickListeners_.AddListener(std::move(listener));
  }

  // --- the prize wheels ---
  /// The wheel in use: true the lucky wheel, false the bonus wheel.
  bool IsBubbleSpin = true;
  /// The drawn slot 0..7.
  int spinnerRewardNum = 0;
  /// A stop has been asked for and not yet completed.
  bool spinnerStop = false;
  /// The spins are free ones the season pass gave, freeCount of them left.
  bool isFreeReward = false;
  int freeCount = 0;
  /// Where the last free spin returns to.
  WindowName spinnerPrevWindow;
  SpinnerWheel luckySpinner;
  SpinnerWheel bonusSpinner;
  /// The lobby's wheel buttons, and the labels that show the lucky countdown ("FREE!" at 0).
  engine::Node* luckySpinButton = nullptr;
  engine::Node* bonusSpinButton = nullptr;
  std::vector<engine::Text*> luckySpinTimeLabels;

  /// Opens the lucky wheel: pop-in, scroll sound, wheels prepared, controls for paid or free
  /// spins, window "spinner".
  void OpenSpinner(bool isFreeReward, int freeCount, WindowName previous);
  /// The same for the bonus wheel.
  void OpenBonusSpinner(bool isFreeReward, int freeCount, WindowName previous);
  /// Prepares the wheels: a slot drawn with the odds of the wheel in use from the clock-seeded
  /// generator, every slot labelled, the rotors turned so that the stop lands on it.
  void OpenStopSpinnerWindow();
  /// Asks the wheel to stop.
  void StopSpinner();
  /// The wheel has stopped: the prize shown and granted once, the lucky countdown started when
  /// it was free, window "spinner_reward".
  void OpenSpinnerRewardWindow();
  /// Grants the slot's prize of the lucky (or bonus) wheel once, at its table amount.
  void PresentRulletBonusItem(int slot, bool lucky, int multiplier);
  /// Every slot label of both wheels, amounts times the multiplier.
  void RefreshSpinnerText(int multiplier);
  /// Collects the prize: the counter counts up, then the next spin, the way back or the bonus
  /// wheel.
  void Spinner_Get_Aim();
  /// Six hours off the lucky countdown.
  void FortuneWheelTimeSkip();
  /// The lobby's wheel buttons: hidden up to level 25 cleared; above, the lucky wheel while its
  /// spin is free, the bonus wheel otherwise; the countdown labels.
  void RefreshSpinnerButtons();
  /// The lucky wheel's spin control.
  void SpinLuckyWheel();
  /// The bonus wheel's spin control: a paid spin takes 60 coins; false (nothing done) when the
  /// balance is short.
  bool SpinBonusWheel();
  /// The lucky prize's doubling video; its reward grants the prize once more.
  void RequestSpinnerDoubleVideo();
  /// The bonus wheel's video that takes six hours off the lucky countdown.
  void RequestTimeSkipVideo();
  /// Closes the wheel without spinning: back to "main".
  void CloseSpinner();

  // --- lobby events (UIManagerEvents.cpp) ---
  int DailyBonusCountdown() const override { return dailyBonusTimeCount; }
  /// The daily bonus calendar, the rate window, the piggy bank window, the lucky wheel or the
  /// season pass window, each as its lobby button opens it.
  void OpenEventPopup(lobby::EventPopup window) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// Fills the manager links not set by hand from the context.
  void TakeReferences();
  /// The back key as the engine reports it: in the level editor scene it only ends a test play.
  void OnBackKey();
  void ScrollSound();
  void PopSound();
  /// Flips a stored switch (1 becomes 0, anything else 1) and applies the settings; true when
  /// it is now on.
  bool FlipSwitch(const char* key);
  /// Whether the device's language is Korean (the legal pages come in Korean and English).
  bool KoreanDevice() const;
  void SetBlackAlpha(float a);
  void HideBlack();
  /// The board builder is building (none: not building).
  bool GridLoading() const;
  engine::Routine Co_OpenWindowRoutine(WindowName screen, WindowName prevScreen);
  engine::Routine Co_BlackOnOffRoutine();
  engine::Routine Co_DrawSplashAndLoad();
  /// Shows (or hides) every queued object still alive, then empties the queue.
  static void Swap(std::vector<QueuedWindow>& pool, bool show);
  static QueuedWindow Queued(engine::Node& window);
  void ShowMissionLevel(int level);
  engine::Routine Co_Fade(bool in);
  engine::Routine Co_LinkNotice();
  /// The session wants the next (or the same) level started under the overlay: true when the
  /// fade goes on out (no such level), false when it stays black (locked, or the level starts).
  bool GoToNextLevel();

  // --- the prize wheels ---
  SpinnerWheel& ActiveSpinner() { return IsBubbleSpin ? luckySpinner : bonusSpinner; }
  void OpenWheel(bool lucky, bool isFreeReward, int freeCount, WindowName previous);
  void ShowSpinLabel(SpinnerWheel& wheel);
  /// The wheel ready for another spin: close control for paid spins, spin control, "Stop"
  /// cleared.
  void ReadyForSpin(SpinnerWheel& wheel);
  void SpinStarted(SpinnerWheel& wheel);
  void ShowRewardEntries(SpinnerWheel& wheel, int multiplier);
  void DoubleSpinnerReward();
  /// A rewarded video from a wheel's window whose reward runs `earned`; with none ready, one is
  /// loaded for the next press.
  void ShowSpinnerVideo(std::string_view placement, std::function<void()> earned);
  /// The time skip shows while a paid bonus spin waits and the lucky countdown runs.
  void ShowTimeSkip();
  /// The string table's text for the key, its "{0}" replaced by the number.
  std::string Localized(std::string_view key, int number) const;
  engine::Routine Co_SpinnerGetAim();
  /// The reward counter runs from the value before the prize to the one after.
  int spinnerCountFrom_ = 0;
  int spinnerCountItem_ = -1;  // the item counted, -1 coins
  /// The balance, or the stock of the item counted.
  int SpinnerCounterValue() const;

  const SceneContext& context_;
  engine::RoutineHandle ieOpenWindow_;
  engine::RoutineHandle blackRoutine_;
  engine::RoutineHandle linkNoticeRoutine_;
  int backKeyListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards the links' outcomes
  engine::UiEvent<> tickListeners_;
};

}  // namespace game
