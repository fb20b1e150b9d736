// The lobby as the game assembles it from the shipped layouts, reached the way a newcomer gets
// there (the first start plays level 1; quitting it from the pause popup leads to the lobby):
// a resized window lays the lobby out again, the language popup marks the language in use, and
// a link that cannot be opened says so.

#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Ui.h"
#include "support/CaseNames.h"
#include "ui/LevelMap.h"
#include "ui/LevelMapButton.h"
#include "ui/LevelMapList.h"

namespace {

using test_support::PrintTo;

using engine::Node;
using engine::Rect;

constexpr const char* kPager = "MainCanvas/Lobby/Pager";
constexpr const char* kPages[] = {"MainCanvas/Lobby/Pager/Pages/ShopPage",
                                  "MainCanvas/Lobby/Pager/Pages/MapPage",
                                  "MainCanvas/Lobby/Pager/Pages/SettingsPage"};

struct Lobby : ScriptedGame {
  game::LevelMap* map = nullptr;

  explicit Lobby(engine::Screen screen) : ScriptedGame(engine::EngineConfig{screen, {}}) {
    map = LoadGame() ? scene->FindObjectOfType<game::LevelMap>(true) : nullptr;
  }
  void Resize(int width, int height) {
    engine.GetScreen() = {
        width, height, {0, 0, static_cast<float>(width), static_cast<float>(height)}};
    engine.RunFrames(3);  // the size holds for a frame before the set-up follows it
  }
  Rect OnScreen(const Node& node) { return engine.Events().ScreenRectOf(engine, node); }
  Rect OnScreen(const char* path) { return OnScreen(*scene->Find(path)); }
};

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;  // a pixel's rounding
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
         " x " + std::to_string(r.height) + ")";
}

struct ResizeCase {
  const char* name;
  int width, height;
};

class LobbyResize : public testing::TestWithParam<ResizeCase> {};

// After the window changes shape, the map page alone fills the pager, every live level button
// and the play shortcut stay whole on the screen, the rows take the new ratio and the scroll
// limit the new canvas height.
TEST_P(LobbyResize, TheLobbyIsLaidOutForTheNewSize) {
  const ResizeCase& c = GetParam();
  Lobby lobby({540, 960, {0, 0, 540, 960}});
  ASSERT_NE(lobby.map, nullptr);
  ASSERT_TRUE(lobby.EnterLobby()) << lobby.err;
  lobby.Resize(c.width, c.height);

  const Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
  const Rect pager = lobby.OnScreen(kPager);
  const Rect mapPage = lobby.OnScreen(kPages[1]);
  EXPECT_NEAR(mapPage.x, pager.x, 0.5f) << Show(mapPage) << " in " << Show(pager);
  EXPECT_NEAR(mapPage.width, pager.width, 0.5f) << Show(mapPage) << " in " << Show(pager);
  for (const char* side : {kPages[0], kPages[2]}) {
    const Rect page = lobby.OnScreen(side);
    EXPECT_TRUE(page.x + page.width <= pager.x + 0.5f || page.x >= pager.x + pager.width - 0.5f)
        << side << " " << Show(page) << " shows in the pager " << Show(pager);
  }
  for (game::LevelButtonManager* button : lobby.map->levelButtonPool) {
    if (!button->node().ActiveInHierarchy()) continue;
    const Rect r = lobby.OnScreen(button->node());
    if (r.y + r.height < pager.y || r.y > pager.y + pager.height) continue;  // scrolled away
    EXPECT_TRUE(r.x >= screen.x - 0.5f && r.x + r.width <= screen.width + 0.5f)
        << "level " << button->level << " at " << Show(r);
  }
  EXPECT_TRUE(Inside(lobby.OnScreen("MainCanvas/Lobby/Pager/Pages/MapPage/LevelMap/ShortcutButton"),
                     screen));

  const float ratio = static_cast<float>(c.height) / static_cast<float>(c.width);
  for (game::RecycleCell* cell : lobby.map->scrollController->Cells()) {
    auto& row = dynamic_cast<game::ScrollCell&>(*cell);
    EXPECT_NEAR(row.background->SizeDelta().x, row.LayoutFor(ratio).backgroundWidth, 1e-3);
  }
  const float canvasHeight =
      lobby.scene->Find("MainCanvas")->GetComponent<engine::Canvas>()->Size().y;
  EXPECT_EQ(lobby.map->scrollLimit,
            game::LevelMap::ScrollLimitFor(lobby.map->scrollController->defaultCellSize,
                                           canvasHeight, lobby.map->LevelCount()));
}

