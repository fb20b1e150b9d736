// The handler names the game's layouts bind, and what a handler does when its button sits
// where it cannot act.

#include "ui/GameHandlers.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Layout.h"
#include "session/WindowName.h"
#include "ui/HandlerName.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace {

// The table and the registry are compared both ways. Each listed name must be found with its
// argument kind, then equal counts show that no further handler is registered. A handler added,
// renamed or given another kind therefore needs its row here changed too.
TEST(GameHandlers, EveryNameTheLayoutsBindIsRegisteredWithItsArgument) {
  using Kind = engine::LayoutHandlers::ArgKind;
  // The kind says what a layout's "arg" has to be for that handler: a text such as a window name,
  // a whole number, or nothing.
  struct Case {
    const char* name;
    Kind kind;
  };
  const Case cases[] = {
      {"OnButton_Main_Close", Kind::Text},
      {"OnButton_Main_Play", Kind::None},
      {"OnButton_Main_Language_Close", Kind::None},
      {"OnButton_Main_Language_Set", Kind::Int},
      {"OnButton_Main_Settings_Toggle", Kind::Int},
      {"OnButton_Main_Quit", Kind::None},
      {"OnButton_Game_Close", Kind::None},
      {"OnButton_Game_Retry", Kind::None},
      {"OnButton_Game_Quit", Kind::None},
      {"OnButton_Main_RateUs", Kind::None},
      {"OnButton_Main_Opinion", Kind::None},
      {"OnButton_Main_RateUs_Close", Kind::None},
      {"OnButton_Main_Opinion_Close", Kind::None},
      {"OnButton_Main_Language_Open", Kind::None},
      {"OnButton_Main_Shop_Buy", Kind::Int},
      {"OnButton_Main_Review", Kind::None},
      {"OnButton_Main_Terms", Kind::None},
      {"OnButton_Main_Privacy", Kind::None},
      {"OnButton_Main_Feedback", Kind::None},
      {"OnButton_Pause", Kind::None},
      {"OnButton_Shortcut", Kind::None},
      {"OnButton_MoreGames", Kind::None},
      {"OnButton_SpecialBubbleCancel", Kind::None},
      {"OnButton_PiggyBank", Kind::None},
      {"OnButton_LuckySpin", Kind::None},
      {"OnButton_BonusSpin", Kind::None},
      {"OnButton_DailyBonus", Kind::None},
      {"OnButton_DailyPuzzle", Kind::None},
      {"OnButton_PremiumPass", Kind::None},
      {"OnButton_FreeCoin", Kind::None},
      {"OnButton_Main_Tab", Kind::Int},
      {"OnButton_Game_Item", Kind::Int},
      {"OnButton_Game_Swap", Kind::None},
      {"OnButton_Game_Clear_Next", Kind::None},
      {"OnButton_Game_Clear_Retry", Kind::None},
      {"OnButton_Game_Clear_Close", Kind::None},
      {"OnButton_Game_Clear_Skip", Kind::None},
      {"OnButton_Game_Reward_Close", Kind::None},
      {"OnButton_Game_OutOfShots_Plus", Kind::Text},
      {"OnButton_Game_OutOfShots_Ads_Plus", Kind::Text},
      {"OnButton_Game_OutOfShots_Close", Kind::None},
      {"OnButton_Game_MoreBubbles", Kind::None},
      {"OnButton_Game_MoreBubbles_Open", Kind::None},
      {"OnButton_Game_DontGiveUp_Close", Kind::None},
      {"OnButton_Game_Fail_Retry", Kind::None},
      {"OnButton_Game_Fail_Close", Kind::None},
      {"OnButton_Game_ItemPlus", Kind::Int},
      {"OnButton_RequestAD_RewardVideo", Kind::Int},
      {"OnButton_Video_Close", Kind::None},
      {"OnTouchResetData", Kind::None},
      {"OnTouchResetTime", Kind::None},
      {"OnTouchSetClear", Kind::None},
      {"OnTouchPlayLevel", Kind::None},
      {"OnTouchSetItem", Kind::None},
      {"OnTouchSetCoin", Kind::None},
      {"OnTouchSetPiggy", Kind::None},
      {"OnTouchLevelClear", Kind::None},
      {"OnTouchOutOfShots", Kind::None},
      {"OnButton_DailyBonus_Collect", Kind::None},
      {"OnButton_DailyBonus_Double", Kind::None},
      {"OnButton_DailyBonus_Get", Kind::None},
      {"OnButton_FreeCoin_Video", Kind::None},
      {"OnButton_FreeCoin_Get", Kind::None},
      {"OnButton_Game_PiggySkip", Kind::None},
      {"OnButton_Main_Spin_Stop", Kind::None},
      {"OnButton_Main_Bonus_Spin_Stop", Kind::None},
      {"OnButton_Main_Spin_Reward_Close", Kind::None},
      {"OnButton_Main_Bonus_Spin_Close", Kind::None},
      {"OnButton_Main_Spin_Close", Kind::None},
      {"OnButton_Main_Spin_Double", Kind::None},
      {"OnButton_ClosePremiumPass", Kind::None},
      {"OnButton_PP_Take", Kind::Int},
      {"OnButton_PP_Desc", Kind::Int},
      {"OnButton_PP_BonusTake", Kind::None},
      {"OnButton_PP_BonusDesc", Kind::None},
      {"OnButton_PP_Info", Kind::None},
      {"OnButton_PP_TutorialClose", Kind::None},
      {"OnButton_Main_Spin_TimeSkip", Kind::None},
      {"OnButton_DailyMission_Start", Kind::Int},
      {"OnButton_Game_TutorialOff", Kind::None},
      {"OnButton_TutorialItem", Kind::Int},
      {"OnButton_Game_BubbleTutorialOff", Kind::None},
      {"OnTouchDebugFold", Kind::None},
  };
  engine::LayoutHandlers handlers;
  // An empty context is enough, because this test looks up names and kinds and calls no handler.
  const game::SceneContext none;  // a scene without managers
  game::RegisterGameHandlers(handlers, none);
  for (const Case& c : cases) {
    const engine::LayoutHandlers::Handler* h = handlers.Find(c.name);
    // An assert and not an expect, since h is dereferenced on the next line.
    ASSERT_NE(h, nullptr) << c.name;
    EXPECT_EQ(h->kind, c.kind) << c.name;
  }
  // Every listed name was found above, so equal counts leave no room for a registered name outside
  // the table. This holds only while the names in the table are distinct: a row entered twice
  // would raise the count without a second handler behind it.
  EXPECT_EQ(handlers.Names().size(), std::size(cases));
  // The names the code uses are the ones registered.
  for (const game::Named<game::Handler>& entry : game::kHandlerNames.Entries())
    EXPECT_NE(handlers.Find(entry.text), nullptr) << entry.text;
  // Together with the loop above this makes kHandlerNames and the registry the same set: each
  // entry is registered, and nothing is registered beyond them.
  EXPECT_EQ(handlers.Names().size(), game::kHandlerNames.Entries().size());
}

