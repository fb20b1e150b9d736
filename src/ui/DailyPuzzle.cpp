/*
 * Shows one row per mission type and starts the mission a player picks. Refresh redraws everything
 * from the stored clear flags, the clear level and the game manager's mission count; it runs at
 * Start, on later enables and before the window opens. Starting is left to the game manager, which
 * may refuse.
 */
#include "ui/DailyPuzzle.h"

#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Graphic.h"
#include "progress/DailyMission.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "ui/LanguageManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void DailyPuzzle::Start() {
  started_ = true;
  Refresh();
}

// Skipped until Start has run, which does the first refresh itself.
void DailyPuzzle::OnEnable() {
  if (started_) Refresh();
}

bool DailyPuzzle::Cleared(int type) const {
  // Indexed by the type itself, while rows uses type - 1: type 1 reads flag 1 but fills row 0.
  return keys::Read(engine().Prefs(), mission::kClearFlags[static_cast<size_t>(type)]);
}

void DailyPuzzle::Refresh() {
  const GameManager* gm = context_.gameManager;
  // Without a game manager the count is 0, which hides the lobby button and keeps MissionLevel
  // from being asked; the rows then show level 0.
  const int count = gm ? gm->dailyMissionCount : 0;
  engine::PrefsStore& prefs = engine().Prefs();
  Show(lobbyButton, count > 0 && keys::Read(prefs, keys::kClearLevel) >= kShownFromLevel);
  const int level = count > 0 ? mission::MissionLevel(prefs, count) : 0;
  // Starts true and turns false at the first type not cleared, so the lobby mark needs every type
  // done.
  bool allCleared = true;
  for (int type = 1; type <= mission::kTypes; ++type) {
    const DailyPuzzleRow& row = rows[static_cast<size_t>(type - 1)];
    const bool cleared = Cleared(type);
    allCleared = allCleared && cleared;
    if (row.level)
      row.level->SetText(context_.textCatalog ? context_.textCatalog->Format("Level {0}", level)
                                              : "Level " + std::to_string(level));
    const RewardEntry reward = mission::RewardOf(type);
    row.reward.Show(&reward, 1);
    Show(row.play, !cleared);
    Show(row.cleared, cleared);
  }
  Show(lobbyCleared, allCleared);
}

void DailyPuzzle::OnButton_DailyPuzzle() {
  UIManager* ui = context_.ui;
  if (ui && ui->IsWindowOpening()) return;
  if (context_.audio) context_.audio->ScrollSoundPlay();
  Refresh();
  if (!ui) return;
  if (window) ui->Open_Popup_Aim(*window, false);
  ui->OpenWindow(Window::DailyPuzzle);
}

void DailyPuzzle::OnButton_DailyMission_Start(int type) {
  UIManager* ui = context_.ui;
  GameManager* gm = context_.gameManager;
  if (!ui || !gm || ui->IsWindowOpening()) return;
  // The mission starts under the fade; the window goes with the lobby it covers.
  if (!gm->DailyMissionStart(type)) return;
  if (window) ui->Close_Popup_Aim(*window);
}

}  // namespace game
