/*
 * Checks the easing curves as plain functions, then tweens and sequences as a stepped engine runs
 * them. The fixture loads a small scene with two nodes; a test creates tweens, steps the engine a
 * known number of frames, and compares node values and the trace of finished callbacks. Trace
 * entries have the form "label@frame", so one comparison covers which callbacks ran, in what order
 * and when. A frame lasts 1/60 s, which lets the tests convert durations to exact frame numbers:
 * 0.05 s is three frames.
 */
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/AlphaTarget.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Stands in for anything with an alpha, so that a Fade on its node has a target whose value the
// test can read directly.
class Fader : public Component, public AlphaTarget {
 public:
  float alpha = 1;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// The middle values tell the curves apart, while the loop below pins both ends. For example,
// InOutQuad at 0.25 is 2 x 0.25 x 0.25 = 0.125.
TEST(Easing, CurvesAtKeyPoints) {
  struct Point {
    Ease ease;
    float t, expected;
  };
  const Point points[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 0.29289f},    {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::Linear, -1.f, 0.f},         {Ease::Linear, 2.f, 1.f},  // clamped
  };
  for (const Point& p : points) {
    SCOPED_TRACE(fmt::format("ease {} at {}", static_cast<int>(p.ease), p.t));
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f);
  }
  // Walks the enum by number, so it relies on OutElastic being the last value; an ease added after
  // it would not be covered. OutElastic has no row in the table above and is checked only here.
  for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
    SCOPED_TRACE(fmt::format("ease {}", e));
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5f);
    EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5f);
  }
}

TEST(Easing, BackCurvesOvershootByTheStandardAmount) {
  float peak = 0, dip = 0;
  // Samples in steps of 0.001, since the extremes lie somewhere inside the range and not at a key
  // point.
  for (int i = 0; i <= 1000; ++i) {
    peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.f));
    dip = std::min(dip, Evaluate(Ease::InBack, i / 1000.f));
  }
  EXPECT_NEAR(peak, 1.0998f, 1e-3f);  // overshoot 1.70158 gives 10 %
  EXPECT_NEAR(dip, -0.0998f, 1e-3f);
}

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    // The scene is built during LoadScene, so both pointers are set before a test body runs, and
    // the frame count is still 0.
    engine.Scenes().Register("T", [this](Scene& scene) {
      node = &scene.Root().AddChild("N");
      other = &scene.Root().AddChild("O");
    });
    engine.Scenes().LoadScene("T");
  }

  TweenManager& Tweens() { return engine.Tweens(); }
  int64_t Frame() { return engine.GetTime().FrameCount(); }
  // The label is captured by value because the returned function outlives the argument. The frame
  // is read when the callback runs, not when it is made.
  std::function<void()> Mark(const std::string& label) {
    return [this, label] { trace.push_back(fmt::format("{}@{}", label, Frame())); };
  }

  std::vector<std::string> trace;
  // Declared after trace, so it is destroyed first and the trace outlives the engine holding
  // callbacks that write to it.
  Engine engine;
  Node* node = nullptr;
  Node* other = nullptr;
};

// A tween made between frames starts in the next one; 0.1 s is six frames after that.
constexpr int kStartFrame = 1;
constexpr int kTenthLater = kStartFrame + 6;

