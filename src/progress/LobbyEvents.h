#pragma once
// The lobby's one-time introductions and the player's test group, on plain data. After a clear
// the game may stop on the way to the next level's mission window to introduce a feature (once,
// at a fixed count of cleared levels), or to show a pass level-up or a full piggy bank; these
// rules say which window comes. The test group decides which level set a player reads.
//
//   lobby::CheckEventPopup({.clearLevel = 9, .isNext = true})   // DailyBonus, mark it shown
//   lobby::TestGroup("", true, 40.f, 33, 33)                    // "B"

#include <array>
#include <string>
#include <string_view>

#include "progress/PlayerPrefsKeys.h"

namespace game::lobby {

/// The windows the event check opens: an introduction's, the next level's mission window, or
/// none.
enum class EventPopup { None, NextMission, DailyBonus, Rate, PiggyBank, LuckySpinner, PremiumPass };

/// One introduction: the count of cleared levels it comes at, its window, and the key that says
/// it was shown (the rate window's is set by an answer, not by showing it).
struct Introduction {
  int clearLevel;
  EventPopup window;
  keys::Key<bool> shownOnce;
};

inline constexpr std::array<Introduction, 5> kIntroductions{{
    {9, EventPopup::DailyBonus, keys::kPopupDailyReward},
    {20, EventPopup::Rate, keys::kRateUs},
    {22, EventPopup::PiggyBank, keys::kPopupPiggy},
    {26, EventPopup::LuckySpinner, keys::kPopupDailySpin},
    {31, EventPopup::PremiumPass, keys::kPopupPremiumPass},
}};

/// The introduction at that count of cleared levels; null at any other count.
const Introduction* IntroductionAt(int clearLevel);

/// An introduction is due: one comes at the count and its key is still false.
bool IsEventLevel(int clearLevel, bool introductionShown);

/// What the event check looks at.
struct EventState {
  /// "CLEAR_LEVEL" when the check runs.
  int clearLevel = 0;
  /// The key of the introduction at clearLevel (ignored at other counts).
  bool introductionShown = false;
  /// The season pass levelled up and has a reward to take.
  bool passRewardWaiting = false;
  /// This clear filled the piggy bank.
  bool piggyFullThisTime = false;
  /// The check follows the clear window's next button (false: its close button).
  bool isNext = false;
  /// The level cleared is a main level; a daily mission's number has no next level to open.
  bool mainLevel = true;
};

/// What the event check does.
struct EventOutcome {
  EventPopup open = EventPopup::None;
  /// The window stands between the clear and the next level's mission window: closing it leads
  /// on to that window.
  bool isEventPopup = false;
  /// The introduction's key becomes true.
  bool markShown = false;
  /// The piggy bank's full mark of this clear is used up.
  bool clearPiggyFull = false;
};

/// At an introduction's count: its window while its key is false (the rate window's key stays
/// as it is), the next mission window once it is true. At any other count: the pass window
/// while a pass reward waits, else the piggy window of a full bank, else the next mission window
/// after the next button, else nothing. After a daily mission no next mission window opens.
EventOutcome CheckEventPopup(const EventState& state);

/// The groups a player can be in; a group names a folder of level files.
inline constexpr std::array<std::string_view, 3> kTestGroups{"A", "B", "C"};

/// The player's group: the stored one when it is a group; otherwise "A" while the test is
/// inactive, else by the draw from [0, max]: "A" below percentA, "B" when percentB is above
/// draw - percentA, else "C". A stored text that is no group (a damaged store) is drawn anew,
/// since it would name a folder.
std::string TestGroup(std::string_view stored, bool active, float draw, float percentA,
                      float percentB);

/// The folder the level files are read from: "LevelData", or "LevelData/<group>" while the test
/// is active.
std::string LevelFolder(bool testActive, std::string_view group);

/// The settings page's version label: "ver.<version>", with "-<group>" while the test is active.
std::string VersionLabel(std::string_view version, bool testActive, std::string_view group);

}  // namespace game::lobby
