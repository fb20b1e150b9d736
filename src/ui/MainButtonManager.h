#pragma once
// The lobby's and the level's own buttons: the pause button, the lobby tabs, the play
// shortcut, and the buttons of features this build does not have yet (kept hidden).

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace game {

struct SceneContext;

class MainButtonManager : public engine::Component {
 public:
  /// The managers the buttons act on come from the scene's context, which outlives them.
  explicit MainButtonManager(const SceneContext& context) : context_(context) {}

  /// Lobby popups by the left buttons (0 piggy bank, 1 daily bonus) and the right ones (0
  /// season pass, 4 free coins), and the level's popups (0 the pause popup).
  std::vector<engine::Node*> leftItemPopup;
  std::vector<engine::Node*> rightItemPopup;
  std::vector<engine::Node*> ingamePopup;
  /// The maker's page of games in the store.
  std::string moreGamesUrl = "https://plinkwhirl.example/store/developer";

  /// ShowPausePopup.
  void OnButton_Pause();
  /// Scroll sound, the pause popup popped in, window "pause"; the game runs on through the
  /// 0.3 s pop-in and pauses when it ends.
  void ShowPausePopup();
  /// The same, pausing at once.
  void ShowResumePopup();
  /// The lobby's play shortcut: the level map opens the level to play.
  void OnButton_Shortcut();
  /// Opens moreGamesUrl (the link notice shows when it cannot be opened).
  void OnButton_MoreGames();
  /// A lobby tab: the pager to page, window "main" on the map and "setting" on a side page
  /// (so the back key brings the pager back to the map).
  void OnButton_Main_Tab(int page);
  /// The piggy bank window (leftItemPopup[0]) popped in with the scroll sound, window
  /// "piggy_bank".
  void OnButton_PiggyBank();

  /// The season pass window (rightItemPopup[0]), popped in at scale 1 with the scroll sound;
  /// nothing while the clear sequence animates. Before the pass opens (30 cleared levels) the
  /// button only refuses with the error sound.
  void OnButton_PremiumPass();
  /// A button whose feature is not in this build: logged as a warning.
  static void NotInThisBuild(const std::string& handler);

 private:
  const SceneContext& context_;
};

}  // namespace game