// A press acts on the manager its scene was wired with, wherever the pressed node sits: nothing
// searches the scene.
TEST(GameHandlers, APressActsOnTheManagerOfTheSceneContext) {
  engine::Engine engine;
  engine.Scenes().Register("Bare", [](engine::Scene&) {});
  engine::Scene* scene = engine.Scenes().LoadScene("Bare");
  game::SceneContext context;
  // The manager is put into the context before the handlers are registered with it, so they are
  // wired to a complete context from the start.
  context.ui = &scene->Root().AddChild("UIManager").AddComponent<game::UIManager>();
  engine::LayoutHandlers handlers;
  game::RegisterGameHandlers(handlers, context);
  // Without a parent or a scene there is no path from this node to the UIManager, so a handler
  // that looked for its manager from the pressed button would fail here. The quit can only come
  // through the context.
  engine::Node loose("Quit");  // in no scene at all
  LogLines log;
  handlers.Find("OnButton_Main_Quit")->call(loose, {});
  EXPECT_TRUE(engine.QuitRequested());
  // The quit request alone would not show that the handler also complained about the node it was
  // given.
  EXPECT_EQ(log.Count(engine::log::Level::Error), 0);
}

// The window name is checked when the layout text is validated, with no button pressed and no
// scene loaded. A misspelt name is thus reported with its place in the layout.
TEST(GameHandlers, AButtonNamingAWindowTakesOnlyWindowNames) {
  engine::LayoutHandlers handlers;
  const game::SceneContext none;  // a scene without managers
  game::RegisterGameHandlers(handlers, none);
  // Builds a layout with one button below the root and returns what validation finds. Doubled
  // braces are literal ones to fmt, so the lone pair takes the window name: "main" gives "arg":
  // "main". The nesting fixes the path expected further down, /children/0/button/arg, where 0 is
  // the first child.
  auto problems = [&](std::string_view window) {
    return engine::ValidateLayoutText(
        fmt::format(R"({{"name": "Quit", "children": [{{"name": "Close",
                       "button": {{"onClick": "OnButton_Main_Close", "arg": "{}"}}}}]}})",
                    window),
        handlers, {});
  };
  for (const game::Named<game::Window>& entry : game::kWindowNames.Entries()) {
    // Opening has an entry in kWindowNames but is not put to the check, so this test says nothing
    // about a button that names it.
    if (entry.id == game::Window::Opening) continue;
    EXPECT_EQ(problems(entry.text), std::vector<engine::LayoutProblem>{}) << entry.text;
  }
  // Two letters swapped, a capital and an empty text: the match is exact, takes account of case,
  // and does not let an empty argument pass as no argument.
  for (const char* misspelt : {"mian", "Main", ""}) {
    const std::vector<engine::LayoutProblem> found = problems(misspelt);
    // Exactly one problem, so a wrong name is not reported twice, and found[0] below exists.
    ASSERT_EQ(found.size(), 1u) << misspelt;
    EXPECT_EQ(engine::FormatProblem("quit.json", found[0]),
              fmt::format("quit.json: /children/0/button/arg: handler 'OnButton_Main_Close' takes "
                          "no text '{}'",
                          misspelt));
  }
}

