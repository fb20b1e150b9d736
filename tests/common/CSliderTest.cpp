/*
 * Checks a gauge that shows its percentage by sliding a fill, or the whole bar, along one axis.
 * The fixture builds a bar with a fill inside a canvas, and the tests compare anchored positions
 * after setting, adding to or animating the percentage. The animated tests step the engine by
 * frames, because the gauge advances with game time and reports its end through a callback. The
 * last test uses a bar of its own without a fill to see what is logged.
 */
#include "common/CSlider.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "UiScene.h"
#include "common/LogLines.h"
#include "engine/Tween.h"

namespace {

using engine::Vec2;
using game::CSlider;

// A 200 x 40 bar with a fill of the same size, the fill resting 7 units off on the other axis.
class CSliderTest : public UiScene {
 protected:
  CSliderTest() {
    bar = &Box(*canvas, "Bar", {200, 40});
    fill = Box(*bar, "Fill", {200, 40}).Rect();
    fill->SetAnchoredPosition({7, 7});
    slider = &bar->AddComponent<CSlider>();
  }
  engine::Node* bar = nullptr;
  engine::RectTransform* fill = nullptr;
  CSlider* slider = nullptr;
};

// The fixture never assigns `slider->fill`; it is found through the child's name. The normal
// position is size * (p - 1) + offset, capped at 0: with 200, 0.5 and 30 it is -70. The reverse
// one is size * (1 - p) + 1 + offset, capped at the size: 0.5 gives 101, and 0 would give 201 but
// stops at 200.
TEST_F(CSliderTest, FindsItsFillAndPlacesItOnEveryBranch) {
  ASSERT_EQ(slider->fill, fill);
  struct Case {
    const char* name;
    bool reverse, yAxis, matchWithFrame;
    float offset, p;
    Vec2 expected;  // anchored position of what moves
  };
  // size 200 on x, 40 on y; the other coordinate keeps its 7.
  const Case cases[] = {
      {"normal 0", false, false, false, 0, 0, {-200, 7}},
      {"normal 0.5", false, false, false, 0, 0.5f, {-100, 7}},
      {"normal 1", false, false, false, 0, 1, {0, 7}},
      {"normal offset, capped at 0", false, false, false, 30, 1, {0, 7}},
      {"normal offset", false, false, false, 30, 0.5f, {-70, 7}},
      {"reverse 0, capped at size", true, false, false, 0, 0, {200, 7}},
      {"reverse 0.5", true, false, false, 0, 0.5f, {101, 7}},
      {"reverse 1", true, false, false, 0, 1, {1, 7}},
      {"reverse offset", true, false, false, -5, 1, {-4, 7}},
      {"y axis 0", false, true, false, 0, 0, {7, -40}},
      {"y axis 0.5", false, true, false, 0, 0.5f, {7, -20}},
      {"y axis 1", false, true, false, 0, 1, {7, 0}},
      {"reverse y axis 0.5", true, true, false, 0, 0.5f, {7, 21}},
      {"frame 0", false, false, true, 0, 0, {-200, 0}},
      {"frame 0.5", false, false, true, 0, 0.5f, {-100, 0}},
      {"frame 1", false, false, true, 0, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both positions are reset, because a case moves only one of the two and may leave the other
    // coordinate alone, so a leftover would leak into the next case.
    bar->Rect()->SetAnchoredPosition({});
    fill->SetAnchoredPosition({7, 7});
    slider->isReverseGage = c.reverse;
    slider->isYAxis = c.yAxis;
    slider->matchWithFrame = c.matchWithFrame;
    slider->offset = c.offset;
    slider->SetPercent(c.p);
    // With `matchWithFrame` the bar itself moves and the fill stays, so the expected value belongs
    // to a different object.
    EXPECT_EQ((c.matchWithFrame ? bar->Rect() : fill)->AnchoredPosition(), c.expected);
    if (c.matchWithFrame) {
      EXPECT_EQ(fill->AnchoredPosition(), Vec2(7, 7));  // the fill is left alone
    }
  }
}

// `SetPercent` limits the result to 0..1, while `AddPercent` limits just the step. From 0.25,
// adding -1 counts as 0 and changes nothing; from 0.75, adding 7 counts as 1 and gives 1.75. The
// stored percentage can thus pass 1.
TEST_F(CSliderTest, SetClampsTheValueAddClampsOnlyTheStep) {
  struct Step {
    bool add;
    float value, percent;
  };
  const Step steps[] = {
      {false, 1.5f, 1},    {false, -0.5f, 0}, {true, 0.25f, 0.25f}, {true, -1, 0.25f},
      {true, 0.5f, 0.75f}, {true, 7, 1.75f},  {true, 0.5f, 2.25f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(fmt::format("{} {}", s.add ? "add" : "set", s.value));
    s.add ? slider->AddPercent(s.value) : slider->SetPercent(s.value);
    EXPECT_FLOAT_EQ(slider->Percent(), s.percent);
  }
  EXPECT_EQ(fill->AnchoredPosition().x, 0);  // past full, the fill stays at full
}

// At 60 frames a second the delay of 0.25 s takes 15 frames and the rise of 0.5 s takes 30.
TEST_F(CSliderTest, IncreaseGageCallsBackOnceAfterDelayAndTimeOfGameTime) {
  slider->SetPercent(0.2f);
  int called = 0;
  // Made between frames, it belongs to the next one, which counts no time: then 45 frames.
  slider->IncreaseGage(1.5f, 0.5f, 0.25f, [&] { ++called; });
  engine.RunFrames(1 + 15);
  EXPECT_FLOAT_EQ(slider->Percent(), 0.2f);  // still in its delay

  // A time scale of 0 stops game time, so these 100 frames must use up neither the delay nor the
  // rise.
  engine.GetTime().SetTimeScale(0);  // paused: the gauge stands still
  engine.RunFrames(100);
  EXPECT_EQ(called, 0);
  engine.GetTime().SetTimeScale(1);

  // After 29 of the 30 frames the gauge is between its ends and the callback is still due; the
  // next single frame completes both.
  engine.RunFrames(29);
  EXPECT_EQ(called, 0);
  EXPECT_GT(slider->Percent(), 0.2f);
  EXPECT_LT(slider->Percent(), 1);
  engine.RunFrames(1);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(slider->Percent(), 1);  // the target was clamped
  EXPECT_EQ(fill->AnchoredPosition().x, 0);
  // Further frames show that the callback is not repeated once the gauge has arrived.
  engine.RunFrames(60);
  EXPECT_EQ(called, 1);
}

TEST_F(CSliderTest, ANewGageReplacesTheRunningOne) {
  int first = 0, second = 0;
  slider->IncreaseGage(1, 1, 0, [&] { ++first; });
  engine.RunFrames(30);
  // The first gauge is halfway when it is replaced, and its callback is dropped, not called early.
  // The 120 frames that follow run past the end of both, so a first gauge still alive would show
  // up in `first`.
  slider->IncreaseGage(0.25f, 0.5f, 0, [&] { ++second; });
  engine.RunFrames(120);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(slider->Percent(), 0.25f);
  // A quarter full leaves the 200 wide fill at 200 * (0.25 - 1) = -150.
  EXPECT_FLOAT_EQ(fill->AnchoredPosition().x, -150);
}

TEST_F(CSliderTest, ABarWithoutFillLogsOnceAndKeepsItsPercent) {
  engine::Node& bare = Box(*canvas, "Bare", {100, 10});
  auto& gauge = bare.AddComponent<CSlider>();
  LogLines log;
  gauge.SetPercent(0.5f);
  // The second call must store its value although nothing can be drawn, and must not log again:
  // the list below holds a single line for two calls.
  gauge.SetPercent(0.75f);
  EXPECT_FLOAT_EQ(gauge.Percent(), 0.75f);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LoggedLine>{{engine::log::Level::Error,
                                "[CSlider.Draw] 'Canvas/Bare' has no fill (field `fill` or child "
                                "\"Fill\"): the gauge is not drawn"}}));
}

}  // namespace
