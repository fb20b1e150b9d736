// The lobby shell over the real game scene with a small stand-in lobby: a level started from
// the mission window under the black fade, the pause popup's buttons, the ways back from the
// clear and fail windows, the mission window's refusals and looks, the shop, the debug panel's
// clear, the rate-us reset, and the pager with the back key.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "app/PlayControl.h"
#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "common/CSlider.h"
#include "common/Reward.h"
#include "data/LevelCatalog.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/GameHandlers.h"
#include "ui/MainButtonManager.h"
#include "ui/PageSwiper.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace {

using game::GameManager;
using game::UIManager;
using game::Window;
using game::WindowName;

// Every test starts in the lobby with the Main window up. The scene's builder adds a small lobby
// to the real game scene and registers the game's handlers; the constructor then waits for the
// first start to enter level 1 and quits it. Tests call handlers by name through Press and step
// the engine until the expected window is current. The pointers refer to the scene loaded last and
// are set anew on each load.
class LobbyTest : public testing::Test {
 protected:
  LobbyTest() {
    auto sound = std::make_unique<engine::RecordingAudio>();
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    // Runs on every load of the scene, including the second one a test makes, so context, gm and
    // ui always move on to the new scene's objects.
    engine.Scenes().Register(app::kGameSceneName, [this](engine::Scene& scene) {
      app::GameSceneSettings settings;
      settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
      app::BuildGameScene(scene, settings);
      // Must be set before AddLobby, which passes the context on to each popup it creates.
      context = &scene.FindObjectOfType<game::SceneWiring>(true)->context;
      game::RegisterGameHandlers(handlers, *context);
      AddLobby(scene);
    });
    engine.Scenes().LoadScene(app::kGameSceneName);
    engine.Step();  // the scene start
    // A fresh profile: the first start goes straight into level 1; quitting it leads to the
    // lobby.
    for (int frame = 0; frame < 30 * 60 && ui->currentWindow != Window::InGame; ++frame) {
      // Stays true once a frame has shown the cover while the board was loading. The null test is
      // needed because titlePanel becomes null when loading is done.
      coverShownWhileLoading |=
          ui->titlePanel && Shown(ui->titlePanel) && gm->Context().cellMaker->isLoading;
      engine.Step();
    }
    EXPECT_EQ(ui->currentWindow, Window::InGame);
    EXPECT_EQ(gm->level, 1);
    gm->QuitLevel();
    EXPECT_TRUE(RunUntilWindow(Window::Main, 2));
  }

