// The session's own rules: the score count-up, the stars, the combo and the order of a turn.

#include "session/GameManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"

namespace {

// Records the turn's steps instead of reaching a board.
class RecordingGameManager : public game::GameManager {
 public:
  using GameManager::GameManager;
  // One entry for each step, the frame number first and then the name, such as "7 dropCheck", so a
  // comparison checks order and timing together.
  std::vector<std::string> steps;
  // The answer Turn_Ufos gives. With true, the turn runs the drop check and the board position a
  // second time.
  bool ufoLanded = false;
  /// The level in play, as its start popup leaves it.
  void Play() {
    EnterPhase(game::Phase::Starting);
    EnterPhase(game::Phase::Aiming);
  }
  // Frames the board still pretends to move. It is mutable because the const Turn_BoardMoving
  // counts it down.
  mutable int boardMovingFrames = 0;

 protected:
  void Turn_WebGroups() override { Note("webGroups"); }
  // Neither expected list below contains this step, so a turn that called it would fail them.
  void Turn_WebSpread() override { Note("webSpread"); }
  void Turn_Counters() override { Note("counters"); }
  void Turn_Clouds() override { Note("clouds"); }
  void Turn_Curtains() override { Note("curtains"); }
  void Turn_Masks() override { Note("masks"); }
  void Turn_Morphs() override { Note("morphs"); }
  void Turn_MorphBombs() override { Note("morphBombs"); }
  void Turn_DropCheck() override { Note("dropCheck"); }
  void Turn_BoardPosition() override { Note("boardPosition"); }
  void Turn_GlueBombs() override { Note("glueBombs"); }
  void Turn_ColorBombs() override { Note("colorBombs"); }
  bool Turn_Ufos() override {
    Note("ufos");
    return ufoLanded;
  }
  void Turn_BoardGrowth() override { Note("boardGrowth"); }
  // The value is tested before it is lowered: from 3 it answers true three times and then false.
  // Below zero it goes on answering false until a test sets it again.
  bool Turn_BoardMoving() const override { return boardMovingFrames-- > 0; }
  void Turn_ShootReady() override { Note("shootReady"); }
  // Just noted, with no window opened; the change to Failed and the cleared inGame come from the
  // manager's own code around this call.
  void FailWindowOpen() override { Note("failWindow"); }
  void PlusBubbleWindowOpen() override { Note("plusBubbleWindow"); }

