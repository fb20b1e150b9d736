// The script commands that play the game: the held finger, aiming, waiting for a shot,
// preferences and the checks of what is shown.

#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellManager.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LevelMap.h"
#include "ui/LevelMapButton.h"
#include "ui/UIManager.h"

namespace {

using namespace engine;

// An engine with a script runner whose commands act on it. The runner is declared after the engine
// and so is destroyed first, before what its commands work on. The derived sessions add a scene to
// it.
struct Session {
  Engine engine;
  app::ScriptRunner runner;
  std::string err;

  explicit Session(EngineConfig config = {}) : engine(config) {
    app::AddStandardCommands(runner, engine, nullptr);
    app::AddGameCommands(runner, engine);
  }
  // Runs the text as a script of its own, with lines counted from 1, and returns its status.
  // Engine state such as the held pointer, the preferences and the loaded scene carries over from
  // one call to the next, while err holds the messages of the last call alone.
  int Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    int status = runner.Run(in, "test.txt", errors);
    err = errors.str();
    return status;
  }
};

// A menu canvas: a label with a colour tag, a shown node and a node hidden by its parent.
struct MenuSession : Session {
  // Supplies one node for each outcome of the display checks: Title is shown and has text, Box is
  // hidden and has none, and Inside is active itself but hidden through Box.
  MenuSession() {
    engine.Scenes().Register("Menu", [](Scene& sc) {
      Node& root = sc.Root().AddChild("Canvas");
      root.AddComponent<Canvas>();
      root.AddChild("Title").AddComponent<Text>().SetText("<color=#FFCC00>Level</color> 12");
      Node& box = root.AddChild("Box");
      box.AddChild("Inside");
      box.SetActive(false);
    });
    engine.Scenes().LoadScene("Menu");
  }
};

// The game scene playing the fixture level of five shots.
struct GameSession : Session {
  // Null when the scene fails to load, so a test has to assert it before use.
  game::GameManager* gm = nullptr;

  GameSession() {
    app::GameSceneSettings settings;
    settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
    settings.levelFile = PLINKWHIRL_TEST_FIXTURES "/levels/PopAndDrop.csv";
    app::RegisterGameScene(engine.Scenes(), settings);
    Scene* scene = engine.Scenes().LoadScene(app::kGameSceneName);
    gm = scene ? scene->FindObjectOfType<game::GameManager>(true) : nullptr;
  }
};

