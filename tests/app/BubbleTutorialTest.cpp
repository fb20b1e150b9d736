// The bubble tutorials in the built game: which kind a level start explains, what closing the
// popup stores, and a newcomer's walk through every shipped level.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "board/CellManager.h"
#include "common/GlobalDefine.h"
#include "common/LogLines.h"
#include "common/TutorialTables.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LanguageManager.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

using game::Window;
using Kind = std::pair<int, int>;  // layer, kind

constexpr Kind kNone{-1, -1};

std::string KindName(Kind kind) {
  return fmt::format("{}_{}", kind.first, kind.second);
}

// A small level without items (so no item tutorial comes first): the cells' codes in order.
fs::path WriteLevel(int level, const std::vector<std::string>& cells) {
  static int written = 0;
  const fs::path file =
      fs::temp_directory_path() /
      fmt::format("{}-{}.csv", testing::UnitTest::GetInstance()->current_test_info()->name(),
                  ++written);
  std::string codes;
  for (const std::string& cell : cells) codes += (codes.empty() ? "" : ";") + cell;
  std::ofstream(file) << "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,"
                         "STAR_SCORE_1,STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,"
                         "GROUP_COLOR,MATCH_RATE,GRID_X,GRID_Y\n"
                      << level << "," << codes
                      << ",20,x,0,100,200,300,400,0,x0000,XXXXX,4,0.5,11,64\n";
  return file;
}

// A red bubble; with a layer-0 or layer-1 kind.
const std::string kRed = "O-1-10x";
std::string Layer0(int kind) {
  return fmt::format("O{:02}-1{}", kind, kind == 2 ? "01" : "0x");
}
std::string Layer1(int kind) {
  return fmt::format("O-1{:02}0x", kind);
}

// The built game on a fresh profile whose first start plays a level file.
class TutorialGame {
 public:
  ~TutorialGame() {
    for (const fs::path& file : files_) fs::remove(file);
  }
  explicit TutorialGame(bool withPictures = true)
      : game(engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}}) {
    if (withPictures) {
      EXPECT_TRUE(game.engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"}));
    }
    scene = game.LoadGame();
    gm = scene->FindObjectOfType<game::GameManager>(true);
    ui = scene->FindObjectOfType<game::UIManager>(true);
  }

  /// The level start's end: the window it left, in play or a tutorial.
  game::WindowName Settled() {
    for (int frame = 0; frame < 60 * 40 && !Started(); ++frame) game.engine.Step();
    return ui->currentWindow;
  }
  bool Started() const {
    return ui->currentWindow == Window::InGame || ui->currentWindow == Window::Tutorial;
  }
  /// The first start, playing these cells as level `level`.
  game::WindowName Play(int level, const std::vector<std::string>& cells) {
    gm->levelFile = Written(level, cells);
    return Settled();
  }
  /// The pause popup's retry, the level's file now holding these cells.
  game::WindowName Replay(int level, const std::vector<std::string>& cells) {
    gm->levelFile = Written(level, cells);
    EXPECT_TRUE(
        Run("click @OnButton_Pause\nuntil-window pause\nclick @OnButton_Game_Retry\n"
            "until-window game_ready"));
    return Settled();
  }
  /// The tutorial the popup shows.
  Kind Shown() const {
    if (!gm->tutorialBubble->ActiveSelf()) return kNone;
    return {gm->specialNum, gm->tutorialNum};
  }
  bool Run(const std::string& script) {
    const bool ok = game.Run(script);
    EXPECT_TRUE(ok) << game.err;
    return ok;
  }
  bool Flag(int layer, int kind) {
    return game::keys::Read(game.engine.Prefs(), game::keys::Tutorial(layer, kind));
  }
  /// Every tutorial flag that is set, as layer_kind.
  std::set<std::string> Flags() {
    std::set<std::string> set;
    for (int layer : {0, 1})
      for (int kind = 0; kind < 30; ++kind)
        if (Flag(layer, kind)) set.insert(KindName({layer, kind}));
    return set;
  }

  ScriptedGame game;
  engine::Scene* scene = nullptr;
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;

 private:
  fs::path Written(int level, const std::vector<std::string>& cells) {
    return files_.emplace_back(WriteLevel(level, cells));
  }
  std::vector<fs::path> files_;
};

// The flags the scene start sets: the stacked kinds never open a tutorial.
std::set<std::string> Stacked() {
  std::set<std::string> set;
  for (int kind = 15; kind <= 22; ++kind) set.insert(KindName({1, kind}));
  return set;
}

