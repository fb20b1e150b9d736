#pragma once
// What the session asks of the UI above it: the window stack, the level map it scrolls, the
// lobby pager, the notch insets and the text table. The ui layer implements these (UIManager,
// LevelMap, Page_Swiper, NotchScreen, LanguageManager) and the scene hands them over; the
// session sits below the UI and reaches it only through this.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiEvent.h"
#include "progress/LobbyEvents.h"
#include "session/ScreenAdaptation.h"
#include "session/WindowName.h"

namespace engine {
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CSVReader;

/// A window name; nullopt is "no window" (before the lobby has loaded, or nothing to return to).
using WindowName = std::optional<Window>;

/// The window stack and the black fade (UIManager).
class WindowStack {
 public:
  virtual ~WindowStack() = default;

  // --- plain fields, as the session polls them ---
  /// Which logical window takes input; "" while one is opening.
  WindowName currentWindow;
  /// Daily missions: one being opened (the mission window takes a type then), the one in play,
  /// and its type (1 normal .. 4 super hard).
  bool isDailyMission = false;
  bool isPlayingDailyMission = false;
  int dailyMissionType = 0;
  /// The shop page's stock label per item (0 bomb, 1 rainbow, 2 lightning, 3 laser).
  std::array<engine::Text*, 4> shopItemLabels{};
  /// The lobby tab highlight, and the tab buttons in page order (shop, map, settings).
  engine::RectTransform* img_main_select = nullptr;
  std::vector<engine::RectTransform*> mainTabButtons;
  /// The screen-dependent values; ResolutionSet fills them.
  ScreenAdaptation screen;

  /// True while the window name is "" (a window is opening): guarded handlers do nothing.
  bool IsWindowOpening() const { return currentWindow == Window::Opening; }

  // --- what the session hands on ---
  /// Sets the window name after a short delay in real time, "" meanwhile.
  virtual void OpenWindow(const WindowName& screen,
                          const WindowName& prevScreen = std::nullopt) = 0;
  /// Queues the object to be shown when the next fade is fully black.
  virtual void OpenWindow(engine::Node& window) = 0;
  /// Queues the object to be hidden at that moment.
  virtual void CloseWindow(engine::Node& window) = 0;
  /// Restarts the black fade.
  virtual void BlackOnOff() = 0;
  /// Shows the overlay fully black at once.
  virtual void ShowBlackAtOnce() = 0;
  /// Pops the window in (its body scales up); with doNotScale to 1.
  virtual void Open_Popup_Aim(engine::Node& window, bool doNotScale) = 0;
  /// Hides the window.
  virtual void Close_Popup_Aim(engine::Node& window) = 0;
  /// The level start popup of level.
  virtual void MissionWindowOpen(int level) = 0;
  /// The lobby's loading cover, map and grid, then "main".
  virtual void DrawSplashAndLoad() = 0;
  /// Game time scale 0 (pause) or 1.
  virtual void TimePause(bool pause) = 0;
  /// The start-up of the window stack.
  virtual void Initialize() = 0;
  /// Runs the camera and UI scale set-up into screen for the session's inputs.
  virtual void ResolutionSet(ResolutionInputs in) = 0;
  /// The lobby's piggy bank button and window show the stored fill.
  virtual void RefreshPiggyBank() = 0;
  /// The reward countdowns' tick, once per real-time second of the play clock.
  virtual void TimeCount() = 0;
  /// The reward countdowns' catch-up with the time away (the app back from the background).
  virtual void CheckCountTime() = 0;
  /// The debug panel's reset: every reward countdown 0 (ready), kept and stored.
  virtual void ResetCountTime() = 0;

  // --- lobby events ---
  /// Seconds until the daily bonus gift can be claimed; 0 or less: it can.
  virtual int DailyBonusCountdown() const = 0;
  /// Opens the window of an introduction (or the pass or piggy window after a clear) as the
  /// lobby's own button does, even while another window is opening; NextMission and None open
  /// nothing here.
  virtual void OpenEventPopup(lobby::EventPopup window) = 0;
};

/// The lobby's level map (LevelMap).
class LevelMapView {
 public:
  virtual ~LevelMapView() = default;
  /// The level count was read.
  virtual void SetLevelCount() = 0;
  /// Redraws every level button.
  virtual void RefreshButtons() = 0;
  /// Scrolls to the level to play and refreshes the shortcut.
  virtual void LevelScrollPosSet() = 0;
  /// The play shortcut's label and hard badge.
  virtual void RefreshShortcut() = 0;
};

/// The lobby's pager (Page_Swiper).
class PageView {
 public:
  virtual ~PageView() = default;
  /// Turns to page.
  virtual void SetPage(int page) = 0;
};

/// The screen's safe area (NotchScreen).
class NotchInsets {
 public:
  virtual ~NotchInsets() = default;
  /// The insets in canvas units; Initialize measures them.
  float notchSizeTopCanvas = 0;
  float notchSizeBottomCanvas = 0;
  /// Measures the safe area for a canvas canvasHeight high and moves the listed rectangles.
  virtual void Initialize(float canvasHeight) = 0;
};

/// The game's text table in the language in use (LanguageManager).
class TextCatalog {
 public:
  virtual ~TextCatalog() = default;
  /// Raised after each change of language: code-made labels ask for their text again.
  engine::UiEvent<> onLanguageChanged;
  /// Reads the table through the session's reader and applies the stored language.
  virtual void Initialize(CSVReader& reader) = 0;
  /// The row's text in the language in use; the key itself when no row has it.
  virtual std::string Text(std::string_view key) const = 0;
  /// The row's text with its "{0}" replaced by the number ("Level {0}" → "Level 7").
  virtual std::string Format(std::string_view key, int number) const = 0;
};

}  // namespace game
