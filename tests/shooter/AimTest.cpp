// Aiming: the aim limit, the guide line's bounces and dots, the target search, the pointer
// guards.

#include <algorithm>
#include <cmath>
#include <string>

#include "ShooterScene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "shooter/GuideLine.h"
#include "shooter/TutorialGuide.h"

using shooter_test::ShooterScene;

// One shooter serves all five cases, so AimLimitSet must overwrite whatever the case before it
// left. On the normal board the limit is 0.1 for both 1.5 and 1.7778 and rises to 0.124 at 2.2222;
// a pixel board has larger limits and halves the magnitude.
TEST(AimLimitTest, FollowsScreenRatioAndBoardKind) {
  struct Case {
    float ratio;
    bool pixel;
    float angleMin, magnitude;
  } cases[] = {
      {1.7778f, false, 0.1f, 1},  {2.2222f, false, 0.124f, 1},  {1.5f, false, 0.1f, 1},
      {2.0f, true, 0.148f, 0.5f}, {1.7778f, true, 0.13f, 0.5f},
  };
  engine::Engine engine;
  engine.Scenes().Register("S", [](engine::Scene&) {});
  engine::Scene* scene = engine.Scenes().LoadScene("S");
  game::BubbleShooter& shooter = game::BuildBubbleShooter(scene->Root());
  for (const Case& c : cases) {
    shooter.AimLimitSet(c.ratio, c.pixel);
    EXPECT_NEAR(shooter.pointerAngleMin, c.angleMin, 1e-4f) << c.ratio << " " << c.pixel;
    EXPECT_EQ(shooter.magnitudeAdjust, c.magnitude);
    // The magnitude also scales the guide line's box, so a pixel board draws its guide at half
    // width.
    EXPECT_EQ(shooter.guideLineEnableBox->LocalScale().x, c.magnitude);
    EXPECT_EQ(shooter.outlineSpriteRenderer[2]->Enabled(), c.pixel);
  }
}

// The rows from 5 down stay empty, so a shot from y = -14 has free space to bounce in before it
// meets row 4.
class AimTest : public ShooterScene {
 protected:
  void SetUp() override {
    BuildBoard(12, 11, [](int n) { return n < 5 * 11; });  // rows 0..4 full
    PlaceShooter({0, -14});
  }
  engine::Vec2 ShooterAt() const { return shooter->node().WorldPosition(); }
  // Counts the dots of one segment by their own active flag; the segment's box has to be checked
  // separately.
  int ShownDots(int segment) const {
    int shown = 0;
    for (engine::Node* dot : shooter->circleDot[segment]) shown += dot->ActiveSelf();
    return shown;
  }
};

// What decides here is the height above the shooter, not the distance: 1.0 up is refused even 5 to
// the side, while 1.1 straight up is accepted.
TEST_F(AimTest, TouchJustAboveTheShooterNeitherAimsNorShoots) {
  struct Case {
    engine::Vec2 offset;
    bool valid;
  } cases[] = {
      {{0, 0.9f}, false}, {{4, 0.95f}, false}, {{-5, 1.0f}, false},
      {{0, 1.1f}, true},  {{3, 1.2f}, true},
  };
  for (const Case& c : cases) {
    // A target left by an earlier aim could let Release shoot, so each case starts without one.
    shooter->SetTargetCellNull(false);
    Aim(ShooterAt() + c.offset);
    EXPECT_EQ(shooter->guideLineEnableBox->ActiveSelf(), c.valid)
        << c.offset.x << "," << c.offset.y;
    // An accepted aim is never released: a real shot would take a bubble and break the count of 30
    // that the refused cases compare with.
    if (c.valid) continue;
    Release();
    EXPECT_EQ(shooter->leftBubbleCount, 30);
    EXPECT_EQ(Flying(), nullptr);
  }
}

TEST_F(AimTest, StraightUpFindsTheEmptyCellUnderTheBubbleHit) {
  // Straight up from x = -0.25 runs through column 5 of the even rows.
  PlaceShooter({-0.25f, -14});
  Aim(ShooterAt() + engine::Vec2{0, 5});
  ASSERT_NE(shooter->targetCellControl, nullptr);
  // Index 0 means the path reached its target on the first segment, without touching a wall.
  EXPECT_EQ(shooter->lastGuideLineIndex, 0);
  EXPECT_NEAR(shooter->lastGuideVector.x, 0, 1e-5f);
  game::CellControl& target = *shooter->targetCellControl;
  EXPECT_FALSE(target.BubbleOn);
  EXPECT_EQ(target.gridY, 5);  // the first empty row, right under the bubbles
  bool touchesBubble = false;
  // A cell at the board's edge has null entries among its neighbours, hence the check before
  // BubbleOn. One occupied neighbour is enough for the shot to have something to hang on.
  for (game::CellControl* n : target.aroundCellControl) touchesBubble |= n && n->BubbleOn;
  EXPECT_TRUE(touchesBubble);
  EXPECT_TRUE(shooter->targetOutline->ActiveSelf());
}

