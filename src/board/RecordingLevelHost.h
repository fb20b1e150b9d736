#pragma once
// A level host that only records what the board and the shooter report: the stand-in for
// GameManager in tests and benchmarks of the board and the shooter. Allocates nothing.

#include "board/LevelHost.h"
#include "engine/Component.h"

namespace game {

class RecordingLevelHost : public engine::Component, public LevelHost {
 public:
  int nextTurns = 0;
  bool lastNextTurnDelay = false;
  int scored = 0;
  int scoreCalls = 0;
  int displayed = 0;
  int levelClears = 0;
  int missionLabel = -1;
  int move10 = 0;
  int shotsFired = 0;

  void ShotFired() override { ++shotsFired; }
  void NextTurn(bool delay) override {
    ++nextTurns;
    lastNextTurnDelay = delay;
  }
  void ScoreUp(int points) override {
    scored += points;
    ++scoreCalls;
  }
  void DisplayScoreUp(int points) override { displayed += points; }
  void ComboCountUp() override {
    if (comboCountUp) return;
    ++comboCount;
    comboCountUp = true;
  }
  void LevelClear() override {
    ++levelClears;
    clear = true;
  }
  void SetMissionLabel(int bubblesLeft) override { missionLabel = bubblesLeft; }
  void ShowMove10() override { ++move10; }
  void VibrationLight() override {}
  void VibrationMedium() override {}
  void VibrationSuccess() override {}
};

}  // namespace game