TEST(BubbleTutorial, TheFirstKindNotYetExplainedOpensAboveLevel3OutsideADailyMission) {
  const struct Case {
    const char* name;
    int level;
    std::vector<std::string> cells;
    bool dailyMission;
    Kind opens;
  } cases[] = {
      {"a stone on level 4", 4, {kRed, Layer0(0)}, false, {0, 0}},
      {"a stone on level 3", 3, {kRed, Layer0(0)}, false, kNone},
      {"a stone in a daily mission", 5, {kRed, Layer0(0)}, true, kNone},
      {"layer 0 before layer 1", 5, {Layer1(3), Layer0(1), Layer1(2)}, false, {0, 1}},
      {"layer 1 in cell order", 5, {kRed, Layer1(2), Layer1(0)}, false, {1, 2}},
      {"a counter showing 5", 5, {Layer1(9)}, false, {1, 5}},
      {"a duet", 6, {Layer0(2), kRed}, false, {0, 2}},
      {"only ice over glue", 5, {kRed, Layer1(17), Layer1(17)}, false, kNone},
      {"no special kind", 5, {kRed, kRed}, false, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialGame t;
    t.ui->isPlayingDailyMission = c.dailyMission;
    const Window expected = c.opens == kNone ? Window::InGame : Window::Tutorial;
    EXPECT_EQ(t.Play(c.level, c.cells), expected);
    EXPECT_EQ(t.gm->level, c.level);
    EXPECT_EQ(t.Shown(), c.opens);
    EXPECT_EQ(t.gm->Context().shooter->shootAble, c.opens == kNone);
    // Opening stores nothing: the flag waits for the close.
    EXPECT_EQ(t.Flags(), Stacked());
  }
}

TEST(BubbleTutorial, ThePopupShowsTheKindsPictureNameAndDescription) {
  TutorialGame t;
  ASSERT_EQ(t.Play(7, {Layer1(24), kRed}), Window::Tutorial);
  EXPECT_EQ(t.gm->tutorialBubbleImage->SpriteName(), "Tutorial_Bubble_1_24");
  EXPECT_EQ(t.gm->tutorialBubbleName->GetText(), "MASK");
  EXPECT_EQ(t.gm->tutorialBubbleDesc->GetText(),
            "Hit the Mask bubbles with any bubble to weaken and break \nthe mask.");
}

TEST(BubbleTutorial, EveryKindsNameAndDescriptionAreInEveryLanguage) {
  TutorialGame t;
  t.game.engine.Step();
  auto& languages = *t.scene->FindObjectOfType<game::LanguageManager>(true);
  for (int language = 0; language < game::LanguageManager::kLanguageCount; ++language) {
    languages.LanguageSet(language);
    const LogLines log;
    for (int layer : {0, 1})
      for (const game::BubbleTutorialEntry& entry :
           layer == 0 ? std::span<const game::BubbleTutorialEntry>(game::Tutorial_BubbleDesc_0)
                      : std::span<const game::BubbleTutorialEntry>(game::Tutorial_BubbleDesc_1)) {
        SCOPED_TRACE(fmt::format("language {}, kind {}", language, KindName({layer, entry.kind})));
        const auto texts = t.gm->GetTutorial_BubbleDesc(layer, entry.kind);
        EXPECT_FALSE(texts.name.empty());
        if (language == game::LanguageManager::kEnglish) {
          EXPECT_EQ(texts.name, entry.text.name);
          EXPECT_EQ(texts.description, entry.text.description);
        } else {
          EXPECT_NE(texts.description, entry.text.description);  // translated
        }
      }
    EXPECT_EQ(log.Count(engine::log::Level::Error), 0) << "language " << language;
  }
  // Every counter is explained as the one showing 1, with its picture.
  EXPECT_EQ(t.gm->GetTutorial_BubbleDesc(1, 9).description,
            t.gm->GetTutorial_BubbleDesc(1, 5).description);
  EXPECT_EQ(t.gm->GetTutorial_BubbleSprite(1, 9), "Tutorial_Bubble_1_05");
  EXPECT_EQ(t.gm->GetTutorial_BubbleSprite(0, 3), "Tutorial_Bubble_0_03");
  EXPECT_EQ(t.gm->GetTutorial_BubbleSprite(1, 17), std::nullopt);
  // Kinds without an entry have no texts.
  for (Kind kind : {Kind{1, 17}, Kind{0, 5}, Kind{2, 0}}) {
    const auto texts = t.gm->GetTutorial_BubbleDesc(kind.first, kind.second);
    EXPECT_TRUE(texts.name.empty() && texts.description.empty()) << KindName(kind);
  }
}

TEST(BubbleTutorial, AStoneAndAWebTakeTurnsOnePerLevelStart) {
  TutorialGame t;
  const std::vector<std::string> both{Layer1(3), kRed, Layer0(0)};
  ASSERT_EQ(t.Play(8, both), Window::Tutorial);
  EXPECT_EQ(t.Shown(), (Kind{0, 0}));
  // Its button: the scroll sound, the flag, back to play.
  ASSERT_TRUE(t.Run("click @OnButton_Game_BubbleTutorialOff\nuntil-window in_game 5"));
  EXPECT_FALSE(t.gm->tutorialBubble->ActiveSelf());
  EXPECT_TRUE(t.gm->Context().shooter->shootAble);
  EXPECT_TRUE(t.Flag(0, 0));
  EXPECT_FALSE(t.Flag(1, 3));
  // Nothing more at this start.
  t.game.engine.RunSeconds(2);
  EXPECT_EQ(t.ui->currentWindow, Window::InGame);

  // The next start that holds a web explains it; the back key closes it as its button does.
  ASSERT_EQ(t.Replay(8, both), Window::Tutorial);
  EXPECT_EQ(t.Shown(), (Kind{1, 3}));
  ASSERT_TRUE(t.Run("back\nuntil-window in_game 5"));
  EXPECT_TRUE(t.Flag(1, 3));
  // Each is shown once.
  EXPECT_EQ(t.Replay(8, both), Window::InGame);
}

TEST(BubbleTutorial, ClosingMarksTheKindsThatShareItsTutorial) {
  const struct Case {
    const char* name;
    std::string cell;
    std::vector<Kind> marked;
  } cases[] = {
      {"chain", Layer1(0), {{1, 0}, {1, 1}}},
      {"chain lock", Layer1(1), {{1, 1}}},
      {"counter",
       Layer1(7),
       {{1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}}},
      {"glue", Layer1(2), {{1, 2}}},
      {"black hole", Layer0(3), {{0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialGame t;
    ASSERT_EQ(t.Play(9, {kRed, c.cell}), Window::Tutorial);
    ASSERT_TRUE(t.Run("click @OnButton_Game_BubbleTutorialOff\nuntil-window in_game 5"));
    std::set<std::string> expected = Stacked();
    for (Kind kind : c.marked) expected.insert(KindName(kind));
    EXPECT_EQ(t.Flags(), expected);
  }
}

TEST(BubbleTutorial, AfterItAShowingItemTutorialTakesTheInputAgain) {
  TutorialGame t;
  ASSERT_EQ(t.Play(10, {Layer1(14)}), Window::Tutorial);
  engine::Node& laserTutorial = t.scene->Root().AddChild("LaserTutorial");
  t.gm->tutorialLaser = &laserTutorial;
  ASSERT_TRUE(t.Run("click @OnButton_Game_BubbleTutorialOff\nuntil-window tutorial_laser 5"));
  EXPECT_FALSE(t.gm->Context().shooter->shootAble);
  EXPECT_TRUE(t.Flag(1, 14));
}

TEST(BubbleTutorial, AKindWithoutItsPictureOpensNothing) {
  TutorialGame t(false);  // no pictures at all
  EXPECT_EQ(t.Play(5, {kRed, Layer0(0)}), Window::InGame);
  EXPECT_EQ(t.gm->level, 5);
  EXPECT_EQ(t.gm->Context().cellManager->usedSpecialNum_0, std::vector<int>{0});
  EXPECT_EQ(t.gm->tutorialNum, -1);
  EXPECT_FALSE(t.gm->tutorialBubble->ActiveSelf());
  EXPECT_FALSE(t.Flag(0, 0));
}

// A newcomer plays every shipped level in order, each cleared and the next one started from
// its clear window (and whatever the lobby puts between them). Each level start opens the
// tutorial of its first kind not yet explained, unless another tutorial comes first; by the
// end every kind the levels above 3 use has been explained.
class ShippedLevels {
 public:
  /// The clear and the way to the next level's start; false when it was not reached.
  bool PlayOn(int next) {
    seen.clear();
    t.gm->OnTouchLevelClear();
    for (int frame = 0; frame < 60 * 120; ++frame) {
      if (t.gm->level == next && Started()) return true;
      const game::WindowName window = t.ui->currentWindow;
      if (window && (seen.empty() || seen.back() != *window)) seen.push_back(*window);
      if (window == Window::Clear) {
        t.game.engine.RunSeconds(2);  // the stars land before the buttons take a tap
        t.game.Run("click @OnButton_Game_Clear_Next");
      } else if (window == Window::ClearReward) {
        t.game.Run("back");  // the reward taken
      } else if (window == Window::Mission) {
        t.game.Run("click @OnButton_Main_Play");
      } else if (window == Window::Main) {
        t.game.engine.RunSeconds(2);
        if (t.ui->currentWindow == Window::Main)
          t.game.Run(fmt::format("click level:{}\nuntil-window mission", next));
      } else if (window && !LevelWindow(*window) && t.gm->clearWindow &&
                 !t.gm->clearWindow->ActiveInHierarchy() && t.gm->mainCanvas->ActiveSelf()) {
        t.game.Run("back");  // an introduction in the lobby: its close leads on
        t.game.engine.RunSeconds(0.5);
      }
      t.game.engine.Step();
    }
    return false;
  }
  /// The level's start has settled: in play, or a tutorial of any sort.
  bool Started() const {
    const game::WindowName& window = t.ui->currentWindow;
    return window && (*window == Window::InGame || IsTutorial(*window));
  }
  static bool IsTutorial(Window window) { return game::WindowText(window).starts_with("tutorial"); }
  static bool LevelWindow(Window window) {
    return window == Window::Opening || window == Window::GameReady || window == Window::PiggyFx ||
           window == Window::Clear || window == Window::ClearReward;
  }
  /// The first kind of the level not yet explained, as the flags stand.
  Kind FirstNew() {
    const game::CellManager& cells = *t.gm->Context().cellManager;
    for (int layer : {0, 1})
      for (int kind : layer == 0 ? cells.usedSpecialNum_0 : cells.usedSpecialNum_1)
        if (!t.Flag(layer, kind)) return {layer, kind};
    return kNone;
  }

  TutorialGame t;
  /// The windows on the way, for a failure.
  std::vector<Window> seen;
};

TEST(BubbleTutorial, EveryShippedLevelThatBringsANewKindExplainsIt) {
  ShippedLevels walk;
  TutorialGame& t = walk.t;
  t.game.engine.Step();  // the scene start reads the level count
  const int levels = t.gm->levelCount;
  ASSERT_GT(levels, 3);
  std::set<Kind> met, metAboveHints;
  std::vector<std::string> notes;
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 1) {
      ASSERT_TRUE(walk.PlayOn(level))
          << "no start of the level: " << testing::PrintToString(walk.seen);
    }
    for (int frame = 0; frame < 60 * 40 && !walk.Started(); ++frame) t.game.engine.Step();
    ASSERT_TRUE(walk.Started());
    ASSERT_EQ(t.gm->level, level);
    const game::CellManager& cells = *t.gm->Context().cellManager;
    const bool aboveHints = level > game::GlobalDefine::TutorialLevel.back();
    int newKinds = 0;
    bool unexplained = false;  // a kind met here first that no tutorial has explained yet
    for (int layer : {0, 1})
      for (int kind : layer == 0 ? cells.usedSpecialNum_0 : cells.usedSpecialNum_1) {
        if (!game::FindBubbleTutorial(layer, kind)) continue;
        const bool isNew = met.insert({layer, kind}).second;
        newKinds += isNew;
        unexplained |= isNew && !t.Flag(layer, kind);
        if (aboveHints) metAboveHints.insert({layer, kind});
      }
    if (newKinds > 1) notes.push_back(fmt::format("level {} brings {} new kinds", level, newKinds));
    // The level where a kind is first met explains it then, not at a later level.
    if (unexplained && aboveHints) {
      EXPECT_EQ(*t.ui->currentWindow, Window::Tutorial);
    }

    const Kind first = walk.FirstNew();
    const Window window = *t.ui->currentWindow;
    if (window == Window::Tutorial) {
      EXPECT_GT(level, game::GlobalDefine::TutorialLevel.back());
      EXPECT_EQ(t.Shown(), first);
      ASSERT_TRUE(t.Run("click @OnButton_Game_BubbleTutorialOff\nuntil-window in_game 5"));
    } else if (ShippedLevels::IsTutorial(window)) {
      // Another tutorial came first: the kind waits for its next level start.
      ASSERT_TRUE(t.Run("back\nuntil-window in_game 10"));
    } else {
      EXPECT_EQ(window, Window::InGame);
      const bool explains = level > game::GlobalDefine::TutorialLevel.back() && first != kNone &&
                            game::FindBubbleTutorial(first.first, first.second);
      EXPECT_FALSE(explains) << "kind " << KindName(first) << " was not explained";
    }
    ASSERT_TRUE(t.Run("until-ready"));
  }
  for (Kind kind : metAboveHints)
    EXPECT_TRUE(t.Flag(kind.first, kind.second)) << "kind " << KindName(kind) << " never explained";
  for (Kind kind : met)
    if (!metAboveHints.contains(kind))
      notes.push_back("kind " + KindName(kind) + " is met only on levels 1 to 3");
  for (const std::string& note : notes) std::cout << "[ levels ] " << note << "\n";
}

}  // namespace
