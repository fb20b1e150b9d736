/*
 * Checks how a TextList hands texts to its labels, either one text per label or one text for the
 * whole list. The fixture builds three real labels on a canvas, and the tests read them back after
 * each call. Labels keep their text between calls, so a later expectation includes what earlier
 * calls left behind.
 */
#include "common/TextList.h"

#include <array>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "common/LogLines.h"
#include "engine/ui/Graphic.h"

namespace {

class TextListTest : public UiScene {
 protected:
  TextListTest() {
    // The nodes own the labels; the list only points at them.
    for (const char* name : {"A", "B", "C"})
      list.textList.push_back(&Box(*canvas, name, {100, 40}).AddComponent<engine::Text>());
    // A known starting text makes an untouched label visible.
    for (engine::Text* t : list.textList) t->SetText("old");
  }
  // Follows each pointer without a check, so it must not be called once a test has put a null
  // entry into the list.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (engine::Text* t : list.textList) shown.push_back(t->GetText());
    return shown;
  }
  game::TextList list;
};

TEST_F(TextListTest, PairsLabelsAndTextsUpToTheShorter) {
  list.SetText(std::vector<std::string>{"one", "two"});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "old"}));
  list.SetText(std::array<std::string, 4>{"1", "2", "3", "4"});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2", "3"}));
  list.SetText(std::vector<std::string>{});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TextListTest, OneTextGoesToEveryLabelAndAMissingLabelIsLogged) {
  // The list is now A, null, B, C, so entry 3 is the last label; its text proves that the loop
  // went on past the gap.
  list.textList.insert(list.textList.begin() + 1, nullptr);
  LogLines log;
  list.SetText("<color=yellow>Hi</color>");
  // ShownText has the markup removed, while GetText keeps the string as it was set.
  EXPECT_EQ(list.textList[0]->ShownText(), "Hi");
  EXPECT_EQ(list.textList[3]->GetText(), "<color=yellow>Hi</color>");
  EXPECT_EQ(log.Lines(), (std::vector<LoggedLine>{{engine::log::Level::Error,
                                                   "[TextList.SetOne] `textList` entry 1 is "
                                                   "no label"}}));
}

}  // namespace
