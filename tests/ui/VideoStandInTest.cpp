// The desktop's stand-in for a rewarded video: earned only once its countdown has ended.

#include <optional>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "ui/VideoStandIn.h"

namespace {

// Each test gets a fresh engine whose current scene starts out empty. Tests that need a window
// call AddStandIn; the others rely on there being none.
class VideoStandInTest : public testing::Test {
 protected:
  VideoStandInTest() {
    engine.Scenes().Register("Bare", [](engine::Scene&) {});
    root = &engine.Scenes().LoadScene("Bare")->Root();
  }
  game::VideoStandIn& AddStandIn() {
    engine::Node& window = root->AddChild("VideoWindow");
    auto& standIn = window.AddComponent<game::VideoStandIn>();
    standIn.countdown = &window.AddChild("Countdown");
    standIn.countdownLabel = &standIn.countdown->AddChild("Label").AddComponent<engine::Text>();
    standIn.closeButton = &window.AddChild("Close");
    // The window starts hidden, so the ActiveSelf check after Present proves that Present opened
    // it.
    window.SetActive(false);
    return standIn;
  }

  engine::Engine engine;
  engine::Node* root = nullptr;
};

TEST_F(VideoStandInTest, EarnedOnlyWhenClosedAfterTheCountdownEvenWhilePaused) {
  struct Case {
    double watched;
    bool earned;
    const char* label;
  };
  game::VideoStandIn& standIn = AddStandIn();
  // Game time stands still here, so the countdown has to run on unscaled time to pass.
  engine.GetTime().SetTimeScale(0);
  for (const Case& c : {Case{0, false, "5"}, Case{4.5, false, "1"}, Case{5.1, true, "0"}}) {
    SCOPED_TRACE(c.watched);
    std::optional<bool> earned;
    standIn.Present([&earned](bool e) { earned = e; });
    EXPECT_TRUE(standIn.node().ActiveSelf());
    engine.RunFrames(static_cast<int>(c.watched * 60));
    EXPECT_EQ(standIn.countdownLabel->GetText(), c.label);
    EXPECT_EQ(standIn.closeButton->ActiveSelf(), c.earned);
    standIn.Close();
    EXPECT_EQ(earned, c.earned);
    EXPECT_FALSE(standIn.node().ActiveSelf());
    standIn.Close();  // once only
    EXPECT_EQ(earned, c.earned);
  }
}

TEST_F(VideoStandInTest, WithoutAStandInTheRewardComesAtOnce) {
  std::optional<bool> earned;
  // No window was added, so the callback must run inside this call for the next line to see true.
  game::VideoStandIn::PresenterFor(engine)("continue_video", [&earned](bool e) { earned = e; });
  EXPECT_EQ(earned, true);
}

TEST_F(VideoStandInTest, AVideoPlaysInTheSceneStandInUntilItsSceneIsGone) {
  game::VideoStandIn& standIn = AddStandIn();
  const auto present = game::VideoStandIn::PresenterFor(engine);
  std::optional<bool> earned;
  present("continue_video", [&earned](bool e) { earned = e; });
  EXPECT_TRUE(standIn.node().ActiveSelf());
  EXPECT_FALSE(earned.has_value());
  standIn.Close();
  EXPECT_EQ(earned, false);  // closed before its countdown ended

  engine.Scenes().LoadScene("Bare");  // a scene without one
  earned.reset();
  present("continue_video", [&earned](bool e) { earned = e; });
  EXPECT_EQ(earned, true);
}

}  // namespace