// The aim is 45 degrees to the right from x = 0, so the path climbs as far as it runs sideways: it
// meets x = 5.75 at y = -14 + 5.75 = -8.25, and the second segment has to start there.
TEST_F(AimTest, OneBounceStartsTheSecondSegmentAtTheWallMirrored) {
  Aim(ShooterAt() + engine::Vec2{5, 5});
  engine::Vec2 dir = shooter->shootAngle;
  ASSERT_GT(dir.x, 0);
  engine::Vec2 second = shooter->guideLineTransform[1]->WorldPosition();
  EXPECT_NEAR(second.x, 5.75f, 1e-3f);
  EXPECT_NEAR(second.y, ShooterAt().y + dir.y / dir.x * (5.75f - ShooterAt().x), 1e-3f);
  ASSERT_NE(shooter->targetCellControl, nullptr);
  EXPECT_EQ(shooter->lastGuideLineIndex, 1);
  // The wall flips only the x part of the direction; the climb stays the same, so (0.71, 0.71)
  // becomes (-0.71, 0.71).
  EXPECT_NEAR(shooter->lastGuideVector.x, -dir.x, 1e-4f);
  EXPECT_NEAR(shooter->lastGuideVector.y, dir.y, 1e-4f);
  EXPECT_TRUE(shooter->guideLinebox[0]->ActiveSelf());
  EXPECT_TRUE(shooter->guideLinebox[1]->ActiveSelf());
  // Segments past the one that reaches the target must stay hidden.
  EXPECT_FALSE(shooter->guideLinebox[2]->ActiveSelf());
}

TEST_F(AimTest, ShortGuideShowsThreeDotsOnTheSecondSegmentAndNoRing) {
  // Switches to the short guide; it has to come before Aim, which draws the line in the mode then
  // set.
  shooter->GuideLineOnOff();
  Aim(ShooterAt() + engine::Vec2{5, 5});
  EXPECT_EQ(ShownDots(1), 3);
  EXPECT_GT(ShownDots(0), 3);
  EXPECT_FALSE(shooter->targetOutline->ActiveSelf());
  // The short guide changes only what is drawn. The target search still runs the whole path, so a
  // shot has a cell to land in although no ring shows it.
  ASSERT_NE(shooter->targetCellControl, nullptr);
  EXPECT_FALSE(shooter->targetCellControl->BubbleOn);
}

TEST_F(AimTest, NoAimWhileTheTurnResolvesTheBoardScrollsOrTheBubblesSwap) {
  // The three flags live in the host, the cell manager and the shooter; pointers let one loop
  // raise them in turn.
  bool* blockers[] = {&host->nextTurning, &cells->cellMove, &shooter->bubbleColorChanging};
  for (bool* block : blockers) {
    // Clears all three flags first, so that the aim succeeds and the one raised afterwards is the
    // only reason for the refusal. Raising it between Aim and Release also proves that Release
    // checks again and takes the guide line away.
    host->nextTurning = cells->cellMove = shooter->bubbleColorChanging = false;
    Aim(ShooterAt() + engine::Vec2{0, 5});
    *block = true;
    Release();
    EXPECT_EQ(shooter->leftBubbleCount, 30);
    EXPECT_EQ(Flying(), nullptr);
    EXPECT_FALSE(shooter->guideLineEnableBox->ActiveSelf());
  }
}

TEST_F(AimTest, PausedGameCannotShoot) {
  Aim(ShooterAt() + engine::Vec2{0, 5});
  // The pause comes after a valid aim, so only the time scale can stop this shot. shootAble must
  // stay true, or the shooter would remain locked once the game goes on.
  engine.GetTime().SetTimeScale(0);
  Release();
  EXPECT_EQ(shooter->leftBubbleCount, 30);
  EXPECT_EQ(shooter->shootCount, 0);
  EXPECT_TRUE(shooter->shootAble);
  EXPECT_EQ(Flying(), nullptr);
}