TEST_F(TweenTest, RunsFromTheCurrentValueToTheExactEndThenCallsBackOnce) {
  node->SetLocalScale(Vec2{1, 1});
  std::vector<Vec2> seenAtEnd;
  // Records the scale from inside the callback, which shows that the exact end value is written
  // before OnComplete runs.
  Tween t = Tweens().Scale(*node, {3, 5}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    seenAtEnd.push_back(node->LocalScale());
  });
  engine.Step();
  EXPECT_EQ(node->LocalScale(), Vec2(1, 1));  // the start value, applied when it starts
  // Now in frame 4, three of six frames in: x is 1 + 2 x 0.5 = 2 and y is 1 + 4 x 0.5 = 3.
  engine.RunFrames(3);
  EXPECT_NEAR(node->LocalScale().x, 2, 1e-4f);
  EXPECT_NEAR(node->LocalScale().y, 3, 1e-4f);
  // Frame 6 is the last one before the end, so the tween must still be active and silent.
  engine.RunFrames(2);
  EXPECT_TRUE(seenAtEnd.empty());
  EXPECT_TRUE(t.IsActive());
  engine.Step();
  EXPECT_EQ(Frame(), kTenthLater);
  EXPECT_EQ(seenAtEnd, (std::vector<Vec2>{{3, 5}}));
  engine.RunFrames(3);
  EXPECT_EQ(seenAtEnd.size(), 1u);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartValueWhenItStarts) {
  node->SetLocalPosition({0, 0});
  Tweens()
      .LocalMove(*node, {10, 0}, 0.1f)
      .SetEase(Ease::Linear)
      .SetDelay(0.05f)
      .OnComplete(Mark("done"));
  // The delay covers three frames, so the tween starts in frame 4 and the move made after frame 2
  // still counts.
  engine.RunFrames(2);
  node->SetLocalPosition({4, 0});  // moved by someone else during the delay
  engine.RunFrames(2);
  EXPECT_EQ(node->LocalPosition(), Vec2(4, 0));
  // One sixth of the way from 4 to 10 is 5; a start value read at creation would give 10 / 6
  // instead.
  engine.Step();
  EXPECT_NEAR(node->LocalPosition().x, 5, 1e-4f);
  engine.RunFrames(6);
  EXPECT_EQ(node->LocalPosition(), Vec2(10, 0));
  EXPECT_EQ(trace, (std::vector<std::string>{fmt::format("done@{}", kTenthLater + 3)}));
}

TEST_F(TweenTest, EveryKindDrivesItsTarget) {
  node->SetLocalPosition({5, 5});
  // With the parent at (5, 5), reaching world position (1, 2) needs the local position (-4, -3),
  // so Move and LocalMove cannot be confused.
  other->SetParent(*node);
  auto& fader = node->AddComponent<Fader>();
  float value = 0;
  Vec2 pair{};
  Tweens().Move(*other, {1, 2}, 0.1f);
  Tweens().Fade(*node, 0.25f, 0.1f);
  // A null node leaves this tween bound to nothing; the next one is bound to a node and drives a
  // Vec2.
  Tweens().Value(nullptr, 2.f, 4.f, 0.1f, [&](float v) { value = v; });
  Tweens().Value(node, Vec2{0, 0}, Vec2{7, 8}, 0.1f, [&](Vec2 v) { pair = v; });
  engine.RunFrames(kTenthLater);
  EXPECT_EQ(other->WorldPosition(), Vec2(1, 2));
  EXPECT_EQ(other->LocalPosition(), Vec2(-4, -3));
  EXPECT_EQ(fader.alpha, 0.25f);
  EXPECT_EQ(value, 4.f);
  EXPECT_EQ(pair, Vec2(7, 8));
}

TEST_F(TweenTest, GetterTweensReadTheValueAtTheStart) {
  float gauge = 0.2f;
  Tweens()
      .To(
          node, [&] { return gauge; }, [&](float v) { gauge = v; }, 1.f, 0.1f)
      .SetEase(Ease::Linear)
      .SetDelay(0.05f);
  // Changed after the tween is made but before its delay ends. Starting from 0.6, halfway to 1 is
  // 0.8; starting from 0.2 it would be 0.6.
  gauge = 0.6f;
  engine.RunFrames(kStartFrame + 3 + 3);
  EXPECT_NEAR(gauge, 0.8f, 1e-4f);
}

TEST_F(TweenTest, AFadeWithoutAnAlphaTargetOnlyKeepsTime) {
  Tweens().Fade(*node, 0, 0.1f).OnComplete(Mark("done"));
  engine.RunFrames(kTenthLater);
  EXPECT_EQ(trace, (std::vector<std::string>{fmt::format("done@{}", kTenthLater)}));
}