  /// The lobby layer, the popups, the overlay and the pager the lobby's layouts stand for.
  void AddLobby(engine::Scene& scene) {
    gm = scene.FindObjectOfType<GameManager>(true);
    ui = scene.FindObjectOfType<UIManager>(true);
    engine::Node& canvas = scene.Root().AddChild("LobbyCanvas");
    canvas.AddComponent<engine::Canvas>();
    lobby = &canvas.AddChild("Lobby");
    // The manager and the UI must point to the same node, since both show and hide the lobby.
    gm->mainCanvas = ui->mainCanvas = lobby;
    gm->mainPopupCanvas = &canvas.AddChild("LobbyPopups");
    mission = &Popup(*gm->mainPopupCanvas, "MissionPopup");
    ui->missionWindow = mission;
    ui->missionTitleText = &Label(*mission->Child(0), "Title");
    for (size_t k = 0; k < 3; ++k)
      ui->missionStarObject[k] = &mission->Child(0)->AddChild("Star" + std::to_string(k));
    ui->missionNormalLook = {&mission->Child(0)->AddChild("NormalLook")};
    ui->missionHardLook = {&mission->Child(0)->AddChild("HardLook")};
    pause = &Popup(*gm->gamePopupCanvas, "PausePopup");
    scene.FindObjectOfType<game::MainButtonManager>(true)->ingamePopup = {pause};
    engine::Node& black = canvas.AddChild("Black");
    ui->blackImage = &black.AddComponent<engine::Image>();
    black.SetActive(false);
    gm->coinLabel = {&Label(*lobby, "Coins")};
    ui->shopItemLabels[1] = &Label(*lobby, "RainbowStock");
    engine::Node& pager = lobby->AddChild("Pager");
    pager.AddComponent<engine::RectTransform>();
    swiper = &pager.AddComponent<game::Page_Swiper>();
    swiper->scrollbar = &pager.AddChild("Scrollbar").AddComponent<engine::Scrollbar>();
    // The middle one of three pages, counted from 0, which puts the scrollbar at 0.5.
    swiper->startPage = 1;
    context->pageView = swiper;  // in place of any the scene brings
    // Tabs the scene may have brought are dropped, so that index k below is the tab of page k.
    ui->mainTabButtons.clear();
    ui->titlePanel = &gm->mainPopupCanvas->AddChild("LoadingCover");
    ui->loadingGauge = &ui->titlePanel->AddChild("Gauge").AddComponent<game::CSlider>();
    for (float x : {-240.f, 0.f, 240.f}) {
      auto& tab = lobby->AddChild("Tab").AddComponent<engine::RectTransform>();
      tab.node().SetLocalPosition({x, -600});
      ui->mainTabButtons.push_back(&tab);
    }
    ui->img_main_select = &lobby->AddChild("TabHighlight").AddComponent<engine::RectTransform>();
  }

  static engine::Text& Label(engine::Node& parent, const char* name) {
    return parent.AddChild(name).AddComponent<engine::Text>();
  }

  /// A window (backdrop) whose body carries the PopupManager and a close button.
  engine::Node& Popup(engine::Node& parent, const char* name) {
    engine::Node& window = parent.AddChild(name);
    engine::Node& body = window.AddChild("Body");
    auto& popup = body.AddComponent<game::PopupManager>(*context);
    popup.backButton = &body.AddChild("Close").AddComponent<engine::Button>();
    // Windows start hidden. The tests rely on the shape built here: the body is Child(0) and holds
    // the Close button.
    window.SetActive(false);
    return window;
  }

  // Looks the handler up by the name a layout would use and calls it with the given sender,
  // without any input event. An unknown name fails the test but returns only from Press.
  void Press(const char* handler, engine::Node& sender, engine::LayoutHandlers::Arg arg = {}) {
    const engine::LayoutHandlers::Handler* h = handlers.Find(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(sender, arg);
  }
  engine::Node& Button(engine::Node& window) { return *window.Child(0)->Find("Close"); }

  bool RunUntilWindow(Window window, double seconds) {
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (ui->currentWindow == window) return true;
      engine.Step();
    }
    return ui->currentWindow == window;
  }

  /// From the lobby through the mission window's play to the level in play.
  void StartLevel(int level) {
    // Needs the lobby's Main window and an unlocked level, as a locked one opens no mission
    // window. The wait must reach Mission before Play is pressed; the 30 seconds then cover the
    // fade, the loading of the board and the start popup.
    ui->MissionWindowOpen(level);
    ASSERT_TRUE(RunUntilWindow(Window::Mission, 1));
    Press("OnButton_Main_Play", Button(*mission));
    ASSERT_TRUE(RunUntilWindow(Window::InGame, 30));
  }

  bool Shown(const engine::Node* node) const { return node->ActiveSelf(); }
  int Stock(int item) const { return gm->Context().shooter->specialBubbleCount[item]; }

  engine::Engine engine;
  engine::RecordingAudio* audio = nullptr;
  engine::LayoutHandlers handlers;
  game::SceneContext* context = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  engine::Node* lobby = nullptr;
  engine::Node* mission = nullptr;
  engine::Node* pause = nullptr;
  game::Page_Swiper* swiper = nullptr;
  bool coverShownWhileLoading = false;
};

