#pragma once
// Sits on the body of a popup (the first child of the popup's window, the dimmed backdrop):
// keeps the body at the device popup scale, presses the popup's close button on the back key,
// and carries the buttons' handlers of lobby and level popups.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "session/WindowName.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class GameManager;
class UIManager;
struct SceneContext;

class PopupManager : public engine::Component {
 public:
  /// The managers come from the scene's context, which outlives the popup: read there at each
  /// press, so a popup built before the context is complete still finds them.
  explicit PopupManager(const SceneContext& context) : context_(context) {}

  /// The window hidden on close; the body's parent when not set.
  engine::Node* parentObject = nullptr;
  /// The popup's close button: the back key presses it while it shows. May be absent.
  engine::Button* backButton = nullptr;
  /// Keep the body (and scalerOthers) at the device popup scale.
  bool useScaler = true;
  std::vector<engine::Node*> scalerOthers;

  /// The body and every scalerOthers entry to the device popup scale.
  void SetPopupScale();
  /// Hides parentObject.
  void Parent_Close();

  // --- lobby popups ---
  /// The generic close: nothing over another lobby popup ("rate", "language" …); otherwise
  /// hides the window, scroll sound and window name `window`; an introduction's window then
  /// leads on to the next level's mission window.
  void OnButton_Main_Close(Window window);
  /// The mission window's play: hides it and starts the level with game time running.
  void OnButton_Main_Play();
  /// The language popup's close: back to "setting".
  void OnButton_Main_Language_Close();
  /// The rate popup: rate (store page, "rate_thanks"), opinion (mail, "mission"), and their
  /// closes (back to "mission"); as an introduction, opinion and the rate close lead on to the
  /// next level's mission window.
  void OnButton_Main_RateUs();
  void OnButton_Main_Opinion();
  void OnButton_Main_RateUs_Close();
  void OnButton_Main_Opinion_Close();

  // --- the pause popup ---
  /// Resume: window "in_game", game time running.
  void OnButton_Game_Close();
  /// Retry: the level restarts under the fade, window "game_ready".
  void OnButton_Game_Retry();
  /// Quit: back to the lobby under the fade, window "main".
  void OnButton_Game_Quit();

  // --- the item window ---
  /// Buys 3 of item num when the balance is at least its price (the stock first, then the
  /// price taken), back to "in_game"; with less, nothing and the window stays. Whether it was
  /// bought.
  bool OnButton_Game_ItemPlus(int num);

  // --- the clear window (each does nothing while the clear animates or a window opens) ---
  /// Close: back to the lobby under the fade, window "main"; also nothing over the reward
  /// window or the season pass.
  void OnButton_Game_Clear_Close();
  /// Retry: the level starts again under the fade, window "game_ready".
  void OnButton_Game_Clear_Retry();
  /// Next: the next level under the fade, window "game_ready"; on the last level, as close.
  /// When an introduction is due, the pass levelled up with a reward, or the piggy bank
  /// filled: back to the lobby, where that window opens a moment later.
  void OnButton_Game_Clear_Next();
  /// The reward window's close and claim: the reward flies to the counter, back to "clear".
  void OnButton_Game_Reward_Close();

  // --- the piggy bank's coin box animation ---
  /// Skips it to the clear window; nothing once that has started.
  void OnButton_Game_PiggySkip();

  // --- the prize wheels ---
  /// The lucky wheel's spin control.
  void OnButton_Main_Spin_Stop();
  /// The bonus wheel's spin control; false when the balance cannot pay a paid spin.
  bool OnButton_Main_Bonus_Spin_Stop();
  /// Collects the lucky prize.
  void OnButton_Main_Spin_Reward_Close();
  /// Prepares the wheels again, then collects the bonus prize.
  void OnButton_Main_Bonus_Spin_Close();
  /// Closes the wheel without spinning, back to "main".
  void OnButton_Main_Spin_Close();

  // --- the item tutorials (PopupManagerTutorial.cpp; nothing while a window opens) ---
  /// The tutorial's OK (and the back key): the popup closes, window "tutorialSplash", then back
  /// to play with the taught item free.
  void OnButton_Game_TutorialOff();
  /// The taught item's button inside the tutorial: the tutorial closes and item index is
  /// readied at once, without a cancel button.
  void OnButton_TutorialItem(int index);
  // --- the bubble tutorial (PopupManagerBubbleTutorial.cpp) ---
  /// Closes it with the scroll sound, stores that its kind was explained and goes on: to an
  /// item tutorial that is showing, else to play.
  void OnButton_Game_BubbleTutorialOff();

 protected:
  /// parentObject when unset, and the popup scale when the body's differs.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  /// The scene's managers: a popup is only built in a scene that has them, so a press checks
  /// once that they are there.
  UIManager& Ui() const;
  GameManager& Game() const;
  /// Window name "", the window hidden, the scroll sound.
  void CloseQuietly();
  void ScrollSound();
  /// The clear window takes the press: not animating, no window opening.
  bool ClearWindowReady() const;
  /// The way back to the lobby the clear window's close and last-level next share; the due
  /// lobby event opens at once.
  void LeaveClearToLobby();
  /// An introduction's window closed: the next level's mission window follows.
  void LeadOnAfterIntroduction();
  const SceneContext& context_;
  int backKeyListener_ = 0;
  engine::Vec2 appliedScale_{1, 1};
};

}  // namespace game
