// The turn after every shot, the score with its animated display, the combo and the stars.

#include <algorithm>
#include <cmath>

#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Ui.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"

namespace game {

namespace {

constexpr const char* kStarEmpty = "UI_Img_Star_bg";
constexpr const char* kStarEarned = "UI_Img_Star";
// The fly-in star moves this far per frame and lands within kStarLandDistance of its place.
constexpr float kStarStep = 4;
constexpr float kStarLandDistance = 6;
constexpr float kStarScalePerUnit = 0.014f;
// Combo: each combo turn fills the laser gauge by this much.
constexpr float kComboLaserGauge = 0.15f;

}  // namespace

// --- the turn ---

void GameManager::NextTurn(bool delay) {
  // A turn in progress swallows further calls. BeginTurn raises the flag inside the routine and
  // EndTurn lowers it as the routine's last step, so it also covers all the waits between.
  if (nextTurning) return;
  nextTurnRoutine_ = StartCoroutine(Co_NextTurnRoutine(delay), "NextTurnRoutine");
  int turnPops = CellPopCount();
  int totalPops = keys::Add(engine().Prefs(), keys::kTotalPop, turnPops);
  CheckPopAchievements(turnPops, totalPops);
}

engine::Routine GameManager::Co_NextTurnRoutine(bool delay) {
  webCount = 0;
  BeginTurn();
  bubblesAtTurnStart = BubblesOnBoard();
  Turn_WebGroups();
  // Webs spread only after a turn that popped nothing. This must be read before popCount is
  // cleared on the next line for the coming shot.
  if (popCount == 0 && webCount > 0) Turn_WebSpread();
  popCount = 0;
  Turn_Counters();
  Turn_Clouds();
  Turn_Curtains();
  Turn_Masks();
  Turn_Morphs();
  Turn_MorphBombs();
  // This delay comes on top of the usual one below rather than replacing it.
  if (delay) co_await engine::WaitSeconds{nextTurnStartDelay};
  co_await engine::WaitSeconds{nextTurnDelay};
  Turn_DropCheck();
  Turn_BoardPosition();
  Turn_GlueBombs();
  Turn_ColorBombs();
  // Ufos act after the first drop check, so when any were launched the check and the board
  // position are done again for the board they leave behind.
  if (Turn_Ufos()) {
    Turn_DropCheck();
    Turn_BoardPosition();
  }
  co_await engine::WaitSeconds{nextTurnDelay};
  Turn_BoardGrowth();
  // The shooter is made ready only once the board has stopped moving.
  co_await engine::WaitWhile{[this] { return Turn_BoardMoving(); }};
  Turn_ShootReady();
  // The shots are checked before EndTurn. If the level has failed here, EndTurn finds a phase
  // other than ResolvingTurn and does not put it back to Aiming.
  if (!clear && LeftBubbleCount() < 1) Turn_OutOfShots();
  EndTurn();
}

void GameManager::Turn_OutOfShots() {
  if (plusBubble) {
    EnterPhase(Phase::Failed);
    FailWindowOpen();
  } else {
    PlusBubbleWindowOpen();
  }
}

// --- score ---

void GameManager::ScoreUp(int points) {
  // The real score rises at once, while displayScore catches up frame by frame through
  // DisplayScoreUp.
  score += points;
}

void GameManager::DisplayScoreUp(int points) {
  if (points <= 0) return;
  StartCoroutine(Co_ScoreUpRoutine(points), "ScoreUpRoutine");
}

std::vector<int> GameManager::ScoreUpSteps(int points) {
  std::vector<int> steps;
  for (int left = points; left > 0;) {
    // The comparisons are strict, so the count slows down towards its end. 1230 gives one step of
    // 1000, two of 100, two of 10 and ten of 1: 15 steps that add up to 1230.
    int step = left > 1000 ? 1000 : left > 100 ? 100 : left > 10 ? 10 : 1;
    steps.push_back(step);
    left -= step;
  }
  return steps;
}

engine::Routine GameManager::Co_ScoreUpRoutine(int points) {
  for (int step : ScoreUpSteps(points)) {
    // Routines for different gains may overlap. Each adds only its own steps, so the display still
    // ends at the right sum.
    displayScore += step;
    ShowScore();
    CheckStarIntro();
    co_await engine::NextFrame{};
  }
}

void GameManager::ShowScore() {
  if (scoreLabel) scoreLabel->SetText(ScoreString(displayScore));
  if (scoreGauge) scoreGauge->SetPercent(static_cast<float>(displayScore) / std::max(maxScore, 1));
}

std::string GameManager::ScoreString(int value) {
  return std::to_string(value);
}

void GameManager::CheckStarIntro() {
  // Goes from the highest star down and starts at most one per call, so when one step passes two
  // thresholds the lower star follows on a later call. A score equal to the threshold does not yet
  // earn the star.
  for (int k = 2; k >= 0; --k) {
    if (starGet[k] || displayScore <= starScore[k]) continue;
    starGet[k] = true;
    StarIntro(k);
    return;
  }
}

void GameManager::StarIntro(int num) {
  starRoutines_[num] = StartCoroutine(Co_StarIntro(num), "StarIntro");
}

engine::Routine GameManager::Co_StarIntro(int num) {
  engine::Node* effect = starIntroEffect[num];
  engine::Node* target = starIntroTarget[num];
  if (context_.audio) context_.audio->StarSoundPlay(num);
  if (effect && target) {
    effect->SetLocalPosition(starPosition);
    effect->SetLocalScale(starScale[num]);
    effect->SetActive(true);
    co_await engine::WaitSeconds{starIntroDelay};
    // The direction is taken once and the distance is measured anew each frame. From 15 units away
    // the star goes to 11, 7 and 3, and stops there because 3 is within the landing distance.
    engine::Vec2 direction = (target->WorldPosition() - effect->WorldPosition()).Normalized();
    for (float d;
         (d = (target->WorldPosition() - effect->WorldPosition()).Length()) > kStarLandDistance;) {
      // The size shrinks with the distance left: 1.4 at 100 units, 0.7 at 50.
      effect->SetLocalScale(kStarScalePerUnit * d);
      effect->SetWorldPosition(effect->WorldPosition() + direction * kStarStep);
      co_await engine::NextFrame{};
    }
    effect->SetActive(false);
  } else {
    // With no star to fly in, the same delay is kept before the star image changes.
    co_await engine::WaitSeconds{starIntroDelay};
  }
  if (starEndEffect[num]) starEndEffect[num]->SetActive(true);
  if (topStarImage[num]) topStarImage[num]->SetSprite(kStarEarned);
  co_await engine::WaitSeconds{0.5f};
  if (starEndEffect[num]) starEndEffect[num]->SetActive(false);
}

void GameManager::ResetStars() {
  for (int k = 0; k < 3; ++k) {
    if (topStarImage[k]) topStarImage[k]->SetSprite(kStarEmpty);
    // The marker stays between 0.1 and 0.9 of the gauge: a star at 300 of 10000 would sit at 0.03
    // and is placed at 0.1. The lower bound of 1 on maxScore avoids dividing by zero.
    if (starSlider[k])
      starSlider[k]->SetPercent(
          std::clamp(static_cast<float>(starScore[k]) / std::max(maxScore, 1), 0.1f, 0.9f));
    if (starIntroEffect[k]) starIntroEffect[k]->SetActive(false);
    if (starEndEffect[k]) starEndEffect[k]->SetActive(false);
  }
  starGet = {};
}

// --- combo ---

void GameManager::ComboCountUp() {
  // Counts at most once until comboCountUp is lowered again, however many times it is called.
  if (comboCountUp) return;
  comboCountUp = true;
  ++comboCount;
  // Once the gauge is full, the label and the gauge stay as they are, but comboCount still rises
  // and is still reported below.
  if (LaserGauge() < 1) {
    if (comboCountLabel) comboCountLabel->SetText(std::to_string(comboCount) + "COMBO!");
    FillLaserGauge(kComboLaserGauge);
    if (comboCount > 1 && comboCountObject) {
      // Switching the object off and on makes it start afresh even if it is still showing from the
      // previous combo.
      comboCountObject->SetActive(false);
      comboCountObject->SetActive(true);
    }
  }
  CheckComboAchievements(comboCount);
}

// --- haptics ---

namespace {

template <class Kind>
void Vibrate(engine::Engine& engine, Kind kind) {
  // Vibrates only when the stored setting is exactly 1 and the platform offers haptics; otherwise
  // the call has no effect.
  if (keys::Read(engine.Prefs(), keys::kVibrationOn) != 1) return;
  if (auto& haptics = engine.Services().haptics) kind(*haptics);
}

}  // namespace

void GameManager::VibrationLight() {
  Vibrate(engine(), [](engine::Haptics& h) { h.Light(); });
}
void GameManager::VibrationMedium() {
  Vibrate(engine(), [](engine::Haptics& h) { h.Medium(); });
}
void GameManager::VibrationSuccess() {
  Vibrate(engine(), [](engine::Haptics& h) { h.Success(); });
}

// --- hooks of later features ---

void GameManager::CheckPopAchievements(int, int) {
  // Achievements fill this: the tiers of a turn's pops and of "TOTAL_POP".
}

void GameManager::CheckComboAchievements(int) {
  // Achievements fill this: the combo tiers.
}

}  // namespace game