TEST(FirstStartRules, RegionsOfTheEuropeanListMustConsent) {
  // The list follows its own membership and not geography: GB is on it, CH and NO are not, and an
  // empty region asks for no consent.
  for (const char* region : {"DE", "GB", "RO", "EE"}) EXPECT_TRUE(GameManager::GDPRCheck(region));
  for (const char* region : {"US", "KR", "CH", "NO", ""})
    EXPECT_FALSE(GameManager::GDPRCheck(region)) << region;
}

// The fixture's fresh profile went straight into level 1; the next start stays in the lobby.
TEST_F(LobbyTest, OnlyTheFirstStartGoesStraightIntoLevelOne) {
  // The default is true, so a false here proves that the first start stored its flag.
  EXPECT_FALSE(engine.Prefs().GetBool("FIRST_START", true));
  engine.Scenes().LoadScene(app::kGameSceneName);
  engine.Step();
  ASSERT_TRUE(RunUntilWindow(Window::Main, 30));
  // One more second in the lobby, in case the jump into the level came late.
  engine.RunSeconds(1);
  EXPECT_EQ(ui->currentWindow, Window::Main);
  EXPECT_FALSE(gm->inGame);
}

TEST_F(LobbyTest, LoadingShowsTheCoverUntilTheBoardIsBuiltThenTheLobbyWithMusic) {
  EXPECT_TRUE(coverShownWhileLoading);
  // A destroyed node is deleted at the end of a frame, so the cover needs this step to disappear
  // from the tree.
  engine.Step();
  EXPECT_EQ(ui->titlePanel, nullptr);
  EXPECT_EQ(gm->mainPopupCanvas->Find("LoadingCover"), nullptr);
  EXPECT_EQ(gm->Context().cellMaker->loadingGage, nullptr);
  EXPECT_FALSE(gm->Context().cellMaker->isLoading);
  // Comparing the whole list also shows that the music was started just once.
  EXPECT_EQ(audio->music, std::vector<std::string>{"bgmSound"});
}

TEST_F(LobbyTest, PlayStartsTheLevelUnderTheFadeAndTheStartPopupBeforeInGame) {
  ui->MissionWindowOpen(1);
  ASSERT_TRUE(RunUntilWindow(Window::Mission, 1));
  Press("OnButton_Main_Play", Button(*mission));
  EXPECT_FALSE(Shown(mission));
  EXPECT_TRUE(Shown(&ui->blackImage->node()));
  EXPECT_TRUE(Shown(lobby));  // hidden only once the screen is black
  for (int frame = 0; frame < 600 && !Shown(gm->startPopUp); ++frame) engine.Step();
  // The start popup takes about 2.2 s: the level takes no input until it has slid out.
  engine.RunSeconds(1);
  EXPECT_FALSE(Shown(lobby));
  EXPECT_EQ(ui->currentWindow, Window::GameReady);
  // 2.1 s after the popup appeared it is still up and the window is still GameReady, just short of
  // its 2.2 s.
  engine.RunSeconds(1.1);
  EXPECT_TRUE(Shown(gm->startPopUp));
  EXPECT_EQ(ui->currentWindow, Window::GameReady);
  EXPECT_TRUE(RunUntilWindow(Window::InGame, 1));
  EXPECT_FALSE(Shown(gm->startPopUp));
  EXPECT_FALSE(Shown(&ui->blackImage->node()));
  EXPECT_TRUE(gm->inGame);
  EXPECT_TRUE(gm->Context().shooter->shootAble);
}

