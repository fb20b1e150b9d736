// The lobby's piggy bank as the game assembles it: what its button and window show for the
// stored fill and the levels cleared.

#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "common/CSlider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "ui/UIManager.h"

namespace {

// Writes the two stored values, refreshes the view by hand and reads back the nodes. No frame runs
// in between, so RefreshPiggyBank alone has to bring both the button and the window up to date.
TEST(PiggyBankLobby, TheButtonAndTheWindowShowTheStoredFill) {
  ScriptedGame game{engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}}};
  engine::Scene* scene = game.LoadGame();
  ASSERT_NE(scene, nullptr);
  engine::Engine& engine = game.engine;
  game::UIManager& ui = *scene->FindObjectOfType<game::UIManager>(true);
  const game::PiggyBankView& view = ui.piggyBank;
  ASSERT_TRUE(view.button && view.window);
  engine::Node& body = *view.window->Find("Popup");
  const auto shown = [&body](const char* path) { return body.Find(path)->ActiveSelf(); };

  // The button appears at 22 cleared levels. The fill is measured against 500: 199 / 500 = 0.398
  // keeps the base look, 200 / 500 = 0.4 switches to the normal one, and 500 gives 1 and the full
  // look.
  const struct {
    int clearLevel, fill;
    bool button, buttonFull;
    const char* piggy;  // the window's look
    std::string label;
    float percent;
  } cases[] = {
      {21, 0, false, false, "Piggy_Base", "0", 0},
      {22, 0, true, false, "Piggy_Base", "0", 0},
      {22, 199, true, false, "Piggy_Base", "199", 0.398f},
      {30, 200, true, false, "Piggy_Normal", "200", 0.4f},
      {30, 500, true, true, "Piggy_Full", "500", 1},
      {30, -20, true, false, "Piggy_Base", "0", 0},  // a damaged store: read as empty
  };
  // The same game serves the whole table, so the row after the full bank also proves that the full
  // look is taken back.
  for (const auto& c : cases) {
    engine.Prefs().SetInt("CLEAR_LEVEL", c.clearLevel);
    engine.Prefs().SetInt("COIN_BOX_CHANGES", c.fill);
    ui.RefreshPiggyBank();
    const std::string at = std::to_string(c.clearLevel) + " / " + std::to_string(c.fill);
    EXPECT_EQ(view.button->ActiveSelf(), c.button) << at;
    // The two icons exclude each other, so both are checked against the one flag.
    EXPECT_EQ(view.button->Find("Icon_Full")->ActiveSelf(), c.buttonFull) << at;
    EXPECT_EQ(view.button->Find("Icon_Base")->ActiveSelf(), !c.buttonFull) << at;
    EXPECT_EQ(view.buttonLabel->GetText(), c.label) << at;
    EXPECT_EQ(view.windowLabel->GetText(), c.label) << at;
    EXPECT_FLOAT_EQ(view.buttonFill->fillAmount, c.percent) << at;
    EXPECT_FLOAT_EQ(view.gauge->Percent(), c.percent) << at;
    // Exactly one of the three looks may be active at a time.
    for (const char* piggy : {"Piggy_Base", "Piggy_Normal", "Piggy_Full"})
      EXPECT_EQ(shown(piggy), std::string(piggy) == c.piggy) << at << " " << piggy;
    const bool full = std::string(c.piggy) == "Piggy_Full";
    EXPECT_EQ(shown("Message"), !full) << at;
    EXPECT_EQ(shown("FullMessage"), full) << at;
  }
  // The marks do not depend on the fill, so they are checked once. The halfway mark is anchored at
  // 200 / 500 = 0.4 of the gauge's width.
  EXPECT_EQ(view.halfWayLabel->GetText(), "200");
  EXPECT_EQ(view.maxLabel->GetText(), "500");
  EXPECT_FLOAT_EQ(view.halfWayMark->AnchorMin().x, 0.4f);
  EXPECT_FLOAT_EQ(view.halfWayMark->AnchorMax().x, 0.4f);
}

}  // namespace
