// The small helpers placed on lobby and popup objects: the spinning mark, the multi-page
// popup and the time scale set while a notice shows.

#include <gtest/gtest.h>

#include "common/UiScene.h"
#include "engine/Time.h"
#include "session/GameManager.h"
#include "ui/ObjectRotate.h"
#include "ui/PopupList.h"
#include "ui/SetTimeScale.h"

namespace {

class ShellComponentsTest : public UiScene {};

TEST_F(ShellComponentsTest, ObjectRotateSpinsWithinOneTurnAndRestartsWhenShownAgain) {
  engine::Node& mark = canvas->AddChild("Mark");
  mark.SetLocalRotation(10);
  mark.AddComponent<game::ObjectRotate>();
  engine.RunSeconds(1);
  EXPECT_NEAR(mark.LocalRotation(), 10 - 30, 0.6f);
  engine.RunSeconds(12);  // 390 degrees in all: one whole turn is taken off
  EXPECT_NEAR(mark.LocalRotation(), 10 - 30, 1.2f);
  mark.SetActive(false);
  mark.SetActive(true);
  EXPECT_FLOAT_EQ(mark.LocalRotation(), 10);
}

TEST_F(ShellComponentsTest, PopupListShowsOnlyItsFirstPage) {
  auto& list = canvas->AddChild("Tutorial").AddComponent<game::PopupList>();
  for (const char* name : {"Page0", "Page1", "Page2"}) {
    engine::Node& page = list.node().AddChild(name);
    page.SetActive(name[4] != '0');
    list.popupList.push_back(&page);
  }
  list.popupList.insert(list.popupList.begin() + 1, nullptr);
  list.Initialize();
  EXPECT_TRUE(list.popupList[0]->ActiveSelf());
  EXPECT_FALSE(list.popupList[2]->ActiveSelf());
  EXPECT_FALSE(list.popupList[3]->ActiveSelf());
}

TEST_F(ShellComponentsTest, SetTimeScaleRunsTheGameWhileShownAndHidesTheOtherLevelPopups) {
  auto& gm = scene->Root().AddChild("GameManager").AddComponent<game::GameManager>();
  gm.gamePopupCanvas = &canvas->AddChild("LevelPopups");
  engine::Node& other = gm.gamePopupCanvas->AddChild("Other");
  engine::Node& notice = gm.gamePopupCanvas->AddChild("Notice");
  notice.SetActive(false);
  auto& scale = notice.AddComponent<game::SetTimeScale>();
  scale.setOnHide = true;
  scale.timeScaleOnHide = 0;
  engine.GetTime().SetTimeScale(0);
  notice.SetActive(true);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1);
  EXPECT_FALSE(other.ActiveSelf());
  EXPECT_TRUE(notice.ActiveSelf());
  notice.SetActive(false);
  EXPECT_EQ(engine.GetTime().TimeScale(), 0);
}

}  // namespace