// Checks the exact wording of failures. In scripts of several lines the earlier ones must succeed,
// so that the message comes from the last: a second release fails because the first has already
// lifted the pointer.
TEST(ScriptCommands, FailuresNameTheReason) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The scene is the plain menu, which has no shooter and no game scene, and the engine runs on
  // the system clock. 3000000000 is above the largest 32-bit int, 2147483647, and so is refused as
  // an int. The limit for advance is 400 * 86400 = 34560000 seconds.
  const Case cases[] = {
      {"aim up", "aim: 'up' is not an angle"},
      {"aim 0", "aim: no shooter in a loaded scene"},
      {"release", "release: no pointer is down (press or aim first)"},
      {"press 1 2\nrelease\nrelease", "release: no pointer is down (press or aim first)"},
      {"release 5", "usage: release [X Y]"},
      {"release 5 y", "release: '5 y' is not a point"},
      {"press x 2", "press: 'x 2' is not a point"},
      {"until-ready", "until-ready: no game scene is loaded"},
      {"until-ready soon", "until-ready: 'soon' is not a duration"},
      {"until-ready -1", "until-ready: '-1' is not a duration"},
      {"until-ready 1 2", "usage: until-ready [MAXSECONDS]"},
      {"set-pref COIN", "usage: set-pref KEY TYPE VALUE"},
      {"set-pref COIN float 1.5", "set-pref: type 'float' is not int, long, bool or text"},
      {"set-pref COIN int 1.5", "set-pref: '1.5' is not a value of type int"},
      {"set-pref COIN int 3000000000", "set-pref: '3000000000' is not a value of type int"},
      {"set-pref COIN long 12x", "set-pref: '12x' is not a value of type long"},
      {"set-pref SOUND bool yes", "set-pref: 'yes' is not a value of type bool"},
      {"expect-shown Canvas/Nope", "expect-shown: 'Canvas/Nope' not found"},
      {"expect-hidden Canvas/Nope", "expect-hidden: 'Canvas/Nope' not found"},
      {"expect-text Canvas/Nope Level", "expect-text: 'Canvas/Nope' not found"},
      {"expect-shown Canvas/Box/Inside", "expect-shown: 'Canvas/Box/Inside' is hidden"},
      {"expect-hidden Canvas/Title", "expect-hidden: 'Canvas/Title' is shown"},
      {"expect-text Canvas/Box Level", "expect-text: 'Canvas/Box' has no text"},
      {"expect-text Canvas/Title Level 13",
       "expect-text: 'Canvas/Title' shows 'Level 12', not 'Level 13'"},
      {"expect-pref COIN", "usage: expect-pref KEY VALUE"},
      {"expect-pref COIN 3", "expect-pref: 'COIN' is absent, not '3'"},
      {"set-pref COIN int 4\nexpect-pref COIN 3", "expect-pref: 'COIN' is int '4', not '3'"},
      {"set-pref COIN long 3\nexpect-pref COIN 4", "expect-pref: 'COIN' is long '3', not '4'"},
      {"set-pref ON bool true\nexpect-pref ON True",
       "expect-pref: 'ON' is bool 'true', not 'True'"},
      {"set-pref NAME text Ana Lima\nexpect-pref NAME Ana",
       "expect-pref: 'NAME' is text 'Ana Lima', not 'Ana'"},
      {"advance", "usage: advance SECONDS"},
      {"advance soon", "advance: 'soon' is not a number of seconds within ±34560000 (400 days)"},
      {"advance -34560001",
       "advance: '-34560001' is not a number of seconds within ±34560000 (400 days)"},
      {"advance 60", "advance: the game runs on the system clock (run headless or with --now)"},
  };
  for (const Case& c : cases) {
    // A new session for each case, since scripts leave preferences and a pressed pointer behind.
    MenuSession s;
    EXPECT_EQ(s.Run(c.script), 1) << c.script;
    // Drops the position in front of the message. In "test.txt:1: aim: ..." the colon after the
    // file name is followed by a digit, so the first colon with a space after it is the one behind
    // the line number.
    std::string last = s.err.substr(s.err.find(": ") + 2);
    EXPECT_EQ(last, std::string(c.message) + "\n") << c.script;
  }
}

TEST(ScriptCommands, ChecksPassOnWhatIsShown) {
  MenuSession s;
  // The title is compared as displayed, without its colour tag, and the extra space in front of
  // the expected text does not count.
  EXPECT_EQ(s.Run("expect-shown Canvas/Title\n"
                  "expect-hidden Canvas/Box\n"
                  "expect-hidden Canvas/Box/Inside\n"  // active itself, its parent is not
                  "expect-text Canvas/Title  Level 12\n"),
            0)
      << s.err;
  // Checks look at the state as it is and let no game time pass.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 0);
}

// LEVEL is written twice, so the later value must replace the earlier one. Text runs to the end of
// the line and keeps the two spaces inside it.
TEST(ScriptCommands, SetPrefWritesEachType) {
  Session s;
  ASSERT_EQ(s.Run("set-pref LEVEL int -7\n"
                  "set-pref FIRST long 1767225600000000\n"
                  "set-pref SOUND bool false\n"
                  "set-pref NAME text Ana  Lima\n"
                  "set-pref LEVEL int 12\n"),
            0)
      << s.err;
  // The fallback values differ from the stored ones, so a key that was never written would fail
  // the test. For SOUND that means asking with true as the fallback.
  PrefsStore& prefs = s.engine.Prefs();
  EXPECT_EQ(prefs.GetInt("LEVEL", 0), 12);
  EXPECT_EQ(prefs.GetLong("FIRST", 0), 1767225600000000);
  EXPECT_FALSE(prefs.GetBool("SOUND", true));
  EXPECT_EQ(prefs.GetString("NAME", ""), "Ana  Lima");
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 0);
}

// The round trip through the script commands alone: what set-pref accepted must match when written
// the same way for expect-pref.
TEST(ScriptCommands, ExpectPrefReadsEachTypeAsSetPrefWritesIt) {
  Session s;
  EXPECT_EQ(s.Run("set-pref LEVEL int -7\n"
                  "set-pref FIRST long 1767225600000000\n"
                  "set-pref SOUND bool false\n"
                  "set-pref NAME text Ana  Lima\n"
                  "expect-pref LEVEL -7\n"
                  "expect-pref FIRST 1767225600000000\n"
                  "expect-pref SOUND false\n"
                  "expect-pref NAME Ana  Lima\n"),
            0)
      << s.err;
}

