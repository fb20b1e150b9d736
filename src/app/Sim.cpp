// `plinkwhirl sim`: the real game scene, headless, driven through the calls a player's touches
// and button presses make, in the frames they make them.

#include <cmath>
#include <functional>
#include <map>
#include <ostream>

#include "app/GameScene.h"
#include "app/PlayControl.h"
#include "app/Sim.h"
#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "data/LevelFile.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace app {

namespace {

// A turn, the opening glide and the start popup each end well within this many game seconds;
// a run that does not is reported as it stands rather than hanging.
constexpr double kMaxSecondsPerWait = 60;

class SimRun {
 public:
  SimRun(engine::Engine& engine, game::GameManager& gm) : engine_(engine), gm_(gm) {}

  /// Frames until the shooter first takes a shot (the opening glide and the start popup are
  /// over) or the level is refused.
  bool WaitReady(const std::optional<std::string>& refused) {
    return RunUntilReady(engine_, gm_, kMaxSecondsPerWait, [&] { return refused.has_value(); });
  }

  SimTurn Play(const SimShot& shot) {
    game::BubbleShooter& shooter = *gm_.Context().shooter;
    SimTurn turn;
    if (auto* item = std::get_if<SimShot::Item>(&shot.what)) {
      turn.aim = shot.text;
      shooter.SpecialBubbleReady(item->num);
      DeclineItemWindow();
      return Finish(turn);
    }
    if (std::holds_alternative<SimShot::Continue>(shot.what) ||
        std::holds_alternative<SimShot::Decline>(shot.what)) {
      turn.aim = shot.text;
      Answer(std::holds_alternative<SimShot::Continue>(shot.what));
      return Finish(turn);
    }
    if (std::holds_alternative<SimShot::Cancel>(shot.what)) {
      turn.aim = shot.text;
      shooter.SpecialBubbleCancel();
      return Finish(turn);
    }
    if (std::holds_alternative<SimShot::Swap>(shot.what)) {
      turn.aim = shot.text;
      PressSwapPlace();
      RunUntilReady(engine_, gm_, kMaxSecondsPerWait);
      turn.color = shooter.bubbleColorNum[0];
      return Finish(turn);
    }
    turn.aim = AimText(shot);
    engine::Vec2 world = PointerTarget(shot);
    int before = gm_.BubblesOnBoard();
    if (gm_.Context().cellManager) gm_.Context().cellManager->lastLandCellControl = nullptr;
    gm_.bubblesAtTurnStart = before;
    Touch(world, &game::BubbleShooter::PointerDown);
    if (shooter.targetCellControl) turn.target = shooter.targetCellControl->cellNumber;
    turn.color = shooter.bubbleColorNum[0];
    const int readied = shooter.specialBubbleNumber;
    Touch(world, &game::BubbleShooter::PointerUp);
    RunUntilReady(engine_, gm_, kMaxSecondsPerWait);
    game::CellControl* landed =
        gm_.Context().cellManager ? gm_.Context().cellManager->lastLandCellControl : nullptr;
    if (landed) turn.landed = landed->cellNumber;
    // A colour bubble settles in the cell it landed in; an item shot never does.
    const bool settled = landed && readied == game::item::kNone;
    turn.popped = std::max(0, before + (settled ? 1 : 0) - gm_.bubblesAtTurnStart);
    turn.dropped = std::max(0, gm_.bubblesAtTurnStart - gm_.BubblesOnBoard());
    Finish(turn);
    turn.item = readied;  // the turn's end has put the shooter back to colour bubbles
    return turn;
  }

  bool Over() const { return LevelOver(gm_); }
  bool Offering() const { return gm_.CurrentWindow() == game::Window::OutOfShot; }
  bool Failed() const { return gm_.CurrentWindow() == game::Window::Fail; }

  /// Whether the entry can be played now: anything while the level is in play, only an answer
  /// while a continue is offered, nothing once the level is over.
  bool Takes(const SimShot& shot) const {
    if (!Over()) return true;
    return Offering() && (std::holds_alternative<SimShot::Continue>(shot.what) ||
                          std::holds_alternative<SimShot::Decline>(shot.what));
  }

  /// The coin balance the run starts with.

  /// The item stock the run starts with.
  void SetStock(const std::array<int, 4>& stock) {
    game::BubbleShooter& shooter = *gm_.Context().shooter;
    for (int k = 0; k < 4; ++k)
      shooter.SpecialBubbleCountControl(
          k, stock[static_cast<size_t>(k)] - shooter.specialBubbleCount[static_cast<size_t>(k)]);
  }

