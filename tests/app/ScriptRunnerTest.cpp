/*
 * Feeds short text scripts to a command runner wired to an engine and checks the returned status,
 * the error text, the frame count and the input state. Scripts are passed in under the name
 * test.txt, so errors start with that name and a line number. A session keeps its engine between
 * scripts, so frames add up, and the tables of failing scripts build a new session for each case.
 * A derived session loads a scene with a canvas before the test body starts, so that clicks and
 * taps have something to hit.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"
#include "engine/ui/Ui.h"

namespace {

struct Session {
  // Declared before the runner, so it is built first and destroyed last; the runner's commands act
  // on this engine.
  engine::Engine engine;
  app::ScriptRunner runner;
  std::string err;

  explicit Session(engine::Screen screen = {}) : engine(engine::EngineConfig{screen, {}}) {
    // The null argument stands where a renderer would go, which is why the screenshot case expects
    // "no renderer".
    app::AddStandardCommands(runner, engine, nullptr);
  }
  int Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    int status = runner.Run(in, "test.txt", errors);
    // Replaced on each run, so after a success it no longer holds an earlier failure.
    err = errors.str();
    return status;
  }
};

TEST(ScriptRunner, FailureNamesTheLineAndTheReason) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"frames 1\n# comment\njump 3\nframes 1\n", "test.txt:3: unknown command 'jump'"},
      {"\n\nframes\n", "test.txt:3: usage: frames N"},
      {"frames 1 2\n", "test.txt:1: usage: frames N"},
      {"frames ten\n", "test.txt:1: frames: 'ten' is not a count"},
      {"frames -1\n", "test.txt:1: frames: '-1' is not a count"},
      {"seconds 1s\n", "test.txt:1: seconds: '1s' is not a duration"},
      {"back now\n", "test.txt:1: usage: back"},
      {"screenshot a.png\n", "test.txt:1: screenshot: no renderer"},
  };
  for (const Case& c : cases) {
    Session s;
    EXPECT_EQ(s.Run(c.script), 1) << c.script;
    // A search with rfind from position 0 can match only at the start, so this is a prefix test;
    // text after the message, such as the list of known commands, is allowed.
    EXPECT_EQ(s.err.rfind(c.message, 0), 0u) << c.script << " gave " << s.err;
  }
  Session s;
  s.Run("jump\n");
  EXPECT_NE(s.err.find("known: back, click, frames, screenshot, seconds, tap"), std::string::npos)
      << s.err;
}

TEST(ScriptRunner, StopsAtTheFirstFailure) {
  Session s;
  EXPECT_EQ(s.Run("frames 2\nnope\nframes 5\n"), 1);
  // The two frames run before the bad line stay counted, and the five after it are not run; a
  // runner that carried on would give 7.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 2);
}

TEST(ScriptRunner, CommentsAndBlankLinesDoNothing) {
  Session s;
  EXPECT_EQ(s.Run("# a whole line\n\n   \n\t# indented\nframes 3 # after a command\n"), 0) << s.err;
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 3);
  EXPECT_EQ(s.err, "");
}

TEST(ScriptRunner, FramesAndSecondsAdvanceTheEngine) {
  Session s;
  ASSERT_EQ(s.Run("frames 10\nseconds 0.5\n"), 0) << s.err;
  // 10 frames, then half a second at 60 frames a second, 30 more.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 40);
  EXPECT_NEAR(s.engine.GetTime().GameTime(), 40 / 60.0, 1e-6);

  // Game time is scaled: at half speed half a second takes 60 frames.
  s.engine.GetTime().SetTimeScale(0.5f);
  ASSERT_EQ(s.Run("seconds 0.5\n"), 0) << s.err;
  // The 40 frames from the first script plus 60.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 100);
}

TEST(ScriptRunner, BackPressesEscapeInTheNextFrame) {
  Session s;
  ASSERT_EQ(s.Run("back\n"), 0) << s.err;
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 1);
  // Running the script stops right after the frame that saw the press, so its input can still be
  // read here; one more frame would make this untrue.
  EXPECT_TRUE(s.engine.GetInput().BackPressedThisFrame());
  const auto& events = s.engine.GetInput().FrameEvents();
  ASSERT_FALSE(events.empty());
  auto* key = std::get_if<engine::KeyEvent>(&events.front());
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, engine::Key::Escape);
  EXPECT_TRUE(key->down);
}

TEST(ScriptRunner, NewCommandsJoinTheTable) {
  Session s;
  std::vector<std::string> seen;
  // Two arguments, the last taking the rest of the line: "hello there" arrives as one string,
  // without the spaces around it or the trailing comment. An empty optional reports success.
  s.runner.Add("say", {2, true, "say WHO TEXT", [&](const app::ScriptRunner::Args& a) {
                         seen = a;
                         return std::optional<std::string>{};
                       }});
  ASSERT_EQ(s.Run("say Ana  hello there  # not this\n"), 0) << s.err;
  EXPECT_EQ(seen, (std::vector<std::string>{"Ana", "hello there"}));
  EXPECT_EQ(s.Run("say Ana\n"), 1);
  EXPECT_EQ(s.err, "test.txt:1: usage: say WHO TEXT\n");
}

}  // namespace

namespace {

using namespace engine;

// A scene with an overlay canvas of the usual reference and a few controls.
struct UiSession : Session {
  Scene* scene = nullptr;
  Canvas* canvas = nullptr;
  int playClicks = 0;

  explicit UiSession(Screen screen = {}) : Session(screen) {
    // The callback fills in the canvas pointer while the scene loads, so it must be registered
    // before LoadScene, and the canvas is ready once the constructor returns.
    engine.Scenes().Register("Menu", [this](Scene& sc) {
      Node& root = sc.Root().AddChild("Canvas");
      canvas = &root.AddComponent<Canvas>();
      Button(root, "Play", {0, 200}).onClick.AddListener([this] { ++playClicks; });
      Button(root, "Hidden", {0, 0}).node().SetActive(false);
      Button(root, "Locked", {0, -200}).interactable = false;
      Button(root, "Under", {0, -400});
      Box(root, "Cover", {0, -400});  // drawn after "Under", so on top of it
      Box(root, "Label", {0, 400});
    });
    scene = engine.Scenes().LoadScene("Menu");
  }
  Node& Box(Node& parent, const char* name, Vec2 position) {
    Node& n = parent.AddChild(name);
    n.AddComponent<Image>();
    // Centres the box on its parent, so the position is the offset between the two centres.
    // Positive y goes up: 200 puts "Play" above the middle.
    n.Rect()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {200, 100});
    return n;
  }
  // The return type is qualified because inside this struct the plain name Button means this
  // method.
  engine::Button& Button(Node& parent, const char* name, Vec2 position) {
    return Box(parent, name, position).AddComponent<engine::Button>();
  }
};

TEST(ScriptRunner, ClickTapsAButtonAsAPlayerWould) {
  UiSession s;
  ASSERT_EQ(s.Run("click Canvas/Play\n"), 0) << s.err;
  EXPECT_EQ(s.playClicks, 1);
  // Down and up in two frames, at the centre of the button: 360, 640 - 200.
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 2);
  EXPECT_EQ(s.engine.GetInput().PointerPosition(), Vec2(360, 440));
  EXPECT_FALSE(s.engine.GetInput().PointerHeld());
}

TEST(ScriptRunner, ClickFailsWhenAPlayerCouldNotTap) {
  // None of these scripts ends in a newline, so they also show that an unterminated last line is
  // run.
  const std::pair<const char*, const char*> cases[] = {
      {"click Canvas/Nope", "test.txt:1: click: no node 'Canvas/Nope'"},
      {"click Canvas/Hidden", "test.txt:1: click: 'Canvas/Hidden' is not shown"},
      {"click Canvas/Locked", "test.txt:1: click: 'Canvas/Locked' is not interactable"},
      {"click Canvas/Label", "test.txt:1: click: 'Canvas/Label' is not a button"},
      {"click Canvas/Under", "test.txt:1: click: 'Canvas/Under' is covered by 'Canvas/Cover'"},
  };
  for (auto [script, message] : cases) {
    UiSession s;
    EXPECT_EQ(s.Run(script), 1) << script;
    EXPECT_EQ(s.err, std::string(message) + "\n");
    // A refused click is rejected before any frame runs, so the count stays at 0.
    EXPECT_EQ(s.engine.GetTime().FrameCount(), 0) << script;
  }
}

TEST(ScriptRunner, TapConvertsCanvasPointsToScreenPixels) {
  struct Case {
    Screen screen;
    float match;
    Vec2 pixel;  // of canvas point 360, 640
  };
  // The scale is the screen size over the 720 x 1280 reference: 1080 / 720 = 1.5 or 2400 / 1280 =
  // 1.875, and 360 x 1.875 = 675.
  const Case cases[] = {
      {{720, 1280, {0, 0, 720, 1280}}, 0, {360, 640}},
      {{1080, 2400, {0, 0, 1080, 2400}}, 0, {540, 960}},   // by width: x 1.5
      {{1080, 2400, {0, 0, 1080, 2400}}, 1, {675, 1200}},  // by height: x 1.875
  };
  for (const Case& c : cases) {
    UiSession s(c.screen);
    s.canvas->matchWidthOrHeight = c.match;
    ASSERT_EQ(s.Run("tap 360 640\n"), 0) << s.err;
    Vec2 at = s.engine.GetInput().PointerPosition();
    EXPECT_NEAR(at.x, c.pixel.x, 1e-3) << c.screen.width << " match " << c.match;
    EXPECT_NEAR(at.y, c.pixel.y, 1e-3) << c.screen.width << " match " << c.match;
  }
  // The tap reaches the UI. Matched by width this canvas is 720 x 1600, so the play button,
  // 200 above the centre, sits at 360, 600 from the top left.
  UiSession s({1080, 2400, {0, 0, 1080, 2400}});
  // The second tap lands in the corner, away from the button, so the click count must stay at 1.
  ASSERT_EQ(s.Run("tap 360 600\ntap 10 10\n"), 0) << s.err;
  EXPECT_EQ(s.playClicks, 1);

  Session bare;
  EXPECT_EQ(bare.Run("tap 1 2\n"), 1);
  EXPECT_EQ(bare.err, "test.txt:1: tap: no canvas to tap on\n");
  // There is still no canvas, yet the error is about the point: the arguments are checked first.
  EXPECT_EQ(bare.Run("tap 1 y\n"), 1);
  EXPECT_EQ(bare.err, "test.txt:1: tap: '1 y' is not a point\n");
}

}  // namespace