TEST_F(AimTest, TutorialGuideBouncesOnceAndHidesItsSecondSegmentAtABubble) {
  engine::Node& hint = scene->Root().AddChild("Hint");
  auto& guide = hint.AddComponent<game::TutorialGuide>();
  guide.shooter = shooter;
  for (int i = 0; i < 2; ++i) {
    engine::Node& anchor = hint.AddChild("Segment_" + std::to_string(i));
    // More dots than the guide uses: of these 40 it takes 31 into circleDot_0.
    for (int k = 0; k < 40; ++k) anchor.AddChild("Dot_" + std::to_string(k));
    guide.guideLineTransform.push_back(&anchor);
  }
  engine::Node& first = *guide.guideLineTransform[0];
  first.SetWorldPosition({0, -14});
  auto shown = [](const std::vector<engine::Node*>& dots) {
    return std::count_if(dots.begin(), dots.end(), [](auto* d) { return d->ActiveSelf(); });
  };

  game::SetUpAxis(first, {1, 1});  // the hint's animation turns anchor 0
  // The guide reads the anchor's position and direction during the frame, so each change to anchor
  // 0 needs a step before its result can be checked.
  engine.Step();
  engine::Node& second = *guide.guideLineTransform[1];
  EXPECT_EQ(guide.circleDot_0.size(), 31u);
  EXPECT_NEAR(second.WorldPosition().x, 5.75f, 1e-3f);
  EXPECT_TRUE(second.ActiveSelf());
  // Dots stand 0.6 apart. At 45 degrees the way to the wall is 5.75 * 1.414 = 8.13 long, which
  // holds 13 whole gaps, so 13 dots show.
  EXPECT_EQ(shown(guide.circleDot_0), int(5.75f * std::sqrt(2.f) / 0.6f));
  EXPECT_GT(shown(guide.circleDot_1), 0);

  first.SetWorldPosition({-0.25f, -14});
  game::SetUpAxis(first, {0, 1});  // straight into a bubble
  engine.Step();
  // The second segment was visible a frame ago, so this checks that the guide switches it off
  // again and does not merely leave it off.
  EXPECT_FALSE(second.ActiveSelf());
}

// The hint's line is the player's line: from the shooter along the same aim it bounces where
// the shooter's guide bounces and runs as far before a bubble stops it.
TEST_F(AimTest, TutorialGuideFollowsTheShootersOwnPath) {
  auto& guide = game::BuildTutorialGuide(*shooter, scene->Root());
  engine::Node& first = *guide.guideLineTransform[0];
  engine::Node& second = *guide.guideLineTransform[1];
  auto shown = [](const std::vector<engine::Node*>& dots) {
    return std::count_if(dots.begin(), dots.end(), [](auto* d) { return d->ActiveSelf(); });
  };
  struct Case {
    const char* name;
    engine::Vec2 aim;
    bool bounces;
  } cases[] = {{"up into the bubbles", {0.3f, 5}, false},
               {"off the right wall", {5, 4}, true},
               {"off the left wall", {-5, 3}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Aim comes first because it sets shootAngle, which then turns the hint's anchor; the step
    // lets the guide redraw from it.
    Aim(ShooterAt() + c.aim);
    game::SetUpAxis(first, shooter->shootAngle);
    engine.Step();
    EXPECT_EQ(second.ActiveSelf(), c.bounces);
    // The shooter hides the dot under its target ring, on the segment that reaches the target.
    EXPECT_EQ(shown(guide.circleDot_0), ShownDots(0) + (c.bounces ? 0 : 1));
    if (!c.bounces) continue;
    const engine::Vec2 bounce = shooter->guideLineTransform[1]->WorldPosition();
    // Both lines must turn at the same point. For the aim (5, 4) from x = 0 that is 4 / 5 * 5.75 =
    // 4.6 above the shooter.
    EXPECT_NEAR(second.WorldPosition().x, bounce.x, 1e-3f);
    EXPECT_NEAR(second.WorldPosition().y, bounce.y, 1e-3f);
  }
  // The line shows only while its hint does.
  engine::Node& hint = scene->Root().AddChild("Hint");
  // This node is new and has no children, so the guide can follow it only through shownWith, not
  // through the node tree.
  guide.shownWith = &hint;
  hint.SetActive(false);
  engine.Step();
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_FALSE(second.ActiveSelf());
}
