#include <sstream>

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/Engine.h"

namespace {

struct Session {
  engine::Engine engine;
  app::ScriptRunner runner;
  std::string err;

  Session() { app::AddStandardCommands(runner, engine, nullptr); }
  int Run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    int status = runner.Run(in, "test.txt", errors);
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
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 40);
  EXPECT_NEAR(s.engine.GetTime().GameTime(), 40 / 60.0, 1e-6);

  // Game time is scaled: at half speed half a second takes 60 frames.
  s.engine.GetTime().SetTimeScale(0.5f);
  ASSERT_EQ(s.Run("seconds 0.5\n"), 0) << s.err;
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 100);
}

TEST(ScriptRunner, BackPressesEscapeInTheNextFrame) {
  Session s;
  ASSERT_EQ(s.Run("back\n"), 0) << s.err;
  EXPECT_EQ(s.engine.GetTime().FrameCount(), 1);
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