// Each handler is called for a button that stands in a real scene but under no popup, with a
// context that has no managers. It must come back with a line in the log that says what it lacked,
// and not crash.
TEST(GameHandlers, AButtonOutsideAPopupOrAManagerMissingIsLoggedAndDoesNothing) {
  engine::Engine engine;
  engine.Scenes().Register("Bare", [](engine::Scene&) {});
  // The button hangs directly under the scene's root, so no ancestor of it is a popup.
  engine::Node& button = engine.Scenes().LoadScene("Bare")->Root().AddChild("Button");
  engine::LayoutHandlers handlers;
  const game::SceneContext none;  // a scene without managers
  game::RegisterGameHandlers(handlers, none);
  // The arg must be of the type the handler was registered with: text for OnButton_Main_Close, a
  // number for OnButton_Main_Shop_Buy, and {} for a handler that takes none. The last field is
  // only a part of the expected line.
  struct Case {
    const char* name;
    engine::LayoutHandlers::Arg arg;
    engine::log::Level level;
    const char* says;
  };
  // Popup and managers are absent at the same time, so a row also fixes which lack gets reported:
  // OnButton_Main_Close names the popup, OnButton_Main_Shop_Buy the GameManager.
  // OnButton_RequestAD_RewardVideo is the one row that expects a warning and not an error.
  const Case cases[] = {
      {"OnButton_Game_Retry", {}, engine::log::Level::Error, "Button is in no popup"},
      {"OnButton_Main_Close", std::string("main"), engine::log::Level::Error, "is in no popup"},
      {"OnButton_Main_Shop_Buy", 1, engine::log::Level::Error, "the scene has no GameManager"},
      {"OnButton_Pause", {}, engine::log::Level::Error, "the scene has no MainButtonManager"},
      {"OnButton_RequestAD_RewardVideo", 3, engine::log::Level::Warning, "not in this build"},
      {"OnButton_DailyPuzzle", {}, engine::log::Level::Error, "the scene has no DailyPuzzle"},
      {"OnButton_LuckySpin", {}, engine::log::Level::Error, "the scene has no UIManager"},
      {"OnButton_Main_Bonus_Spin_Stop", {}, engine::log::Level::Error, "is in no popup"},
      {"OnButton_Game_ItemPlus", 2, engine::log::Level::Error, "is in no popup"},
      {"OnButton_Game_OutOfShots_Plus", std::string("continue_1"), engine::log::Level::Error,
       "the scene has no GameManager"},
  };
  for (const Case& c : cases) {
    // A new collector for each row, because several rows expect the same words. With a shared one,
    // the "is in no popup" of OnButton_Game_Retry would also satisfy OnButton_Main_Close.
    LogLines logs;
    // The names used here are also rows of the registration test above, which reports a name that
    // is no longer registered.
    handlers.Find(c.name)->call(button, c.arg);
    EXPECT_TRUE(logs.Contains(c.level, c.says)) << c.name;
  }
}

}  // namespace
