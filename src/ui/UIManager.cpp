/*
 * Runs the windows around the game: it tracks which window is current, fades the screen through
 * black while objects are swapped, opens popups and the mission window, covers loading, and
 * applies the stored settings. The current window's name decides what the back key does, and it
 * changes through a delayed coroutine, so code that opens a popup also calls OpenWindow. Objects
 * queued for a swap wait in two pools until the screen is black. Initialize must run before the
 * level map's mission callback and the page swap can work. Most references are optional and tested
 * before use.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "common/LogPrefix.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "ui/LanguageManager.h"
#include "ui/LevelMap.h"

namespace game {

namespace {

constexpr int kFadeSteps = 10;  // 11 alphas each way: 0, 0.1, … 1

bool Showing(const engine::Node* node) {
  return node && node->ActiveInHierarchy();
}

// leaveOutLast drops children from the end: with three children and a value of 1, only the first
// two are looked at. A missing parent counts as nothing showing.
bool AnyChildShowing(const engine::Node* parent, int leaveOutLast) {
  if (!parent) return false;
  for (int i = 0; i < parent->ChildCount() - leaveOutLast; ++i)
    if (Showing(parent->Child(i))) return true;
  return false;
}

using Indicators = std::vector<engine::Node*> UIManager::*;

/// A stored switch, its mirror and its indicators.
struct Switch {
  keys::Key<int> key;
  // Pointers to members let OptionSet and FlipSwitch treat all the settings alike; a new setting
  // needs a row in the table below, not a branch in either.
  bool UIManager::*mirror;
  Indicators onObjects;
  Indicators offObjects;
};

// In the order they are applied.
const Switch kSwitches[] = {
    {keys::kSoundOn, &UIManager::soundOn, &UIManager::soundOnObject, &UIManager::soundOffObject},
    {keys::kVibrationOn, &UIManager::vibrationOn, &UIManager::vibrationOnObject,
     &UIManager::vibrationOffObject},
    {keys::kNotificationOn, &UIManager::notificationOn, &UIManager::notificationOnObject,
     &UIManager::notificationOffObject},
    {keys::kMusicOn, &UIManager::bgmOn, &UIManager::bgmOnObject, &UIManager::bgmOffObject},
};

/// The switches are stored as integers; only 1 is on.
bool StoredOn(engine::PrefsStore& prefs, const keys::Key<int>& key) {
  return keys::Read(prefs, key) == 1;
}

/// Letters, digits and "-_.~" (ASCII, whatever the locale) pass through URL escaping.
bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

void ShowAll(const std::vector<engine::Node*>& nodes, bool show) {
  for (engine::Node* node : nodes)
    if (node) node->SetActive(show);
}

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

/// Rides on an object queued for the fade: its token expires when the object is destroyed.
class FadeQueueToken : public engine::Component {
 public:
  // The component holds the owning pointer, while queue entries can only test whether it has
  // expired. That lets an entry outlive its object without keeping it alive.
  std::shared_ptr<int> token = std::make_shared<int>(0);
};

// The standard sRGB curve, with its straight part near black; an input of 0.5 gives about 0.214.
float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

// --- set-up ---

void UIManager::Awake() {
  TakeReferences();
}

// Called from Awake and again from Initialize, so a manager that joins the context between the two
// is still picked up.
void UIManager::TakeReferences() {
  FillMissing(gameManager, context_.gameManager);
  FillMissing(levelMap, context_.levelMap);
  FillMissing(audioManager, context_.audio);
}

void UIManager::Initialize() {
  // Comes first because the steps below use the references: the level map and game manager get
  // their callbacks here.
  TakeReferences();
  OptionSet();
  RefreshPiggyBank();
  // The callback is set only when empty, so one installed earlier stays. The same holds for
  // mainPageSwap below.
  if (levelMap && !levelMap->openMissionWindow)
    levelMap->openMissionWindow = [this](int level) { MissionWindowOpen(level); };
  if (!mainPageSwap && gameManager)
    mainPageSwap = [gm = gameManager](int page) { gm->Main_Page_Swap(page); };
  CheckCountTime();
}

void UIManager::OnEnable() {
  backKeyListener_ = engine().Events().AddBackKeyListener([this] { OnBackKey(); });
}

void UIManager::OnDisable() {
  engine().Events().RemoveBackKeyListener(backKeyListener_);
}

void UIManager::Update() {
  if (levelMapScrollClamp) levelMapScrollClamp();
  engine().Services().urls->Poll();
}

// --- window names ---

void UIManager::OpenWindow(const WindowName& screen, const WindowName& prevScreen) {
  // Pause is never remembered as the previous window; coming from it leaves the previous window
  // empty.
  prevWindow = currentWindow == Window::Pause ? std::nullopt : currentWindow;
  // Only the newest request may finish. An older one still in its delay would otherwise wake later
  // and put its own window name over the newer one.
  StopCoroutine(ieOpenWindow_);
  ieOpenWindow_ = StartCoroutine(Co_OpenWindowRoutine(screen, prevScreen), "OpenWindowRoutine");
  if (sendAnalyticsScene) sendAnalyticsScene(currentWindowReport);
}

engine::Routine UIManager::Co_OpenWindowRoutine(WindowName screen, WindowName prevScreen) {
  if (screen) {
    // While the name is Opening, BackActionFor answers Nothing, so the back key is ignored until
    // the delay has passed. The wait is in real seconds and so also ends while the game is paused.
    currentWindow = Window::Opening;
    currentWindowReport = WindowText(*screen);
    co_await engine::WaitRealSeconds{openWindowDelay};
    currentWindow = screen;
  } else {
    currentWindow = prevWindow;
  }
  // A previous window named by the caller replaces the one OpenWindow noted, but only once the
  // delay is over.
  if (prevScreen) prevWindow = prevScreen;
}

// --- black fade ---

void UIManager::BlackOnOff() {
  // A call during a fade starts the routine afresh. Objects not yet swapped stay in their pools
  // and are handled by the new run.
  StopCoroutine(blackRoutine_);
  blackRoutine_ = StartCoroutine(Co_BlackOnOffRoutine(), "BlackOnOffRoutine");
}

// In linear colour space the brightness left over, 1 - a, is converted instead of the alpha
// itself: a = 0.5 leaves 0.5, which becomes about 0.214, so the result is about 0.786. The ends 0
// and 1 stay as they are.
float UIManager::CorrectedAlpha(float a, bool linearColorSpace) {
  a = engine::Clamp01(a);
  return linearColorSpace ? 1 - SrgbToLinear(1 - a) : a;
}

void UIManager::SetBlackAlpha(float a) {
  if (blackImage) blackImage->SetAlpha(a);
}

void UIManager::ShowBlackAtOnce() {
  if (!blackImage) return;
  blackImage->node().SetActive(true);
  SetBlackAlpha(1);
}

void UIManager::HideBlack() {
  if (blackImage) blackImage->node().SetActive(false);
}

engine::Routine UIManager::Co_Fade(bool in) {
  for (int i = 0; i <= kFadeSteps; ++i) {
    // One step a frame, so the fade's length follows the frame rate. Fading in counts 0 to 10,
    // fading out 10 to 0.
    int step = in ? i : kFadeSteps - i;
    SetBlackAlpha(CorrectedAlpha(static_cast<float>(step) / kFadeSteps, linearColorSpace));
    co_await engine::NextFrame{};
  }
}

engine::Routine UIManager::Co_BlackOnOffRoutine() {
  if (blackImage) blackImage->node().SetActive(true);
  // The flag serves one fade and is cleared on use. GoToNextLevel sets it when the screen is
  // already black, where fading in again would show the scene for a moment.
  if (skipBlackFirstHalf) {
    skipBlackFirstHalf = false;
    engine::log::Info("skipBlackFirstHalf");
  } else {
    co_await Co_Fade(true);
  }
  while (GridLoading()) co_await engine::WaitSeconds{gridLoadingDelay};
  // Full black is set for both branches, and one frame passes so that it is drawn before the
  // objects change beneath it.
  SetBlackAlpha(1);
  co_await engine::NextFrame{};

  // Opening comes before closing, so an object in both pools ends up hidden.
  Swap(openWindowPool, true);
  Swap(closeWindowPool, false);

  // On a first start the black goes at once, with no fade out, and a pending goToNextLevel is left
  // untouched.
  if (keys::Read(engine().Prefs(), keys::kFirstStart)) {
    HideBlack();
    co_return;
  }
  if (gameManager && gameManager->goToNextLevel && !GoToNextLevel()) co_return;  // stays black
  co_await Co_Fade(false);
  HideBlack();
}

QueuedWindow UIManager::Queued(engine::Node& window) {
  // One token per object: queuing the same window again reuses the component, and all its entries
  // expire together.
  auto* life = window.GetComponent<FadeQueueToken>();
  if (!life) life = &window.AddComponent<FadeQueueToken>();
  return QueuedWindow{&window, life->token};
}

void UIManager::Swap(std::vector<QueuedWindow>& pool, bool show) {
  // Taken out first: showing an object may queue others for the next fade.
  std::vector<QueuedWindow> due;
  due.swap(pool);
  // The token is tested before the pointer is used, because w.node no longer points at anything
  // once the object is gone.
  for (const QueuedWindow& w : due)
    if (!w.alive.expired() && !w.node->IsDestroyed()) w.node->SetActive(show);
}

bool UIManager::GridLoading() const {
  return context_.cellMaker && context_.cellMaker->isGridLoading;
}

// Returns true only when the running fade should go on to clear the screen. False means the black
// stays, either because the level is locked or because the level start takes the fade over. The
// request is cleared first, so each one is acted on once.
bool UIManager::GoToNextLevel() {
  GameManager& gm = *gameManager;
  gm.goToNextLevel = false;
  // The level after the last cleared one is open: with 5 cleared, level 6 passes and level 7 is
  // refused.
  if (keys::Read(engine().Prefs(), keys::kClearLevel) + 1 < gm.level) {
    // Not unlocked: the screen stays black.
    if (audioManager) audioManager->ErrorSoundPlay();
    gm.VibrationLight();
    return false;
  }
  // Past the last level there is nothing to start, so the fade simply clears again.
  if (gm.level > gm.levelCount) {
    engine::log::Info("HERE ==========");
    return true;
  }
  // The level start fades again from full black once its board has loaded.
  skipBlackFirstHalf = true;
  gm.GameStart();
  return false;
}

// --- popups ---

void UIManager::Open_Popup_Aim(engine::Node& window, bool doNotScale) {
  engine::log::Info("{}{}", LogPrefix(), window.name);
  // The first child is the part that grows; the window around it appears at full size. A window
  // without children is only switched on.
  engine::Node* body = window.Child(0);
  if (body) {
    // A tween left from an earlier opening would fight the new one. The scale drops to 0 before
    // the window shows, so the body is not seen at its old size.
    engine().Tweens().Kill(*body);
    body->SetLocalScale(0);
  }
  window.SetActive(true);
  if (!body) return;
  engine::Vec2 to = doNotScale ? engine::Vec2{1, 1} : currentScaleVector;
  // Runs in real time, so a popup also opens while TimePause holds the time scale at 0.
  engine().Tweens().Scale(*body, to, kPopupAimSeconds).SetEase(engine::Ease::OutBack).SetRealTime();
}

void UIManager::Close_Popup_Aim(engine::Node& window) {
  window.SetActive(false);
}

void UIManager::ItemPlusWindowOpen(int num) {
  // Checked before anything changes, because num is used as an index below; a bad number leaves
  // the window as it was.
  if (num < 0 || num >= static_cast<int>(itemPlusWindowContents.size())) {
    engine::log::Error("{}no item {} to offer", LogPrefix(), num);
    return;
  }
  // All entries are hidden first, so that at most the chosen one shows, whichever was offered
  // before.
  for (engine::Node* entry : itemPlusWindowContents)
    if (entry) entry->SetActive(false);
  if (engine::Node* entry = itemPlusWindowContents[static_cast<size_t>(num)])
    entry->SetActive(true);
  ScrollSound();
  if (itemPlusWindow) Open_Popup_Aim(*itemPlusWindow, false);
  OpenWindow(Window::MoreSpecialBubble);
}

void UIManager::RateWindowOpen() {
  OpenWindow(Window::Rate);
  if (rateWindow) Open_Popup_Aim(*rateWindow, false);
  if (thanksWindow) thanksWindow->SetActive(false);
}

void UIManager::Rated() {
  keys::Write(engine().Prefs(), keys::kRateUs, true);
}

void UIManager::LanguageWindowOpen() {
  ScrollSound();
  if (languageWindow) Open_Popup_Aim(*languageWindow, false);
  OpenWindow(Window::Language);
}

// --- the mission window ---

void UIManager::MissionWindowOpen(int level) {
  GameManager* gm = gameManager;
  if (!gm) {
    engine::log::Error("{}no game manager: the mission window stays shut", LogPrefix());
    return;
  }
  // For a daily mission the argument is a mission type, not a level number; the level comes from
  // the stored mission. This path skips the lock check and does not open the mission window.
  if (isDailyMission) {
    // A daily mission opens under its type; the caller plays on.
    dailyMissionType = level;
    ShowMissionLevel(mission::MissionLevel(engine().Prefs(), gm->dailyMissionCount));
    gm->isPixelLevel = false;
    return;
  }
  isPlayingDailyMission = false;
  const int clearLevel = keys::Read(engine().Prefs(), keys::kClearLevel);
  // Tested before ShowMissionLevel, so a refused level leaves the game manager's current level
  // alone.
  if (LevelMap::IsLevelLocked(level, clearLevel, gm->levelCount, gm->csvReader.isLevelEditor)) {
    if (audioManager) audioManager->ErrorSoundPlay();
    gm->VibrationLight();
    return;
  }
  engine::log::Info("MissionWindowOpen {}", level);
  ShowMissionLevel(level);
  const LevelSummary row = LevelCatalog::SummaryOf(gm->levelSummaries, level);
  // Only difficulty 1 gets the hard look. Both groups are set each time, so the look of the level
  // opened before does not linger.
  const bool hard = row.difficulty == 1;
  ShowAll(missionNormalLook, !hard);
  ShowAll(missionHardLook, hard);
  gm->isPixelLevel = row.isPixelLevel;
  if (missionWindow) Open_Popup_Aim(*missionWindow, false);
  ScrollSound();
  OpenWindow(Window::Mission);
}

void UIManager::ShowMissionLevel(int level) {
  // Showing a level also selects it in the game manager. There is no null check here:
  // MissionWindowOpen has returned by now when the manager is missing.
  gameManager->level = level;
  if (missionTitleText) {
    const LanguageManager* languages = context_.languages;
    const std::string word = languages ? languages->Text("Level") : "Level";
    missionTitleText->SetText(fmt::format("{} {}", word, level));
  }
  const int stars = keys::Read(engine().Prefs(), keys::ClearStarCount(level));
  // With 2 stars the first two objects light up and the third goes dark, since 2 > 2 is false.
  for (int k = 0; k < 3; ++k) SetActive(missionStarObject[static_cast<size_t>(k)], stars > k);
}

// --- loading ---

void UIManager::DrawSplashAndLoad() {
  StartCoroutine(Co_DrawSplashAndLoad(), "DrawSplashAndLoad");
}

engine::Routine UIManager::Co_DrawSplashAndLoad() {
  GameManager* gm = gameManager;
  CellMaker* maker = gm ? gm->Context().cellMaker : nullptr;
  auto buildGrid = [gm, maker] {
    if (maker) maker->CreateGrid(gm->gridSizeX, gm->gridSizeY);
  };
  // The level editor builds its grid at once, with no cover, no waiting and no lobby.
  if (gm && gm->csvReader.isLevelEditor) {
    SetActive(titlePanel, false);
    if (maker) maker->isEditor = true;
    buildGrid();
  } else {
    SetActive(titlePanel, true);
    if (maker) {
      if (!maker->loadingGage && loadingGauge) {
        maker->loadingGage = loadingGauge;
        maker->titleGagePosition = loadingGauge->node().LocalPosition();  // where the cover has it
      }
      maker->SetLoadingStatus(true);
    }
    // Gives the cover a frame to appear before the work beneath it starts.
    co_await engine::NextFrame{};
    if (levelMap) levelMap->LevelScrollPosSet();
    co_await engine::WaitSeconds{0.5f};
    buildGrid();
    while (maker && maker->isLoading) co_await engine::NextFrame{};
    SetActive(titlePanel, false);
    // The first start may already be on its way into level 1.
    if (!gm || !gm->inGame) OpenWindow(Window::Main);
    if (audioManager) audioManager->BGMSoundPlay();
  }
  co_await engine::NextFrame{};
  // The builder's later additions must not draw on a gauge that goes with the panel.
  if (maker && maker->loadingGage == loadingGauge) maker->loadingGage = nullptr;
  if (titlePanel) titlePanel->Destroy();
  // Cleared because the panel is destroyed; SetActive above skips null, so later use of the panel
  // does nothing.
  titlePanel = nullptr;
  loadingGauge = nullptr;
}

// --- screen adaptation ---

void UIManager::ResolutionSet(ResolutionInputs in) {
  // The inputs arrive by value, so these changes stay local. With a canvas scaler its own figures
  // replace the caller's; without one the caller's stand.
  if (canvasScaler) {
    in.matchWidthOrHeight = canvasScaler->matchWidthOrHeight;
    in.referenceHeight = canvasScaler->referenceResolution.y;
    if (engine::RectTransform* rect = canvasScaler->node().Rect()) in.canvasSize = rect->Size();
  }
  in.tabButtonCount = static_cast<int>(mainTabButtons.size());
  screen.ResolutionSet(engine().GetScreen(), in);
  // Copied here because Open_Popup_Aim grows popups to this scale; popups opened earlier keep the
  // one they had.
  currentScaleVector = screen.currentScaleVector;
  // A width of 0 or less leaves the highlight as laid out; otherwise only its width changes.
  if (img_main_select && screen.tabHighlightWidth > 0)
    img_main_select->SetSizeDelta({screen.tabHighlightWidth, img_main_select->SizeDelta().y});
  if (levelMap) levelMap->ResolutionSet(screen.currentRatio);
}

// --- settings ---

void UIManager::OptionSet() {
  // The stored values are the source and the mirrors are overwritten from them, so changing a
  // mirror alone does not last past the next call.
  for (const Switch& s : kSwitches) {
    const bool on = StoredOn(engine().Prefs(), s.key);
    this->*s.mirror = on;
    ShowAll(this->*s.onObjects, on);
    ShowAll(this->*s.offObjects, !on);
  }
  engine::Audio& audio = engine().GetAudio();
  audio.SetEffectsMuted(!soundOn);
  audio.SetMusicMuted(!bgmOn);
  if (pushAgree) pushAgree(notificationOn);
}

bool UIManager::FlipSwitch(const char* key) {
  // Found by the text of its name. An unknown key returns false and writes nothing.
  const Switch* s = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                 [key](const Switch& s) { return s.key.name == key; });
  if (s == std::end(kSwitches)) {
    engine::log::Error("{}no setting \"{}\" to switch", LogPrefix(), key);
    return false;
  }
  // Anything other than 1 counts as off, so a stored 0 or 2 flips to 1, and 1 flips to 0.
  const bool on = !StoredOn(engine().Prefs(), s->key);
  keys::Write(engine().Prefs(), s->key, on ? 1 : 0);
  // Every setting is applied again, not just this one. It runs before the return, so the caller's
  // sound or vibration already meets the new state.
  OptionSet();
  return on;
}

void UIManager::SoundOnOff() {
  // The pop plays only on switching on, after the effects have been unmuted, and so lets the
  // player hear the change.
  if (FlipSwitch(keys::kSoundOn.name.data())) PopSound();
}

void UIManager::MusicOnOff() {
  FlipSwitch(keys::kMusicOn.name.data());
}

void UIManager::VibrationOnOff() {
  if (FlipSwitch(keys::kVibrationOn.name.data()) && gameManager) gameManager->VibrationMedium();
}

void UIManager::NotificationOnOff() {
  if (FlipSwitch(keys::kNotificationOn.name.data())) PopSound();
}

void UIManager::SettingsToggle(int num) {
  switch (num) {
    case 0:
      return SoundOnOff();
    case 1:
      return VibrationOnOff();
    case 2:
      return NotificationOnOff();
    case 3:
      return MusicOnOff();
    default:
      engine::log::Error("{}no setting {}", LogPrefix(), num);
  }
}

bool UIManager::KoreanDevice() const {
  return engine().Services().device->Facts().language == "ko";
}

void UIManager::OpenLink(const std::string& url) {
  // The answer may come after this manager is gone. The weak pointer is tested before
  // ShowLinkNotice, so the captured this is not used then.
  std::weak_ptr<bool> alive = alive_;
  engine().Services().urls->Open(url, [this, alive](bool opened) {
    if (!opened && !alive.expired()) ShowLinkNotice();
  });
}

void UIManager::ShowLinkNotice() {
  if (!linkNotice) return;
  // A new failure restarts the wait, so the notice stays its full time from the latest one and an
  // older routine cannot hide it early. The routine relies on the null check above.
  StopCoroutine(linkNoticeRoutine_);
  linkNoticeRoutine_ = StartCoroutine(Co_LinkNotice(), "LinkNotice");
}

engine::Routine UIManager::Co_LinkNotice() {
  Open_Popup_Aim(*linkNotice, false);
  co_await engine::WaitRealSeconds{linkNoticeSeconds};
  linkNotice->SetActive(false);
}

void UIManager::ReviewURLOpen() {
  OpenLink(storeDetailsUrl + applicationId);
}

void UIManager::OpenTermsOfService() {
  OpenLink(KoreanDevice() ? termsUrlKorean : termsUrlEnglish);
}

void UIManager::OpenPrivacyPolicy() {
  OpenLink(KoreanDevice() ? privacyUrlKorean : privacyUrlEnglish);
}

void UIManager::SendMail() {
  const engine::DeviceFacts& device = engine().Services().device->Facts();
  std::string group = keys::Read(engine().Prefs(), keys::kAbTestGroup);
  if (group.empty()) group = "A";
  const std::string subject = fmt::format("{} CS Report", displayName);
  const std::string body = "Please write your questions.\r\n\r\n\r\n\r\nDevice : " + device.model +
                           "\r\nOS : " + device.operatingSystem + "\r\nVersion : v" +
                           device.appVersion + "-" + group;
  // Subject and body are escaped separately, so that their spaces, line breaks and any & or =
  // cannot be read as parts of the link.
  OpenLink(fmt::format("mailto:{}?subject={}&body={}", supportAddress, EscapeURL(subject),
                       EscapeURL(body)));
}

std::string UIManager::EscapeURL(std::string_view url) {
  std::string escaped;
  for (const char c : url) {
    if (IsUnreserved(c))
      escaped += c;
    else
      escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return escaped;
}

// --- time and the back key ---

void UIManager::TimePause(bool pause) {
  engine::Time& time = engine().GetTime();
  float scale = pause ? 0.f : 1.f;
  // Repeated calls do nothing and log nothing. Resuming sets the scale to 1, not to whatever it
  // was before the pause.
  if (time.TimeScale() == scale) return;
  engine::log::Info(
      pause ? "================================= PAUSE ================================="
            : "================================= PLAY =================================");
  time.SetTimeScale(scale);
}

bool UIManager::IsEnableShowPause() const {
  // True when no child of the game popup layer shows, and also when there is no such layer.
  return !AnyChildShowing(gameManager ? gameManager->gamePopupCanvas : nullptr, 0);
}

void UIManager::OnBackKey() {
  if (scene().Name() != kLevelEditorScene) {
    // In the level editor scene the back key only leaves a test play, and only when both callbacks
    // are set.
    BackButton();
  } else if (editorTestPlaying && editorTestPlaying() && unloadGameSceneEditor) {
    unloadGameSceneEditor();
  }
}

UIManager::BackAction UIManager::BackActionFor(const WindowName& window) {
  if (window == Window::InGame) return BackAction::PressPause;
  if (window == Window::Main) return BackAction::OpenQuit;
  if (window == Window::Setting) return BackAction::BackToLevelMap;
  // Opening, the popups' own names and an empty window all end here, so the back key does not
  // close them.
  return BackAction::Nothing;
}

void UIManager::BackButton() {
  switch (BackActionFor(currentWindow)) {
    case BackAction::Nothing:
      return;
    case BackAction::PressPause:
      if (Showing(mainCanvas)) return;  // the lobby is still leaving
      // Set before the button is pressed, so a second back press finds Opening and does nothing.
      currentWindow = Window::Opening;
      if (pauseButton) pauseButton->Invoke();
      return;
    case BackAction::OpenQuit:
      // The lobby popup layer's last child is not a popup of its own (it stays up).
      if (AnyChildShowing(gameManager ? gameManager->mainPopupCanvas : nullptr, 1)) return;
      currentWindow = Window::Opening;
      ScrollSound();
      OpenWindow(Window::Quit);
      if (quitWindow) Open_Popup_Aim(*quitWindow, false);
      return;
    case BackAction::BackToLevelMap:
      if (mainPageSwap) mainPageSwap(1);
      OpenWindow(Window::Main);
      return;
  }
}

void UIManager::ScrollSound() {
  if (audioManager) audioManager->ScrollSoundPlay();
}

void UIManager::PopSound() {
  if (audioManager) audioManager->PopSoundPlay();
}

}  // namespace game