// Time away: the app leaves and comes back around a jump of the clock, and no frame runs.
TEST(ScriptCommands, AdvanceJumpsTheVirtualClockInTheBackground) {
  // Records the pause flag together with the clock's time at that moment, which shows on which
  // side of the jump each call came.
  struct Watcher : Component {
    std::vector<std::pair<bool, int64_t>>* heard = nullptr;
    void OnApplicationPause(bool paused) override {
      heard->emplace_back(paused, engine().Clock().NowUtcMicros());
    }
  };
  const int64_t start = 1'767'225'600'000'000;
  // A virtual start time is what allows advance; on the system clock the command is refused.
  Session s({.screen = {}, .virtualClockStartUtcMicros = start});
  std::vector<std::pair<bool, int64_t>> heard;
  s.engine.Scenes().Register("S", [&heard](Scene& sc) {
    sc.Root().AddChild("Watcher").AddComponent<Watcher>().heard = &heard;
  });
  s.engine.Scenes().LoadScene("S");
  ASSERT_EQ(s.Run("advance 86400\nadvance -0.5\n"), 0) << s.err;
  const int64_t day = 86'400'000'000;
  // For each jump the game is paused at the old time and resumed at the new one. 86400 s is
  // 86,400,000,000 microseconds, and the second jump goes back by 500,000, so the clock may also
  // run backwards.
  EXPECT_EQ(heard, (std::vector<std::pair<bool, int64_t>>{{true, start},
                                                          {false, start + day},
                                                          {true, start + day},
                                                          {false, start + day - 500'000}}));
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 0);
}

TEST(ScriptCommands, ReleaseWithoutAPointLiftsWhereThePressWent) {
  MenuSession s;
  ASSERT_EQ(s.Run("press 100 200\nrelease\n"), 0) << s.err;
  // One frame for the press and one for the release, so the game sees the pointer down before it
  // goes up.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 2);
  EXPECT_EQ(s.engine.GetInput().PointerPosition(), Vec2(100, 200));
  EXPECT_FALSE(s.engine.GetInput().PointerHeld());
  // A point given to release moves the pointer there, so it lifts away from where it went down.
  ASSERT_EQ(s.Run("press 100 200\nrelease 300 400\n"), 0) << s.err;
  EXPECT_EQ(s.engine.GetInput().PointerPosition(), Vec2(300, 400));
}

TEST(ScriptCommands, AimAndReleaseLandAShot) {
  GameSession s;
  ASSERT_TRUE(s.gm && s.gm->Context().shooter);
  game::BubbleShooter& shooter = *s.gm->Context().shooter;
  // The opening glide and the start popup take longer than a tenth of a second.
  ASSERT_EQ(s.Run("until-ready 0.1\n"), 1);
  // Compares only the start of the message; the rest, after the colon, describes the state the
  // game was in.
  EXPECT_EQ(s.err.rfind("test.txt:1: until-ready: no shot after 0.1 s: ", 0), 0u) << s.err;

  ASSERT_EQ(s.Run("until-ready\n"), 0) << s.err;
  int shots = shooter.leftBubbleCount;
  ASSERT_TRUE(s.gm->Context().cellManager);
  // Cleared so that a cell found here at the end can only come from the shot fired below.
  s.gm->Context().cellManager->lastLandCellControl = nullptr;
  // Aiming leaves the pointer held down, and the shot is fired by the release that follows.
  ASSERT_EQ(s.Run("aim 0\n"), 0) << s.err;
  EXPECT_TRUE(shooter.targetCellControl) << "a straight-up aim has a target";
  EXPECT_TRUE(s.engine.GetInput().PointerHeld());
  // The second wait lasts until the next shot is possible, by which time the first has landed and
  // been counted.
  ASSERT_EQ(s.Run("release\nuntil-ready\n"), 0) << s.err;
  EXPECT_EQ(shooter.leftBubbleCount, shots - 1);
  EXPECT_TRUE(s.gm->Context().cellManager->lastLandCellControl) << "the shot landed";
}

// A lobby in small: the window manager, a level map of 100 levels filling the canvas, and
// buttons bound by handler on top of it: a pause button, three language buttons sharing a
// handler, a hidden one and one covered by a box.
struct LobbySession : Session {
  // These pointers refer to objects the scene owns; they are filled in while the scene is being
  // built.
  game::UIManager* ui = nullptr;
  game::LevelMap* map = nullptr;
  game::SceneContext context;
  std::vector<int> opened;  // levels whose mission window the map asked for
  std::vector<std::string> pressed;

  // Builds the scene, steps it until the lobby takes input, and only then swaps in the test's own
  // hook and level count.
  LobbySession() {
    engine.Scenes().Register("Lobby", [this](Scene& sc) {
      // The game manager comes first because the map is built from it.
      context.gameManager =
          &sc.Root().AddChild("GameManager").AddComponent<game::GameManager>(context);
      ui = &sc.Root().AddChild("UIManager").AddComponent<game::UIManager>(context);
      context.Add(*ui);
      Node& canvas = sc.Root().AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.AddComponent<RectTransform>();
      map = &game::LevelMap::Build(canvas, *context.gameManager);
      context.Add(*map);
      Bound(canvas, "Pause", "OnButton_Pause", {}, {-250, 560});
      // The three sit at x = -250, -90 and 70. With a width of 140 that leaves gaps of 20, so a
      // click on one cannot hit its neighbour. They differ in argument only, which is what the
      // click command has to tell them apart by.
      for (int lang : {0, 1, 2})
        Bound(canvas, "Lang" + std::to_string(lang), "OnButton_Main_Language_Set", lang,
              {-250.f + 160 * static_cast<float>(lang), 400});
      Bound(canvas, "Hidden", "OnButton_Main_Quit", {}, {0, 250}).SetActive(false);
      // Cover is added later at the same position and with the same size, so it takes the pointer
      // in place of the button beneath.
      Bound(canvas, "Under", "OnButton_Main_Close", std::string("main"), {0, 100});
      Place(canvas.AddChild("Cover"), {0, 100}).AddComponent<Image>();
    });
    // The wait is limited to 600 frames, so a lobby that never gets ready cannot hang the test.
    Scene* scene = engine.Scenes().LoadScene("Lobby");
    // The game manager starts, the map's rows fill and the lobby takes input.
    for (int frame = 0; frame < 600 && ui->currentWindow != game::Window::Main; ++frame)
      engine.Step();
    // Replaces the map's hook, so a click on a level is recorded here and no mission window opens.
    map->openMissionWindow = [this](int level) { opened.push_back(level); };
    // The count goes to the manager first; SetLevelCount then brings the map in line with it.
    scene->FindObjectOfType<game::GameManager>(true)->levelCount = 100;
    map->SetLevelCount();
  }
  // Anchors and pivot are in the middle, so the position is the offset from the parent's centre,
  // with y pointing up.
  static Node& Place(Node& n, Vec2 position) {
    n.AddComponent<RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                                        {140, 80});
    return n;
  }
  // Makes a button that can be found by handler name and argument through its binding. The
  // listener only records the node's name, so a test sees which button was really pressed. The
  // name is captured by copy because the parameter is gone by the time of a click.
  Node& Bound(Node& parent, const std::string& name, const char* handler,
              engine::LayoutHandlers::Arg arg, Vec2 position) {
    Node& n = Place(parent.AddChild(name), position);
    n.AddComponent<Image>();
    n.AddComponent<engine::Button>().onClick.AddListener([this, name] { pressed.push_back(name); });
    auto& binding = n.AddComponent<ButtonBinding>();
    binding.handler = handler;
    binding.arg = arg;
    return n;
  }
};

TEST(ScriptCommands, WindowChecksNameTheWindowSeen) {
  struct Case {
    const char* script;
    const char* message;  // none: the script passes
  };
  // Opening takes time: shortly after "open mission" the current window has an empty name, and it
  // becomes 'mission' later. Names are matched exactly, including case, and an unknown one is an
  // error even for a wait.
  const Case cases[] = {
      {"expect-window mission", "expect-window: the window is 'main', not 'mission'"},
      {"until-window pause 0.5",
       "until-window: no window 'pause' after 0.5 s (the window is 'main')"},
      {"until-window main soon", "until-window: 'soon' is not a duration"},
      {"until-window", "usage: until-window NAME [MAXSECONDS]"},
      // A misspelt name fails at once instead of waiting out the time.
      {"until-window in_gmae 600", "until-window: no window is named 'in_gmae'"},
      {"expect-window Main", "expect-window: no window is named 'Main'"},
      {"open mission\nuntil-window mission 0.1",
       "until-window: no window 'mission' after 0.1 s (the window is '')"},
      {"open mission\nuntil-window mission\nexpect-window mission", nullptr},
      {"open mission\nuntil-window mission 1\nexpect-window main",
       "expect-window: the window is 'mission', not 'main'"},
  };
  for (const Case& c : cases) {
    LobbySession s;
    // A command for this test alone, which starts the change of window from within the script.
    // Returning an empty optional reports success.
    s.runner.Add("open", {1, false, "open NAME", [&s](const app::ScriptRunner::Args& a) {
                            s.ui->OpenWindow(game::WindowNamed(a[0]));
                            return std::optional<std::string>{};
                          }});
    int status = s.Run(c.script);
    if (!c.message) {
      EXPECT_EQ(status, 0) << c.script << s.err;
      continue;
    }
    EXPECT_EQ(status, 1) << c.script;
    EXPECT_EQ(s.err.substr(s.err.find(": ") + 2), std::string(c.message) + "\n") << c.script;
  }
  // Without a UIManager the command must fail with a reason of its own; only that part of the
  // message is compared.
  MenuSession none;
  EXPECT_EQ(none.Run("expect-window main"), 1);
  EXPECT_NE(none.err.find("no UIManager in a loaded scene"), std::string::npos) << none.err;
}

TEST(ScriptCommands, ClickFindsTheOneButtonOfAHandlerOrTheMap) {
  struct Case {
    const char* script;
    std::vector<std::string> pressed;
    std::vector<int> opened;
  };
  // With nothing cleared just level 1 answers, and a click on a locked level still counts as a
  // successful command. With 60 cleared both 37 and 59 open, and with all 100 cleared the last
  // level can still be played again.
  const Case cases[] = {
      {"click @OnButton_Pause", {"Pause"}, {}},
      {"click @OnButton_Main_Language_Set:2", {"Lang2"}, {}},
      {"click Canvas/Lang0", {"Lang0"}, {}},
      {"click level:1", {}, {1}},
      {"click level:37", {}, {}},  // locked: the map refuses it (error sound)
      {"set-pref CLEAR_LEVEL int 60\nclick level:37\nclick level:59", {}, {37, 59}},
      {"set-pref CLEAR_LEVEL int 100\nclick level:100\nclick level:2", {}, {100, 2}},
  };
  for (const Case& c : cases) {
    LobbySession s;
    EXPECT_EQ(s.Run(c.script), 0) << c.script << s.err;
    EXPECT_EQ(s.pressed, c.pressed) << c.script;
    EXPECT_EQ(s.opened, c.opened) << c.script;
  }
}

TEST(ScriptCommands, ClickFailsNamingTheButtons) {
  // Failures that look alike are told apart: several buttons match and are listed with their
  // arguments, a known handler has no button showing, the handler's name does not exist, or the
  // one button found lies under another node.
  const std::pair<const char*, const char*> cases[] = {
      {"click @OnButton_Main_Language_Set",
       "click: 3 shown buttons call @OnButton_Main_Language_Set: 'Canvas/Lang0' (arg 0), "
       "'Canvas/Lang1' (arg 1), 'Canvas/Lang2' (arg 2)"},
      {"click @OnButton_Main_Language_Set:7",
       "click: no shown button calls @OnButton_Main_Language_Set:7"},
      {"click @OnButton_Main_Quit", "click: no shown button calls @OnButton_Main_Quit"},
      {"click @OnButton_Paus", "click: no handler is named @OnButton_Paus"},
      {"click @OnButton_Main_Close", "click: '@OnButton_Main_Close' is covered by 'Canvas/Cover'"},
      {"click level:0", "click: no level 0 on the map (levels 1 to 100)"},
      {"click level:101", "click: no level 101 on the map (levels 1 to 100)"},
      {"click level:x", "click: 'x' is not a level number"},
  };
  for (auto [script, message] : cases) {
    LobbySession s;
    EXPECT_EQ(s.Run(script), 1) << script;
    EXPECT_EQ(s.err.substr(s.err.find(": ") + 2), std::string(message) + "\n") << script;
    // A click that fails must not have pressed anything on the way.
    EXPECT_TRUE(s.pressed.empty()) << script;
  }
  // The menu has no level map, which is reported differently from a level number out of range.
  MenuSession none;
  EXPECT_EQ(none.Run("click level:3"), 1);
  EXPECT_NE(none.err.find("click: no level map in a loaded scene"), std::string::npos) << none.err;
}

}  // namespace