TEST_F(TweenTest, LoopsRestartOrComeBack) {
  float restart = 0, yoyo = 0;
  Tweens()
      .Value(nullptr, 0.f, 1.f, 0.1f, [&](float v) { restart = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2);
  Tweens()
      .Value(nullptr, 0.f, 1.f, 0.1f, [&](float v) { yoyo = v; })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  // Nine frames after the start is one and a half loops, where both kinds pass 0.5. Only the next
  // frame tells them apart: the restarted one rises to 4/6, the returning one falls to 2/6.
  engine.RunFrames(kStartFrame + 9);
  EXPECT_NEAR(restart, 0.5f, 1e-4f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
  engine.RunFrames(1);
  EXPECT_NEAR(restart, 0.6667f, 1e-3f);
  EXPECT_NEAR(yoyo, 0.3333f, 1e-3f);
  // Twelve frames make two full loops. The yoyo ends where it began, at 0, not at its end value.
  engine.RunFrames(2);
  EXPECT_EQ(restart, 1.f);
  EXPECT_EQ(yoyo, 0.f);
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

// Times within the sequence: grow 0 to 0.1, shrink 0.1 to 0.15, joined 0.1 to 0.2. The interval is
// appended after the latest end, 0.2, and not after shrink, so the callback comes at 0.25 s,
// fifteen frames after the start.
TEST_F(TweenTest, ASequenceRunsItsPartsInOrder) {
  node->SetLocalScale(Vec2{1, 1});
  float joined = 0;
  Sequence s = Tweens().NewSequence();
  s.Append(Tweens().Scale(*node, {2, 2}, 0.1f).OnComplete(Mark("grow")))
      .Append(Tweens().Scale(*node, {1, 1}, 0.05f).SetEase(Ease::Linear).OnComplete(Mark("shrink")))
      .Insert(0.1f, Tweens()
                        .Value(other, 0.f, 1.f, 0.1f, [&](float v) { joined = v; })
                        .OnComplete(Mark("joined")))
      .AppendInterval(0.05f)
      .AppendCallback(Mark("callback"))
      .OnComplete(Mark("sequence"));
  engine.RunFrames(kTenthLater);
  EXPECT_EQ(node->LocalScale(), Vec2(2, 2));  // the second part started from where the first ended
  engine.Step();
  // Shrink lasts three frames, so its first frame takes off a third of the way from 2 to 1.
  EXPECT_NEAR(node->LocalScale().x, 2 - 1 / 3.f, 1e-4f);
  EXPECT_GT(joined, 0);
  engine.RunFrames(20);
  const int f = kTenthLater;
  EXPECT_EQ(trace, (std::vector<std::string>{
                       fmt::format("grow@{}", f), fmt::format("shrink@{}", f + 3),
                       fmt::format("joined@{}", f + 6), fmt::format("callback@{}", f + 9),
                       fmt::format("sequence@{}", f + 9)}));
  EXPECT_FALSE(s.IsActive());
}

// The inserted part has no duration and ends at 0.05 s, three frames in, so it reports before the
// longer part that was added first.
TEST_F(TweenTest, InsertPlacesAPartAtItsTime) {
  Sequence s = Tweens().NewSequence();
  s.Append(Tweens().Value(nullptr, 0.f, 1.f, 0.1f, nullptr).OnComplete(Mark("long")))
      .Insert(0.05f, Tweens().Value(nullptr, 0.f, 1.f, 0, nullptr).OnComplete(Mark("inserted")));
  engine.RunFrames(kTenthLater);
  EXPECT_EQ(trace, (std::vector<std::string>{fmt::format("inserted@{}", kStartFrame + 3),
                                             fmt::format("long@{}", kTenthLater)}));
}

// Both value tweens start in frame 1, but at time scale 0 the game one gains no time. Once the
// scale is 1 again it therefore needs just six more frames.
TEST_F(TweenTest, GameTimeTweensStandStillWhilePausedRealTimeOnesDoNot) {
  engine.GetTime().SetTimeScale(0);
  float game = 0, real = 0;
  Tweens().Value(nullptr, 0.f, 1.f, 0.1f, [&](float v) { game = v; });
  Tweens().Value(nullptr, 0.f, 1.f, 0.1f, [&](float v) { real = v; }).SetRealTime();
  Sequence s = Tweens().NewSequence().SetRealTime();
  s.AppendInterval(0.1f).OnComplete(Mark("real sequence"));
  engine.RunFrames(20);
  EXPECT_EQ(game, 0.f);
  EXPECT_EQ(real, 1.f);
  EXPECT_EQ(trace, (std::vector<std::string>{fmt::format("real sequence@{}", kTenthLater)}));
  engine.GetTime().SetTimeScale(1);
  engine.RunFrames(6);
  EXPECT_EQ(game, 1.f);
}

// A part bound to the destroyed node drops out without its callback, while the sequence itself
// goes on and still completes on time.
TEST_F(TweenTest, DestroyingTheNodeKillsItsTweensSilently) {
  Tween alone = Tweens().Scale(*other, {2, 2}, 0.1f).OnComplete(Mark("alone"));
  Sequence s = Tweens().NewSequence();
  s.Append(Tweens().LocalMove(*other, {3, 3}, 0.1f).OnComplete(Mark("bound part")))
      .Insert(0, Tweens().LocalMove(*node, {3, 3}, 0.1f).OnComplete(Mark("other part")))
      .OnComplete(Mark("sequence"));
  engine.RunFrames(2);
  other->Destroy();
  engine.RunFrames(10);
  EXPECT_FALSE(alone.IsActive());
  EXPECT_EQ(trace, (std::vector<std::string>{fmt::format("other part@{}", kTenthLater),
                                             fmt::format("sequence@{}", kTenthLater)}));
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
  float victim = 0, chained = -1;
  Tween running = Tweens()
                      .Value(nullptr, 0.f, 1.f, 0.2f, [&](float v) { victim = v; })
                      .SetEase(Ease::Linear)
                      .OnComplete(Mark("victim"));
  Tweens().Value(nullptr, 0.f, 1.f, 0.1f, nullptr).OnComplete([&] {
    // The victim has already moved in this frame when it is killed: six of its twelve frames are
    // done, so it stays at 0.5.
    running.Kill();
    Tweens().Value(nullptr, 5.f, 6.f, 0.1f, [&](float v) { chained = v; });
  });
  engine.RunFrames(kTenthLater);
  EXPECT_NEAR(victim, 0.5f, 1e-4f);
  EXPECT_EQ(chained, 5.f);  // started in the same pass, no frame lost
  engine.RunFrames(20);
  EXPECT_NEAR(victim, 0.5f, 1e-4f);
  EXPECT_EQ(chained, 6.f);
  EXPECT_TRUE(trace.empty());
}

TEST_F(TweenTest, APartMayKillItsOwnSequence) {
  Sequence s = Tweens().NewSequence();
  // Runs while the sequence is being updated, so killing it here must also stop the later parts
  // and the sequence's own callback. The lambda refers to s, which has to outlive the frames run
  // below.
  s.AppendCallback([&] { s.Kill(); })
      .AppendInterval(0.1f)
      .AppendCallback(Mark("later part"))
      .OnComplete(Mark("sequence"));
  engine.RunFrames(10);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(trace.empty());
}

TEST_F(TweenTest, KillCanCompleteFirst) {
  node->SetLocalScale(Vec2{1, 1});
  Tween a = Tweens().Scale(*node, {2, 2}, 1).OnComplete(Mark("a"));
  Tween b = Tweens().LocalMove(*other, {4, 4}, 1).OnComplete(Mark("b"));
  Tween c = Tweens().LocalMove(*node, {9, 9}, 1).OnComplete(Mark("c"));
  engine.RunFrames(2);
  // Completing happens inside the call, with no step needed: the end value is set and the callback
  // is recorded in frame 2.
  a.Kill(true);
  b.Kill();
  Tweens().Kill(*node, true);  // c; a already ended
  // A second kill of an ended tween must do nothing; otherwise "a@2" would appear twice.
  a.Kill(true);
  EXPECT_EQ(node->LocalScale(), Vec2(2, 2));
  EXPECT_EQ(node->LocalPosition(), Vec2(9, 9));
  EXPECT_EQ(trace, (std::vector<std::string>{"a@2", "c@2"}));
  EXPECT_FALSE(b.IsActive());
  // The active count is checked only after another frame has run.
  engine.Step();
  EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, AZeroDurationTweenEndsInItsFirstFrame) {
  Tweens().LocalMove(*node, {3, 3}, 0).OnComplete(Mark("done"));
  engine.Step();
  EXPECT_EQ(node->LocalPosition(), Vec2(3, 3));
  EXPECT_EQ(trace, (std::vector<std::string>{"done@1"}));
}

}  // namespace