 private:
  void Note(std::string step) {
    steps.push_back(std::to_string(engine().GetTime().FrameCount()) + " " + std::move(step));
  }
};

// A scene that holds nothing but the recording manager, so a turn runs with its real timing while
// its steps only leave notes. There is no shooter in the context, which the manager treats as
// having no shots left.
class GameManagerTest : public testing::Test {
 protected:
  GameManagerTest() {
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
    gm = &scene->Root().AddChild("GameManager").AddComponent<RecordingGameManager>(context);
    // This one step is also why the turns below are stamped from frame 1; the clear after it drops
    // anything noted during the start.
    engine.Step();  // the scene start
    gm->steps.clear();
  }
  // Frames until the turn is over; the frame count it took.
  int RunTurn() {
    // The limit of 600 frames, ten seconds, keeps a turn that never finishes from hanging the
    // test; nextTurning is then still true.
    int frames = 0;
    while (gm->nextTurning && frames < 600) {
      engine.Step();
      ++frames;
    }
    return frames;
  }
  // Members are destroyed in reverse order, so it must stay declared before the engine.
  game::SessionContext context;  // outlives the scene that keeps it
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  RecordingGameManager* gm = nullptr;
};

TEST_F(GameManagerTest, ScoreCountsUpInThousandsHundredsTensAndOnesOneStepAFrame) {
  // A unit is taken off while the rest is more than that unit. 2345 goes to 345 by two thousands,
  // to 45 by three hundreds, to 5 by four tens, and the last 5 by ones.
  EXPECT_EQ(game::GameManager::ScoreUpSteps(2345),
            (std::vector<int>{1000, 1000, 100, 100, 100, 10, 10, 10, 10, 1, 1, 1, 1, 1}));
  // Exactly 1000 is not "more than 1000": it goes by hundreds, tens and ones.
  std::vector<int> thousand(9, 100);
  thousand.insert(thousand.end(), 9, 10);
  thousand.insert(thousand.end(), 10, 1);
  EXPECT_EQ(game::GameManager::ScoreUpSteps(1000), thousand);
  EXPECT_TRUE(game::GameManager::ScoreUpSteps(0).empty());

  // Thresholds well above 2345, so no star is earned while the score counts up.
  gm->maxScore = 10000;
  gm->starScore = {9000, 9500, 9900};
  gm->ScoreUp(2345);
  gm->DisplayScoreUp(2345);
  std::vector<int> shown{gm->displayScore};
  // 2345 takes 14 steps. The first has shown already, so 20 frames give the other 13 and then 7
  // gains of zero, which proves that the count stops.
  for (int frame = 0; frame < 20; ++frame) {
    engine.Step();
    shown.push_back(gm->displayScore);
  }
  std::vector<int> gains;
  for (size_t i = 1; i < shown.size(); ++i) gains.push_back(shown[i] - shown[i - 1]);
  EXPECT_EQ(shown.front(), 1000);  // the first step shows at once
  EXPECT_EQ(gains, (std::vector<int>{1000, 100, 100, 100, 10, 10, 10, 10, 1, 1,
                                     1,    1,   1,   0,   0,  0,  0,  0,  0, 0}));
  EXPECT_EQ(gm->score, 2345);
}

TEST_F(GameManagerTest, RoutinesRunningTogetherEachAddTheirOwnPoints) {
  gm->maxScore = 10000;
  gm->starScore = {9000, 9500, 9900};
  // These take 12, 12, 15 and 19 steps, so 30 frames finish them all. If a routine wrote its own
  // target instead of adding, the sum of 310 would not come out.
  for (int points : {30, 30, 150, 100}) gm->DisplayScoreUp(points);
  engine.RunFrames(30);
  EXPECT_EQ(gm->displayScore, 310);
}

TEST_F(GameManagerTest, StarsNeedAScoreStrictlyAboveTheirThresholdHighestFirst) {
  struct Case {
    int displayScore;
    std::vector<int> starsInOrder;  // the star each check awards, until none is left
  };
  const Case cases[] = {
      {999, {}}, {1000, {}}, {1001, {0}}, {2500, {1, 0}}, {3001, {2, 1, 0}}, {2000, {0}},
  };
  for (const Case& c : cases) {
    gm->starScore = {1000, 2000, 3000};
    gm->maxScore = 4000;
    gm->starGet = {};
    gm->displayScore = c.displayScore;
    std::vector<int> awarded;
    // A check awards at most one star, so three checks are needed for all of them; the fourth
    // shows that nothing more comes.
    for (int check = 0; check < 4; ++check) {
      auto before = gm->starGet;
      gm->CheckStarIntro();
      for (int k = 0; k < 3; ++k)
        if (gm->starGet[k] != before[k]) awarded.push_back(k);
    }
    EXPECT_EQ(awarded, c.starsInOrder) << "display score " << c.displayScore;
  }
}

TEST_F(GameManagerTest, TheTurnRunsItsStepsInOrderAndIgnoresASecondCall) {
  gm->boardMovingFrames = 3;
  gm->NextTurn(false);
  gm->NextTurn(false);  // a second report of the same turn starts nothing
  EXPECT_TRUE(gm->nextTurning);
  RunTurn();
  // 0.1 s before the drop check, 0.1 s before the growth, then three frames the board moves.
  const std::vector<std::string> expected = {
      "1 webGroups",  "1 counters",   "1 clouds",       "1 curtains",      "1 masks",
      "1 morphs",     "1 morphBombs", "7 dropCheck",    "7 boardPosition", "7 glueBombs",
      "7 colorBombs", "7 ufos",       "13 boardGrowth", "16 shootReady",   "16 plusBubbleWindow"};
  EXPECT_EQ(gm->steps, expected);
  EXPECT_FALSE(gm->nextTurning);
}

TEST_F(GameManagerTest, ADelayedTurnWaitsLongerAndAUfoRepeatsTheDropCheck) {
  gm->ufoLanded = true;
  gm->clear = true;
  // The delay puts the drop check 18 frames after the start, 0.3 s instead of 0.1 s. The growth
  // still follows 6 frames later, and with no moving frames set the shooter is ready in that same
  // frame. The clear flag keeps the offer off the end of the list.
  gm->NextTurn(true);
  RunTurn();
  const std::vector<std::string> expected = {
      "1 webGroups",      "1 counters",       "1 clouds",       "1 curtains",
      "1 masks",          "1 morphs",         "1 morphBombs",   "19 dropCheck",
      "19 boardPosition", "19 glueBombs",     "19 colorBombs",  "19 ufos",
      "19 dropCheck",     "19 boardPosition", "25 boardGrowth", "25 shootReady"};
  EXPECT_EQ(gm->steps, expected);
}

TEST_F(GameManagerTest, OutOfShotsOffersMoreThenFailsButNeverAfterAClear) {
  struct Case {
    bool clear;
    bool plusBubble;
    const char* last;  // the turn's last step
    bool inGameAfter;
    game::Phase phaseAfter;
  };
  using enum game::Phase;
  // A clear wins whatever plusBubble says. Without one, plusBubble decides between the offer
  // (false) and the failure (true). The phase stays Aiming in the offer's row because the override
  // only notes the call.
  const Case cases[] = {{true, false, "shootReady", true, Aiming},
                        {true, true, "shootReady", true, Aiming},
                        {false, false, "plusBubbleWindow", true, Aiming},
                        {false, true, "failWindow", false, Failed}};
  for (const Case& c : cases) {
    gm->steps.clear();
    gm->clear = c.clear;
    gm->plusBubble = c.plusBubble;
    gm->Play();
    gm->NextTurn(false);  // no shooter here: no shots left
    RunTurn();
    ASSERT_FALSE(gm->steps.empty());
    std::string last = gm->steps.back();
    // Cuts the frame number off, since these cases are about the last step and not its time.
    EXPECT_EQ(last.substr(last.find(' ') + 1), c.last) << c.clear << c.plusBubble;
    EXPECT_EQ(gm->inGame, c.inGameAfter);
    EXPECT_EQ(gm->CurrentPhase(), c.phaseAfter);
  }
}

TEST_F(GameManagerTest, AShotFliesFromTheShotToTheStartOfItsTurn) {
  using enum game::Phase;
  gm->ShotFired();  // outside a level: nothing flies
  EXPECT_EQ(gm->CurrentPhase(), Idle);
  gm->Play();
  ASSERT_EQ(gm->CurrentPhase(), Aiming);
  gm->ShotFired();
  EXPECT_EQ(gm->CurrentPhase(), Flying);
  gm->Pause();
  EXPECT_EQ(gm->CurrentPhase(), Paused);
  gm->Resume();
  // Resume returns to the phase that was interrupted and not simply to Aiming; otherwise the
  // player could shoot again while a bubble is in the air.
  EXPECT_EQ(gm->CurrentPhase(), Flying);
  gm->NextTurn(false);  // the shot landed
  EXPECT_EQ(gm->CurrentPhase(), ResolvingTurn);
  RunTurn();
  EXPECT_EQ(gm->CurrentPhase(), Aiming);
}

// The combo, with a real shooter: ShootReady breaks it after a turn without pops.
class ComboTest : public GameManagerTest {
 protected:
  // The base fixture is constructed first, so its scene already exists when the shooter is built
  // into it.
  ComboTest() : shooter(game::BuildBubbleShooter(scene->Root())) {
    shooter.gameManager = gm;
    context.shooter = &shooter;
  }
  // A turn as the board ends it: the shot clears comboCountUp, the pops raise it.
  void Turn(int pops) {
    // Several pops raise the combo once, because the first sets the flag. ShootReady then finds
    // the flag still false only after a turn without pops.
    gm->comboCountUp = false;
    for (int i = 0; i < pops; ++i) gm->ComboCountUp();
    shooter.ShootReady();
  }
  game::BubbleShooter& shooter;
};

TEST_F(ComboTest, RisesOncePerTurnAndBreaksAfterATurnWithoutPops) {
  Turn(3);
  EXPECT_EQ(gm->comboCount, 1);
  Turn(5);
  EXPECT_EQ(gm->comboCount, 2);
  Turn(0);
  EXPECT_EQ(gm->comboCount, 0);
}

TEST_F(ComboTest, AFullLaserGaugeKeepsTheCombo) {
  Turn(3);
  Turn(3);
  // With the gauge at 1, the plain turn that follows leaves the combo at 2 instead of breaking it.
  shooter.itemGaugeValue[1] = 1;
  Turn(0);
  EXPECT_EQ(gm->comboCount, 2);
}

TEST_F(ComboTest, SevenComboTurnsFillTheLaserGaugeAndAPlainTurnBeforeThatDrainsIt) {
  // Two seconds of frames, to let the gauge reach its new value before it is read or raised again.
  auto settle = [&] {
    for (int f = 0; f < 120; ++f) engine.Step();
  };
  for (int t = 0; t < 6; ++t) {
    Turn(2);
    settle();
  }
  // Six turns at 0.15 each. The sum of floats may miss 0.9 slightly, hence the tolerance.
  EXPECT_NEAR(shooter.itemGaugeValue[1], 0.9f, 1e-4f);
  Turn(0);
  settle();
  EXPECT_EQ(shooter.itemGaugeValue[1], 0);
  for (int t = 0; t < 7; ++t) {
    Turn(2);
    settle();
  }
  EXPECT_EQ(shooter.itemGaugeValue[1], 1) << "0.15 x 7 = 1.05, shown as full";
  Turn(0);
  settle();
  EXPECT_EQ(shooter.itemGaugeValue[1], 1) << "a full gauge is not drained";
}

}  // namespace