TEST_F(LobbyTest, PausePopupResumesRetriesOrQuitsToTheLobby) {
  struct Case {
    const char* handler;
    Window endWindow;
    bool inGame, lobbyShown, boardShown, countersReset;
  };
  // Close keeps the level and its counters, and Retry keeps the level but resets them. Quit hides
  // the board and leaves the counters as they were, since they are reset when a level starts and
  // not when one ends.
  const Case cases[] = {
      {"OnButton_Game_Close", Window::InGame, true, false, true, false},
      {"OnButton_Game_Retry", Window::InGame, true, false, true, true},
      {"OnButton_Game_Quit", Window::Main, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    StartLevel(1);
    gm->score = 500;
    gm->moveMoreCount = 2;
    gm->Context().shooter->leftBubbleCount -= 3;
    Press("OnButton_Pause", *gm->gameCanvas);
    // The popup's opening animation needs running time, so the clock must stop only when the
    // window has reached Pause.
    engine.RunFrames(2);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1) << "the game runs through the pop-in";
    ASSERT_TRUE(RunUntilWindow(Window::Pause, 1));
    EXPECT_EQ(engine.GetTime().TimeScale(), 0);
    EXPECT_EQ(gm->CurrentPhase(), game::Phase::Paused);
    EXPECT_EQ(app::ShotBlocker(*gm), "the level is paused");

    Press(c.handler, Button(*pause));
    EXPECT_FALSE(Shown(pause));
    // The clock runs again as soon as the handler returns; the fade and the start popup that may
    // follow depend on it.
    EXPECT_EQ(engine.GetTime().TimeScale(), 1);
    // Retry passes through "game_ready" before its start popup ends in "in_game".
    if (c.countersReset) {
      EXPECT_TRUE(RunUntilWindow(Window::GameReady, 1));
    }
    ASSERT_TRUE(RunUntilWindow(c.endWindow, 30));
    engine.RunSeconds(0.5);  // the fade ends
    EXPECT_EQ(gm->inGame, c.inGame);
    EXPECT_EQ(gm->CurrentPhase(), c.inGame ? game::Phase::Aiming : game::Phase::Idle);
    EXPECT_EQ(Shown(lobby), c.lobbyShown);
    EXPECT_EQ(Shown(gm->CellBox()), c.boardShown);
    EXPECT_EQ(gm->score, c.countersReset ? 0 : 500);
    EXPECT_EQ(gm->moveMoreCount, c.countersReset ? 0 : 2);
    // Three shots were taken off above, so without a reset the count is still three below the
    // maximum.
    EXPECT_EQ(gm->Context().shooter->leftBubbleCount,
              gm->maxBubbleCount - (c.countersReset ? 0 : 3));
    if (c.inGame) {  // back to the lobby for the next case
      gm->QuitLevel();
      ASSERT_TRUE(RunUntilWindow(Window::Main, 5));
    }
  }
}

TEST_F(LobbyTest, BackKeyOnThePausePopupPressesItsOwnCloseButton) {
  StartLevel(1);
  pause->Child(0)->GetComponent<game::PopupManager>()->backButton->onClick.AddListener(
      [this] { Press("OnButton_Game_Close", Button(*pause)); });
  Press("OnButton_Pause", *gm->gameCanvas);
  ASSERT_TRUE(RunUntilWindow(Window::Pause, 1));
  engine.GetInput().Push(engine::KeyEvent{engine::Key::Escape});
  // The key is handled in this one step, although the time scale is 0.
  engine.Step();
  EXPECT_FALSE(Shown(pause));
  EXPECT_EQ(engine.GetTime().TimeScale(), 1);
  EXPECT_TRUE(RunUntilWindow(Window::InGame, 1));
}

TEST_F(LobbyTest, GenericCloseIsDroppedWhileAWindowOpens) {
  ui->MissionWindowOpen(1);
  ASSERT_EQ(ui->currentWindow, Window::Opening);
  // The window is still Opening, so the press must have no effect; the same press works after the
  // wait.
  Press("OnButton_Main_Close", Button(*mission), std::string("main"));
  EXPECT_TRUE(Shown(mission));
  ASSERT_TRUE(RunUntilWindow(Window::Mission, 1));
  Press("OnButton_Main_Close", Button(*mission), std::string("main"));
  EXPECT_FALSE(Shown(mission));
  EXPECT_TRUE(RunUntilWindow(Window::Main, 1));
}