  /// The stored values of the keys a clear may write, absent ones left out.
  std::map<std::string, int> ClearKeyValues() const {
    std::map<std::string, int> values;
    for (const auto& key : gm_.ClearKeys())
      if (engine_.Prefs().HasKey(key.name))
        values[key.name] = game::keys::Read(engine_.Prefs(), key);
    return values;
  }

  /// Runs the clear sequence to its end: bonus shots fired, the clear window open and
  /// settled (and the reward window on a reward level).
  SimReport::Clear FinishClear(const std::map<std::string, int>& before) {
    engine_.RunUntil(
        [this] {
          const game::Window window = gm_.CurrentWindow();
          return !gm_.isClearAim &&
                 (window == game::Window::Clear || window == game::Window::ClearReward);
        },
        kMaxSecondsPerWait);
    SimReport::Clear clear{gm_.starCount, gm_.bonusShotCount, gm_.score};
    for (const auto& [key, value] : ClearKeyValues()) {
      auto was = before.find(key);
      if (was == before.end() || was->second != value) clear.saved[key] = value;
    }
    return clear;
  }

  SimReport::Daily Daily(int type) const {
    const game::keys::Key<bool>& flag = gm_.oKeyList[static_cast<size_t>(type)];
    return {type, std::string(flag.name), game::keys::Read(engine_.Prefs(), flag), gm_.rewardCoin,
            gm_.rewardItem};
  }

  void Report(SimReport& report) const {
    report.level = gm_.level;
    report.gridX = gm_.gridSizeX;
    report.gridY = gm_.gridSizeY;
    report.result = gm_.clear  ? "cleared"
                    : Failed() ? "failed"
                    : Over()   ? "out_of_shots"
                               : "playing";
    report.score = gm_.score;
    report.shotsLeft = gm_.Context().shooter->leftBubbleCount;
    report.coins = gm_.coin;
    report.items = gm_.Context().shooter->specialBubbleCount;
    if (!gm_.Context().pools) return;
    for (const game::CellControl* cell : gm_.Context().pools->cellControlPool) {
      if (!cell->BubbleOn) continue;
      game::CellCode code{true,
                          cell->specialBubbleNumber,
                          {std::max(cell->colorNumber[0], 0), cell->colorNumber[1]}};
      report.board.push_back(std::to_string(cell->cellNumber) + ":" + code.Encode());
    }
  }

 private:
  static nlohmann::ordered_json AimText(const SimShot& shot) {
    if (auto* aim = std::get_if<SimShot::Aim>(&shot.what)) {
      double whole = std::round(aim->degrees);
      if (whole == aim->degrees) return static_cast<int>(whole);
      return aim->degrees;
    }
    return shot.text;
  }

  engine::Vec2 PointerTarget(const SimShot& shot) const {
    if (auto* cell = std::get_if<SimShot::Cell>(&shot.what)) {
      const auto& pool = gm_.Context().pools->cellControlPool;
      if (cell->index < static_cast<int>(pool.size()))
        return pool[static_cast<size_t>(cell->index)]->node().WorldPosition();
      return {};
    }
    return AimPoint(*gm_.Context().shooter, std::get<SimShot::Aim>(shot.what).degrees);
  }

  /// One frame in which the finger touches the board at the world point (it goes to the screen
  /// and back, as a real touch does) and the shooter takes it.
  void Touch(engine::Vec2 world, void (game::BubbleShooter::*phase)()) {
    const engine::Vec2 screen = WorldToScreen(engine_, world).value_or(engine::Vec2{});
    game::BubbleShooter& shooter = *gm_.Context().shooter;
    engine_.Step([&] {
      shooter.pointerPosition = ScreenToWorld(engine_, screen);
      (shooter.*phase)();
    });
  }

  /// The offer's coin continue or its close; then frames until the answer has taken effect.
  void Answer(bool buy) {
    if (!Offering()) return;
    const int taken = gm_.moveMoreCount;
    PressButton([this, buy, taken] {
      if (buy)  // the offer's buy button gives its name for the log
        gm_.OnButton_Game_OutOfShots_Plus("continue_" + std::to_string(taken + 1));
      else
        gm_.OnButton_Game_OutOfShots_Close();
    });
    RunUntilReady(engine_, gm_, kMaxSecondsPerWait);
  }

