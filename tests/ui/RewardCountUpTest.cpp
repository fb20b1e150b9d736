// The count-up a collected reward ends with.

#include <gtest/gtest.h>

#include "common/UiScene.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"
#include "ui/RewardCountUp.h"

namespace {

// Runs the count-up coroutine on a component separate from the label it writes to, lets the engine
// play a set time, then reads the label's text back.
class RewardCountUpTest : public UiScene {
 protected:
  engine::Text& label = canvas->AddChild("Coins").AddComponent<engine::Text>();
  engine::Component& host = canvas->AddChild("Window").AddComponent<engine::Component>();
};

TEST_F(RewardCountUpTest, RunsInEvenStepsOverAFifthOfASecondWhateverTheAmount) {
  struct Case {
    int from, to;
    const char* halfway;
  };
  for (Case c : {Case{10, 20, "15"}, Case{0, 1000, "500"}, Case{30, 28, "29"}}) {
    label.SetText("?");
    host.StartCoroutine(game::Co_CountUp(label, c.from, c.to, "x {0}"));
    engine.RunSeconds(0.1);
    EXPECT_EQ(label.GetText(), std::string("x ") + c.halfway) << c.from << " to " << c.to;
    // 0.1 + 0.15 s is past the 0.2 s run, so the exact target must stand, also when counting down.
    engine.RunSeconds(0.15);
    EXPECT_EQ(label.GetText(), "x " + std::to_string(c.to));
  }
}

TEST_F(RewardCountUpTest, CountsWhileTheGameIsPaused) {
  // Scaled time stands still at 0, so the label reaches 3 only if the coroutine waits on unscaled
  // time.
  engine.GetTime().SetTimeScale(0);
  host.StartCoroutine(game::Co_CountUp(label, 1, 3));
  engine.RunSeconds(0.3);
  EXPECT_EQ(label.GetText(), "3");
}

}  // namespace