TEST_F(LobbyTest, ClearAndFailWindowsQueueTheBoardAndTheLobbyForTheFade) {
  struct Case {
    const char* name;
    void (*close)(GameManager&);
    bool lobbyQueued;
  };
  // The first argument of CloseClearWindow decides whether the lobby is queued to open under the
  // black. Lambdas without captures convert to the plain function pointer of the table.
  const Case cases[] = {
      {"clear, back to the lobby", [](GameManager& gm) { gm.CloseClearWindow(true, false); }, true},
      {"clear, staying black", [](GameManager& gm) { gm.CloseClearWindow(false, false); }, false},
      {"fail", [](GameManager& gm) { gm.CloseFailWindow(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel(1);
    c.close(*gm);
    EXPECT_FALSE(gm->inGame);
    EXPECT_TRUE(Shown(&ui->blackImage->node()));
    // The board waits in the close queue and, where asked for, the lobby in the open queue. Both
    // are handled when the screen is black, which is why they are counted before any frame runs.
    EXPECT_EQ(ui->closeWindowPool.size(), 1u);
    EXPECT_EQ(ui->openWindowPool.size(), c.lobbyQueued ? 1u : 0u);
    engine.RunSeconds(1);
    EXPECT_FALSE(Shown(gm->CellBox()));
    EXPECT_EQ(Shown(lobby), c.lobbyQueued);
    // Restores the lobby by hand, because the case that stays black opens nothing and StartLevel
    // needs the Main window.
    lobby->SetActive(true);
    ui->OpenWindow(Window::Main);
    ASSERT_TRUE(RunUntilWindow(Window::Main, 1));
  }
}

TEST_F(LobbyTest, NextLevelStartsUnderTheFadeWithoutTheLobby) {
  // With level 1 cleared, level 2 is unlocked.
  engine.Prefs().SetInt("CLEAR_LEVEL", 1);
  StartLevel(1);
  gm->NextLevel();
  EXPECT_EQ(gm->level, 2);
  bool lobbySeen = false;
  for (int frame = 0; frame < 30 * 60 && ui->currentWindow != Window::InGame; ++frame) {
    engine.Step();
    // Looked at in each frame, since a lobby that flashed up briefly would be gone again by the
    // end.
    lobbySeen |= Shown(lobby);
  }
  EXPECT_EQ(ui->currentWindow, Window::InGame);
  EXPECT_FALSE(lobbySeen);
  EXPECT_TRUE(Shown(gm->CellBox()));
}

TEST_F(LobbyTest, FadeQueueSkipsAnObjectDestroyedBeforeTheSwap) {
  engine::Node& doomed = lobby->AddChild("Doomed");
  doomed.SetActive(false);
  lobby->SetActive(false);
  // The node that will be destroyed is queued first, so the lobby behind it opens only if the
  // queue skips the dead entry and carries on.
  ui->OpenWindow(doomed);
  ui->OpenWindow(*lobby);
  doomed.Destroy();
  engine.Step();  // deleted at the frame's end
  ui->BlackOnOff();
  engine.RunSeconds(1);
  EXPECT_TRUE(Shown(lobby));
  EXPECT_TRUE(ui->openWindowPool.empty());
}

TEST_F(LobbyTest, MissionWindowRefusesLockedLevelsAndShowsTitleStarsAndLook) {
  // With 2 levels cleared, level 3 is the highest one open: 4 is still locked, and levelCount + 1
  // does not exist.
  engine.Prefs().SetInt("CLEAR_LEVEL", 2);
  engine.Prefs().SetInt("CLEAR_STAR_COUNT_3", 2);
  gm->levelSummaries = {{.level = 3, .difficulty = 1}};
  struct Case {
    int level;
    bool opens;
  };
  // The refused levels come first because the accepted one leaves the window open for the checks
  // after the loop.
  for (const Case c : {Case{4, false}, Case{gm->levelCount + 1, false}, Case{3, true}}) {
    SCOPED_TRACE(c.level);
    audio->effects.clear();
    ui->MissionWindowOpen(c.level);
    EXPECT_EQ(Shown(mission), c.opens);
    EXPECT_EQ(audio->EffectClips(),
              std::vector<std::string>{c.opens ? "scrollSound" : "errorSound"});
  }
  EXPECT_EQ(gm->level, 3);
  EXPECT_EQ(ui->missionTitleText->GetText(), "Level 3");
  // Two stars are stored for level 3, so the first two objects show and the third stays hidden.
  EXPECT_EQ((std::vector<bool>{Shown(ui->missionStarObject[0]), Shown(ui->missionStarObject[1]),
                               Shown(ui->missionStarObject[2])}),
            (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(Shown(ui->missionHardLook[0]));
  EXPECT_FALSE(Shown(ui->missionNormalLook[0]));
  EXPECT_TRUE(RunUntilWindow(Window::Mission, 1));
}

TEST_F(LobbyTest, ShopBuysThreeWhenTheBalanceCoversThePrice) {
  struct Case {
    int coins, item, coinsAfter, stockAfter;
  };
  // Equal balances buy: 20 coins pay for item 1 and 30 for item 0, while 19 and 29 buy nothing.
  // Item 3 costs 40, so 100 coins leave 60. Stock starts at 1 and a purchase adds 3, which makes
  // 4.
  const Case cases[] = {
      {20, 1, 0, 4}, {19, 1, 19, 1}, {30, 0, 0, 4}, {29, 2, 29, 1}, {100, 3, 60, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    gm->Context().shooter->SpecialBubbleCountControl(c.item, 1 - Stock(c.item));
    gm->CoinUp(c.coins - gm->coin);
    Press("OnButton_Main_Shop_Buy", *lobby, c.item);
    EXPECT_EQ(gm->coin, c.coinsAfter);
    // The default of -1 can't be mistaken for a stored balance of 0.
    EXPECT_EQ(engine.Prefs().GetInt("COIN", -1), c.coinsAfter);
    EXPECT_EQ(gm->coinLabel[0]->GetText(), std::to_string(c.coinsAfter));
    EXPECT_EQ(Stock(c.item), c.stockAfter);
    EXPECT_EQ(engine.Prefs().GetInt("SPECIAL_BUBBLE_ITEMCOUNT_" + std::to_string(c.item), -1),
              c.stockAfter);
  }
  // Item 1 was last set to 1 by the refused row, so its label reads "1"; with nothing in stock it
  // turns into a plus sign.
  EXPECT_EQ(ui->shopItemLabels[1]->GetText(), "1");
  gm->Context().shooter->SpecialBubbleCountControl(1, -1);
  EXPECT_EQ(ui->shopItemLabels[1]->GetText(), "+");
}

TEST_F(LobbyTest, PresentRewardGrantsCoinsAndItemsTimesTheMultiplierAndSkipsUnknownCodes) {
  // Pairs of code and amount. Doubled, they give 60 coins and two each of items 0 and 3. Code 7
  // matches no item and must be passed over without touching the rest.
  const game::Reward gift{{game::kCoinReward, 30}, {0, 1}, {3, 1}, {7, 1}};
  const int bombs = Stock(0), lasers = Stock(3), coins = gm->coin;
  gm->PresentReward(gift, 2);
  EXPECT_EQ(gm->coin, coins + 60);
  EXPECT_EQ(Stock(0), bombs + 2);
  EXPECT_EQ(Stock(3), lasers + 2);
  EXPECT_EQ(engine.Prefs().GetInt("COIN", -1), coins + 60);
}

TEST_F(LobbyTest, TheBalanceSaturatesInsteadOfWrapping) {
  gm->CoinUp(INT32_MAX - gm->coin);
  // A plain addition would overflow the int here; the balance must stay at its maximum, in memory
  // and in the saved value.
  gm->CoinUp(10);
  EXPECT_EQ(gm->coin, INT32_MAX);
  EXPECT_EQ(engine.Prefs().GetInt("COIN", -1), INT32_MAX);
}

TEST_F(LobbyTest, DebugSetClearCountsTheClearRewardsAtOrBelowIt) {
  gm->levelCount = 100;
  gm->clearRewardLevel = game::LevelCatalog::ClearRewardLevels(100);
  auto& field = lobby->AddChild("ClearInput").AddComponent<engine::InputField>();
  gm->TestInputField_Clear = &field;
  struct Case {
    const char* input;
    int clearLevel, clearReward;
  };
  // The rows build on each other: "x" and "-1" are refused, so the values stored by "3" must still
  // be there after them.
  const Case cases[] = {{"60", 60, 5}, {"41", 41, 4}, {"3", 3, 0}, {"x", 3, 0}, {"-1", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    field.SetText(c.input);
    Press("OnTouchSetClear", *lobby);
    EXPECT_EQ(engine.Prefs().GetInt("CLEAR_LEVEL", -1), c.clearLevel);
    EXPECT_EQ(engine.Prefs().GetInt("CLEAR_REWARD", -1), c.clearReward);
  }
}

TEST_F(LobbyTest, TheTwoHundredthLevelStartClearsRateUsOnce) {
  // Starting a level raises the count, so this start is number 200 and clears the flag.
  engine.Prefs().SetInt("PLAY_COUNT", 199);
  engine.Prefs().SetBool("RATE_US", true);
  StartLevel(1);
  EXPECT_FALSE(engine.Prefs().GetBool("RATE_US", true));
  engine.Prefs().SetBool("RATE_US", true);
  // Starts the level again as number 201. The flag was set to true just before and must survive,
  // so the reset belongs to the 200th start and not to every one from there on.
  gm->DelayReset();
  ASSERT_TRUE(RunUntilWindow(Window::InGame, 30));
  EXPECT_EQ(engine.Prefs().GetInt("PLAY_COUNT", 0), 201);
  EXPECT_TRUE(engine.Prefs().GetBool("RATE_US", false));
}

TEST_F(LobbyTest, SidePageTabOpensSettingAndTheBackKeyReturnsToTheMap) {
  EXPECT_EQ(swiper->currentPage, 1);
  EXPECT_FLOAT_EQ(swiper->scrollbar->Value(), 0.5f);
  engine::Node& highlight = ui->img_main_select->node();
  Press("OnButton_Main_Tab", *lobby, 2);
  EXPECT_FLOAT_EQ(swiper->scrollbar->Value(), 1);
  // Six frames are 0.1 s, half of the highlight's 0.2 s way from the middle tab, so it must be
  // somewhere between the two tabs.
  engine.RunFrames(6);
  EXPECT_GT(highlight.WorldPosition().x, 0);
  EXPECT_LT(highlight.WorldPosition().x, ui->mainTabButtons[2]->node().WorldPosition().x);
  engine.RunFrames(7);  // 0.2 s
  EXPECT_FLOAT_EQ(highlight.WorldPosition().x, ui->mainTabButtons[2]->node().WorldPosition().x);
  ASSERT_TRUE(RunUntilWindow(Window::Setting, 1));
  engine.GetInput().Push(engine::KeyEvent{engine::Key::Escape});
  engine.Step();
  // The back key on a side page turns to the map page within the same step, while the window needs
  // some frames more to become Main.
  EXPECT_EQ(swiper->currentPage, 1);
  EXPECT_FLOAT_EQ(swiper->scrollbar->Value(), 0.5f);
  EXPECT_TRUE(RunUntilWindow(Window::Main, 1));
}

}  // namespace