  /// An item out of stock opens the item window: the run closes it and plays on.
  void DeclineItemWindow() {
    auto* ui = dynamic_cast<game::UIManager*>(gm_.Context().windowStack);
    engine::Node* window = ui ? ui->itemPlusWindow : nullptr;
    if (!window || !window->ActiveSelf()) return;
    engine_.RunUntil([&] { return gm_.CurrentWindow() != game::Window::Opening; },
                     kMaxSecondsPerWait);
    engine::Node* body = window->Find("Popup");
    auto* popup = body ? body->GetComponent<game::PopupManager>() : nullptr;
    if (popup) PressButton([popup] { popup->OnButton_Game_Close(); });
    RunUntilReady(engine_, gm_, kMaxSecondsPerWait);
  }

  /// A press where the swap control stands: while an item is readied that is the item's cancel
  /// (none for an item its gauge made free).
  void PressSwapPlace() {
    game::BubbleShooter& shooter = *gm_.Context().shooter;
    if (shooter.specialBubbleNumber == game::item::kNone)
      PressButton([&shooter] { shooter.BubbleChangeStart(); });
    else if (!shooter.readiedByGauge)
      PressButton([&shooter] { shooter.SpecialBubbleCancel(); });
  }

  /// A button's press: the finger goes down in one frame and comes up in the next, whose input
  /// step clicks it.
  void PressButton(const std::function<void()>& click) {
    engine_.Step();
    engine_.Step(click);
  }

  SimTurn& Finish(SimTurn& turn) const {
    turn.score = gm_.score;
    turn.combo = gm_.comboCount;
    turn.shotsLeft = gm_.Context().shooter->leftBubbleCount;
    turn.stars = gm_.starGet;
    turn.item = gm_.Context().shooter->specialBubbleNumber;
    turn.gauges = gm_.Context().shooter->itemGaugeValue;
    return turn;
  }

  engine::Engine& engine_;
  game::GameManager& gm_;
};

}  // namespace

int RunSim(const SimOptions& options, engine::Engine& engine, std::ostream& out,
           std::ostream& err) {
  std::string error;
  std::optional<std::vector<SimShot>> shots = ParseSimShots(options.shots, &error);
  std::optional<std::array<int, 4>> stock;
  if (shots && !options.items.empty()) stock = ParseSimItems(options.items, &error);
  if (!shots || (!options.items.empty() && !stock)) {
    err << "plinkwhirl sim: " << error << '\n';
    return 2;
  }
  std::optional<std::string> refused;
  GameSceneSettings settings;
  settings.dataDir = options.dataDir;
  if (options.dailyType > 0)
    settings.dailyMission = options.dailyType;
  else
    settings.levelFile = std::filesystem::path(options.levelFile);
  settings.onLevelRefused = [&refused](const std::string& why) { refused = why; };
  settings.randomSeed = options.seed;
  settings.headless = !options.withWindows;
  RegisterGameScene(engine.Scenes(), settings);
  if (options.coins) game::keys::Write(engine.Prefs(), game::keys::kCoin, *options.coins);
  // A sim plays the level alone: no tutorial hands out a free item, holds the shots or
  // shows a window only some runs have.
  game::GameManager::MarkEveryTutorialShown(engine.Prefs());
  engine::Scene* scene = engine.Scenes().LoadScene(kGameSceneName);
  auto* gm = scene ? scene->FindObjectOfType<game::GameManager>(true) : nullptr;
  if (!gm || !gm->Context().shooter) {
    err << "plinkwhirl sim: the game scene did not build\n";
    return 1;
  }
  engine.GameRandom().InitState(options.seed);

  SimRun run(engine, *gm);
  run.WaitReady(refused);
  if (refused) {
    err << "plinkwhirl sim: " << *refused << '\n';
    return 2;
  }
  if (stock) run.SetStock(*stock);
  if (options.onReady) options.onReady();
  const std::map<std::string, int> stored = run.ClearKeyValues();
  SimReport report;
  for (const SimShot& shot : *shots) {
    if (!run.Takes(shot)) break;
    report.turns.push_back(run.Play(shot));
  }
  if (gm->clear) report.clear = run.FinishClear(stored);
  run.Report(report);
  if (options.dailyType > 0) report.daily = run.Daily(options.dailyType);
  out << SimJson(report).dump() << '\n';
  return 0;
}

}  // namespace app
