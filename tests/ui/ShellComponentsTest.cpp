// The small helpers placed on lobby and popup objects: the spinning mark and the multi-page
// popup.

#include <gtest/gtest.h>

#include "common/UiScene.h"
#include "ui/ObjectRotate.h"
#include "ui/PopupList.h"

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

}  // namespace