INSTANTIATE_TEST_SUITE_P(Windows, LobbyResize,
                         testing::Values(ResizeCase{"Wider700x1000", 700, 1000},
                                         ResizeCase{"Landscape900x700", 900, 700},
                                         ResizeCase{"Taller720x1600", 720, 1600}),
                         test_support::CaseName<ResizeCase>);

TEST(BuiltLobby, TheLanguagePopupMarksTheLanguageInUse) {
  Lobby lobby({540, 960, {0, 0, 540, 960}});
  ASSERT_TRUE(lobby.EnterLobby()) << lobby.err;
  auto marks = [](int shown, int hidden) {
    const std::string path = "MainPopupCanvas/LanguageWindow/Popup/Languages/Language_";
    return "expect-shown " + path + std::to_string(shown) + "/Chosen\nexpect-hidden " + path +
           std::to_string(hidden) + "/Chosen\n";
  };
  EXPECT_TRUE(lobby.Run(
      "click @OnButton_Main_Tab:2\nuntil-window setting\nclick @OnButton_Main_Language_Open\n"
      "until-window language\nseconds 0.4\n" +
      marks(1, 0)))
      << lobby.err;
  // German, then Arabic: the mark moves at once, with the popup still open.
  EXPECT_TRUE(lobby.Run("click @OnButton_Main_Language_Set:6\n" + marks(6, 1))) << lobby.err;
  EXPECT_TRUE(lobby.Run("click @OnButton_Main_Language_Set:11\n" + marks(11, 6))) << lobby.err;
  EXPECT_TRUE(
      lobby.Run("click @OnButton_Main_Language_Close\nuntil-window setting\n"
                "click @OnButton_Main_Language_Open\nuntil-window language\n" +
                marks(11, 1)))
      << lobby.err;
}

// No program to open links: a settings link tells the player so, over the settings page, in
// the language in use, and the page takes taps meanwhile.
TEST(BuiltLobby, ALinkThatCannotBeOpenedSaysSo) {
  Lobby lobby({540, 960, {0, 0, 540, 960}});
  static_cast<engine::TestUrlOpener&>(*lobby.engine.Services().urls).opens = false;
  ASSERT_TRUE(lobby.EnterLobby()) << lobby.err;
  const std::string notice = "GlobalPopupCanvas/LinkNotice/Popup";
  EXPECT_TRUE(
      lobby.Run("click @OnButton_Main_Tab:2\nuntil-window setting\n"
                "click @OnButton_Main_Terms\nseconds 0.4\nexpect-shown " +
                notice + "\nexpect-text " + notice +
                "/Label The link could not be opened\n"
                "click @OnButton_Main_Settings_Toggle:0\nexpect-shown " +
                notice + "\n"))
      << lobby.err;
  EXPECT_TRUE(lobby.Run("seconds 3\nexpect-hidden " + notice +
                        "\n"
                        "click @OnButton_Main_Language_Open\nuntil-window language\n"
                        "click @OnButton_Main_Language_Set:6\n"
                        "click @OnButton_Main_Language_Close\nuntil-window setting\n"
                        "click @OnButton_Main_Feedback\nexpect-text " +
                        notice + "/Label Der Link konnte nicht geöffnet werden\n"))
      << lobby.err;
}

}  // namespace
