/*
 * Decides which window the lobby opens after a clear, and which level folder and version label go
 * with the player's test group. CheckEventPopup looks for an introduction at the level count
 * first, and only then weighs a pass reward, a full piggy bank and the next mission. The rules
 * just return flags: saving the shown key and clearing the piggy mark is up to the caller.
 */
#include "progress/LobbyEvents.h"

#include <algorithm>

#include <fmt/format.h>

namespace game::lobby {

const Introduction* IntroductionAt(int clearLevel) {
  const auto* row =
      std::find_if(kIntroductions.begin(), kIntroductions.end(),
                   [clearLevel](const Introduction& r) { return r.clearLevel == clearLevel; });
  return row == kIntroductions.end() ? nullptr : row;
}

bool IsEventLevel(int clearLevel, bool introductionShown) {
  return IntroductionAt(clearLevel) && !introductionShown;
}

EventOutcome CheckEventPopup(const EventState& state) {
  const EventPopup next = state.mainLevel ? EventPopup::NextMission : EventPopup::None;
  if (const Introduction* row = IntroductionAt(state.clearLevel)) {
    // Returning here skips the pass and piggy checks at an introduction's count, so a full bank's
    // mark stays set.
    if (state.introductionShown) return {.open = next};
    return {.open = row->window,
            .isEventPopup = state.isNext,
            .markShown = row->window != EventPopup::Rate};
  }
  if (state.passRewardWaiting)
    return {.open = EventPopup::PremiumPass, .isEventPopup = state.isNext};
  if (state.piggyFullThisTime)
    return {.open = EventPopup::PiggyBank, .isEventPopup = state.isNext, .clearPiggyFull = true};
  return {.open = state.isNext ? next : EventPopup::None};
}

std::string TestGroup(std::string_view stored, bool active, float draw, float percentA,
                      float percentB) {
  if (std::find(kTestGroups.begin(), kTestGroups.end(), stored) != kTestGroups.end())
    return std::string(stored);
  if (!active) return "A";
  if (draw < percentA) return "A";
  // With 33 and 33, a draw of 40 leaves 7 and gives B; a draw of 66 leaves 33, which percentB does
  // not exceed, and gives C.
  if (percentB > draw - percentA) return "B";
  return "C";
}

std::string LevelFolder(bool testActive, std::string_view group) {
  return testActive ? fmt::format("LevelData/{}", group) : "LevelData";
}

std::string VersionLabel(std::string_view version, bool testActive, std::string_view group) {
  return testActive ? fmt::format("ver.{}-{}", version, group) : fmt::format("ver.{}", version);
}

}  // namespace game::lobby
