/*
 * Checks that the game scene, built from its data files, comes up fully wired, and that it copes
 * with missing files, a notch, a resize and the hand-over from the title. Most tests go through
 * one fixture that creates an engine, loads the atlas, registers the scene and then loads it by
 * name, in that order, keeping pointers to the managers it finds. Tests that need other settings
 * or a second scene repeat the steps they need. The results are read from outside: nodes by path,
 * the managers' public references, logged lines, and screen rects after a few frames.
 */
#include "app/GameScene.h"
#include "app/TitleScene.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "session/PiggyAnimator.h"
#include "shooter/BubbleShooter.h"
#include "ui/DailyBonus.h"
#include "ui/FreeCoinAlert.h"
#include "ui/MainButtonManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
using engine::Node;

// The popups that end a level; the clear show sits under them.
constexpr const char* kResultPopups[] = {
    "LevelPopupCanvas/ClearWindow",      "LevelPopupCanvas/ClearRewardWindow",
    "LevelPopupCanvas/OutOfShotsWindow", "LevelPopupCanvas/MoreBubbleWindow",
    "LevelPopupCanvas/FailWindow",       "LevelPopupCanvas/ItemWindow",
    "GlobalPopupCanvas/VideoWindow",     "LevelPopupCanvas/PiggyFxWindow"};

// What data/ui/README.md promises the session of them (one of each numbered set).
constexpr const char* kResultNodes[] = {
    "LevelPopupCanvas/ClearShow/ClearLogo",
    "LevelPopupCanvas/ClearShow/ClearFire",
    "LevelPopupCanvas/ClearShow/TouchSkip",
    "LevelPopupCanvas/ClearWindow/Popup/Title/Label",
    "LevelPopupCanvas/ClearWindow/Popup/Star_2/Fill",
    "LevelPopupCanvas/ClearWindow/Popup/Score/Label",
    "LevelPopupCanvas/ClearWindow/Popup/Reward/Items/Coin/Label",
    "LevelPopupCanvas/ClearWindow/Popup/Reward/Items/Item_3/Label",
    "LevelPopupCanvas/ClearWindow/Popup/Gauge/Frame/Bar/Fill",
    "LevelPopupCanvas/ClearWindow/Popup/Next",
    "LevelPopupCanvas/ClearWindow/Popup/HardPanel",
    "LevelPopupCanvas/ClearWindow/Popup/HardRibbon",
    "LevelPopupCanvas/ClearWindow/Popup/HardBadge",
    "LevelPopupCanvas/ClearRewardWindow/Popup/Item_3",
    "LevelPopupCanvas/ClearRewardWindow/Popup/Count",
    "LevelPopupCanvas/ClearRewardWindow/Popup/ItemLabel/Count",
    "LevelPopupCanvas/ClearRewardWindow/Popup/Coins/Label",
    "LevelPopupCanvas/ClearRewardWindow/Popup/Ads",
    "LevelPopupCanvas/OutOfShotsWindow/Popup/Offer/Content_3",
    "LevelPopupCanvas/OutOfShotsWindow/Popup/Ads",
    "LevelPopupCanvas/OutOfShotsWindow/Popup/NoAds",
    "LevelPopupCanvas/FailWindow/Popup/Title/Label",
    "LevelPopupCanvas/FailWindow/Popup/Star_2/Fill",
    "LevelPopupCanvas/FailWindow/Popup/HardPanel",
    "LevelPopupCanvas/FailWindow/Popup/SubPanel",
    "LevelPopupCanvas/ItemWindow/Popup/Item_3",
    "GlobalPopupCanvas/VideoWindow/Popup/Countdown/Label",
};

// The game scene as the game builds it: the shipped layouts over the shipped atlas.
struct Built {
  // Members are built in this order, so the engine exists first and the log is already in place
  // when the constructor's body loads the atlas and the scene. Move the loading into the
  // initializer list ahead of the log and its messages would go unseen.
  engine::Engine engine;
  LogLines log;
  // Stays null when the scene fails to load, and so do the three managers below; a manager is also
  // null when the scene has none. Tests therefore assert on these pointers before following them.
  engine::Scene* scene = nullptr;
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  game::MainButtonManager* buttons = nullptr;

  // The defaults give the shipped data on a 720 x 1280 screen whose safe area is the whole screen.
  // A test passes its own folder to leave layouts out, or its own screen to add a notch. The atlas
  // comes from the build folder either way.
  explicit Built(fs::path dataDir = PLINKWHIRL_SOURCE_DATA_DIR,
                 engine::Screen screen = {720, 1280, {0, 0, 720, 1280}})
      : engine(engine::EngineConfig{screen, {}}) {
    // EXPECT rather than ASSERT: the fatal form returns from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"}));
    app::GameSceneSettings settings;
    settings.dataDir = std::move(dataDir);
    // Registration has to come before LoadScene, which finds the scene by this name. The settings
    // must be complete by now too.
    app::RegisterGameScene(engine.Scenes(), settings);
    scene = engine.Scenes().LoadScene(app::kGameSceneName);
    if (!scene) return;
    gm = scene->FindObjectOfType<game::GameManager>(true);
    ui = scene->FindObjectOfType<game::UIManager>(true);
    buttons = scene->FindObjectOfType<game::MainButtonManager>(true);
  }
};

TEST(GameScene, EveryLayoutLoadsWithoutAProblem) {
  Built b;
  ASSERT_NE(b.scene, nullptr);
  // The log has been listening since before the scene was loaded, so a complaint from any point of
  // the build counts, even when the roots checked below all exist.
  EXPECT_FALSE(b.log.Contains("[LoadLayout]"));
  EXPECT_FALSE(b.log.Contains("[Lobby]"));
  for (const char* root :
       {"LevelCanvas/Hud", "LevelPopupCanvas/PauseWindow", "MainCanvas/Lobby",
        "MainCanvas/Lobby/Pager/Pages/ShopPage/Shop",
        "MainCanvas/Lobby/Pager/Pages/MapPage/LevelMap",
        "MainCanvas/Lobby/Pager/Pages/SettingsPage/Settings", "MainPopupCanvas/MissionWindow",
        "MainPopupCanvas/QuitWindow", "MainPopupCanvas/LanguageWindow",
        "MainPopupCanvas/RateWindow", "MainPopupCanvas/TitlePanel", "GlobalPopupCanvas/DebugPanel",
        "BlackCanvas/BlackImage", "LevelCanvas/ItemBar"})
    EXPECT_NE(b.scene->Find(root), nullptr) << root;
  // The windows that end a level: hidden, and holding the nodes the session binds.
  std::vector<const char*> results(std::begin(kResultPopups), std::end(kResultPopups));
  // The clear show must be hidden like the others, but it is added here instead of to
  // kResultPopups, because the binding test expects each entry of that list to have a PopupManager
  // on its first child.
  results.push_back("LevelPopupCanvas/ClearShow");
  for (const char* window : results) {
    const Node* root = b.scene->Find(window);
    // Fatal, unlike the checks around it, because the next line follows the pointer.
    ASSERT_NE(root, nullptr) << window;
    EXPECT_FALSE(root->ActiveSelf()) << window;
  }
  // Not fatal, so a single run names every missing node.
  for (const char* bound : kResultNodes) EXPECT_NE(b.scene->Find(bound), nullptr) << bound;
  // The loading cover is the lobby popups' last child: the back key never counts it.
  Node& lobbyPopups = *b.scene->Find("MainPopupCanvas");
  EXPECT_EQ(lobbyPopups.Children().back()->name, "TitlePanel");
}

TEST(GameScene, EveryReferenceTheManagersReadIsBound) {
  Built b;
  ASSERT_NE(b.gm, nullptr);
  ASSERT_NE(b.ui, nullptr);
  ASSERT_NE(b.buttons, nullptr);
  const game::GameManager& gm = *b.gm;
  const game::UIManager& ui = *b.ui;
  // Asserted ahead of the reference below, which must not be made from a null pointer.
  ASSERT_NE(gm.Context().shooter, nullptr);
  const game::BubbleShooter& shooter = *gm.Context().shooter;
  // This and the free coin alert may be null here. Their rows in the table test the pointer first,
  // so an absent one fails its row by name and does not crash the test.
  const game::DailyBonus* daily = b.scene->FindObjectOfType<game::DailyBonus>(true);
  const game::FreeCoinAlert* free = b.scene->FindObjectOfType<game::FreeCoinAlert>(true);
  // True for an empty list as well. That is why rows over lists that could be empty, such as
  // gm.coinLabel, also compare the size: six null-free entries pass, none at all does not.
  auto all = [](const auto& list) {
    return std::all_of(list.begin(), list.end(), [](auto* p) { return p != nullptr; });
  };
  // Shared by both wheels. What only the lucky wheel needs, its ads button, is checked in the
  // ui.spinners row. Of each slot's views just the first, v[0], has to be bound.
  auto wheelBound = [&all](const game::SpinnerWheel& w) {
    return w.window && w.spinButton && w.spinLabels.size() == 2 && all(w.spinLabels) &&
           w.closeButton && w.rewardWindow && w.collectButton && w.rotor && w.control &&
           all(w.markers) && w.rewardCounterIcon && w.rewardCounterLabel &&
           std::all_of(w.slotEntries.begin(), w.slotEntries.end(),
                       [](const game::SpinnerEntryViews& v) { return v[0].node && v[0].label; });
  };
  // All conditions are evaluated while this table is built, before the first one is reported. A
  // row must therefore test a pointer or a size before it uses what lies behind it, and && keeps
  // that order. To cover a new reference, add a row whose name tells which binding broke.
  const std::vector<std::pair<const char*, bool>> bound = {
      {"gm.mainCanvas", gm.mainCanvas && gm.mainCanvas == ui.mainCanvas},
      {"gm.gameCanvas", gm.gameCanvas != nullptr},
      {"gm.mainPopupCanvas", gm.mainPopupCanvas != nullptr},
      {"gm.gamePopupCanvas", gm.gamePopupCanvas != nullptr},
      {"gm.globalPopupCanvas", gm.globalPopupCanvas != nullptr},
      {"gm.startPopUp", gm.startPopUp != nullptr},
      {"gm.swapButton", gm.swapButton && gm.swapButton == app::FindSwapButton(*b.scene)},
      // lobby, continue, item, daily bonus, the two wheels
      {"gm.coinLabel", gm.coinLabel.size() == 6 && all(gm.coinLabel)},
      {"gm.totalStarLabel", gm.totalStarLabel != nullptr},
      {"gm.failLevelLabel", gm.failLevelLabel != nullptr},
      {"gm.clearRewardBox", gm.clearRewardBox && gm.clearRewardBox->name == "Reward"},
      {"gm.pageView", gm.Context().pageView != nullptr},
      {"gm.levelMapView", gm.Context().levelMapView && gm.Context().levelMapView == ui.levelMap},
      // The managers the game manager works with, from the scene's context.
      {"gm.managers", gm.Context().cellMaker && gm.Context().cellManager && gm.Context().pools &&
                          gm.Context().resources && gm.Context().audio && gm.Context().camera &&
                          gm.Context().textCatalog && gm.Context().notchInsets},
      {"gm.windowStack", gm.Context().windowStack == &ui},
      {"gm.TestUIObj", gm.TestUIObj != nullptr},
      {"gm.TestInputFields", gm.TestInputField_Clear && gm.TestInputField_Play &&
                                 gm.TestInputField_Item && gm.TestInputField_Coin &&
                                 gm.TestInputField_Piggy},
      {"ui.popups",
       ui.quitWindow && ui.rateWindow && ui.thanksWindow && ui.missionWindow && ui.languageWindow},
      {"ui.pauseButton", ui.pauseButton != nullptr},
      {"ui.blackImage", ui.blackImage != nullptr},
      {"ui.canvasScaler", ui.canvasScaler != nullptr},
      {"ui.tabs", ui.img_main_select && ui.mainTabButtons.size() == 3 && all(ui.mainTabButtons)},
      {"ui.switches", ui.soundOnObject.size() == 1 && ui.soundOffObject.size() == 1 &&
                          ui.bgmOnObject.size() == 1 && ui.bgmOffObject.size() == 1 &&
                          ui.vibrationOnObject.size() == 1 && ui.vibrationOffObject.size() == 1 &&
                          ui.notificationOnObject.size() == 1 &&
                          ui.notificationOffObject.size() == 1},
      {"ui.missionTitleText", ui.missionTitleText != nullptr},
      {"ui.missionStarObject", all(ui.missionStarObject)},
      {"ui.missionLooks", ui.missionNormalLook.size() == 2 && ui.missionHardLook.size() == 3},
      {"ui.loading", ui.titlePanel && ui.loadingGauge},
      {"ui.shopItemLabels", all(ui.shopItemLabels)},
      {"ui.spinners", wheelBound(ui.luckySpinner) && wheelBound(ui.bonusSpinner) &&
                          ui.luckySpinner.adsButton && ui.luckySpinButton && ui.bonusSpinButton &&
                          ui.luckySpinTimeLabels.size() == 2 && all(ui.luckySpinTimeLabels)},
      {"shooter.itemBar", all(shooter.itemUseButton) && all(shooter.itemLockImgs) &&
                              all(shooter.itemGaugeImage) && all(shooter.itemButtonMask) &&
                              all(shooter.itemCounterObject) && shooter.chargebomb &&
                              shooter.chargerocket && shooter.Item_Cancel && shooter.boomPopUp},
      {"shooter.stockLabels",
       std::all_of(shooter.specialBubbleLabel.begin(), shooter.specialBubbleLabel.end(),
                   [](const auto& labels) { return !labels.empty(); })},
      {"dailyBonus",
       daily && daily->lobbyButton && daily->window && daily->rewardWindow && daily->mask &&
           daily->doubleButton && daily->balance.label && daily->countdownLabels.size() == 2 &&
           all(daily->countdownLabels) && all(daily->waitLabels) && all(daily->collectButtons) &&
           std::all_of(daily->cells.begin(), daily->cells.end(),
                       [](auto& cell) {
                         // The emptiness test has to stand before front(), which is undefined on
                         // an empty list.
                         return cell.label && cell.collected && cell.today && !cell.gift.empty() &&
                                cell.gift.front().icon && cell.gift.front().amount;
                       })},
      {"freeCoinAlert",
       free && free->window && free->rewardWindow && free->windowGauge && free->videoButton &&
           free->balance.label && free->countLabels.size() == 2 && all(free->countLabels) &&
           free->defaultLooks.size() == 1 && free->fullLooks.size() == 1 &&
           std::all_of(free->steps.begin(), free->steps.end(),
                       [](auto& step) { return step.claimed && step.gift.size() == 3; })},
      {"gm.coinBoxFx", gm.coinBoxFxWindow && gm.coinBoxPiggyNormal && gm.coinBoxPiggyFull &&
                           gm.coinBoxPiggyNormal->body && gm.coinBoxPiggyNormal->coin &&
                           gm.coinBoxLabels.size() == 2 && all(gm.coinBoxLabels) &&
                           all(gm.coinBoxStars)},
      {"ui.piggyBank",
       ui.piggyBank.button && ui.piggyBank.buttonFill && ui.piggyBank.buttonLabel &&
           ui.piggyBank.buttonBaseLook.size() == 1 && ui.piggyBank.buttonFullLook.size() == 1 &&
           ui.piggyBank.window == b.buttons->leftItemPopup.at(0) && ui.piggyBank.windowLabel &&
           ui.piggyBank.gauge && ui.piggyBank.halfWayMark && ui.piggyBank.halfWayLabel &&
           ui.piggyBank.maxLabel && ui.piggyBank.windowBaseLook.size() == 2 &&
           ui.piggyBank.windowNormalLook.size() == 2 && ui.piggyBank.windowFullLook.size() == 3},
      {"buttons.ingamePopup",
       b.buttons->ingamePopup.size() == 1 &&
           b.buttons->ingamePopup[0] == b.scene->Find("LevelPopupCanvas/PauseWindow")},
      {"gm.tutorialBubble", gm.tutorialBubble && !gm.tutorialBubble->ActiveSelf() &&
                                gm.tutorialBubbleImage && gm.tutorialBubbleName &&
                                gm.tutorialBubbleDesc},
  };
  // Reports every unbound reference in one run, each by its row's name.
  for (const auto& [name, ok] : bound) EXPECT_TRUE(ok) << name;

  // Each popup's body carries its handlers, closing its window through its close button.
  std::vector<Node*> popups = {ui.quitWindow,     ui.rateWindow,       ui.missionWindow,
                               ui.languageWindow, ui.piggyBank.window, b.buttons->ingamePopup[0]};
  // A path that is not found adds a null here, which the assertion at the top of the loop below
  // catches.
  for (const char* window : kResultPopups) popups.push_back(b.scene->Find(window));
  popups.push_back(gm.tutorialBubble);
  for (Node* window : popups) {
    ASSERT_NE(window, nullptr);
    // The handlers sit on the window's first child, not on the window itself. A layout that puts
    // another node ahead of the body would fail here.
    auto* popup = window->Children().front()->GetComponent<game::PopupManager>();
    ASSERT_NE(popup, nullptr) << window->name;
    // The popup must point back at the very window it sits in; a pointer to another window would
    // be non-null and still wrong.
    EXPECT_EQ(popup->parentObject, window) << window->name;
    EXPECT_NE(popup->backButton, nullptr) << window->name;
  }
}

TEST(GameScene, AMissingOrBrokenLayoutIsLoggedAndTheRestStands) {
  // Unique per run: runs of the suite side by side never share the folder.
  std::string pattern = (fs::temp_directory_path() / "plinkwhirl-gamescene-XXXXXX").string();
  // mkdtemp replaces the six X's in the string itself, so it needs the writable buffer, and the
  // folder's name can be read from pattern only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "ui");
  const fs::path shipped = fs::path(PLINKWHIRL_SOURCE_DATA_DIR) / "ui";
  // Just these three are copied whole, which makes every other layout, quit.json among them, a
  // missing file.
  for (const char* file : {"lobby.json", "mission.json", "black.json"})
    fs::copy_file(shipped / file, dir / "ui" / file);
  // The text is well-formed JSON, so the error expected below concerns what the layout says and
  // not its syntax. The stream is a temporary, closed at the end of this statement, so the file is
  // complete before the scene reads it.
  std::ofstream(dir / "ui" / "pause.json") << R"({"name": "PauseWindow", "colour": 1})";

  Built b(dir);
  ASSERT_NE(b.ui, nullptr);
  // The two kinds of failure, each logged as an error that names its file: pause.json is there but
  // broken, quit.json was never copied.
  EXPECT_TRUE(b.log.Contains(engine::log::Level::Error, "pause.json"));
  EXPECT_TRUE(b.log.Contains(engine::log::Level::Error, "quit.json"));
  // A layout that failed leaves its references null, while those of the copied mission layout are
  // bound as usual.
  EXPECT_EQ(b.ui->pauseButton, nullptr);
  EXPECT_EQ(b.ui->quitWindow, nullptr);
  EXPECT_NE(b.ui->missionWindow, nullptr);
  EXPECT_NE(b.scene->Find("MainCanvas/Lobby/Pager/Pages/MapPage/LevelMap"), nullptr);
  // Runs the managers with those null references in place: an unguarded use of one in a frame
  // would crash here.
  b.engine.RunFrames(30);  // the game goes on
  fs::remove_all(dir);
}

TEST(GameScene, ALevelWithoutAFileIsRefusedNamingTheFile) {
  // Built is not used because the level and the callback have to be in the settings before the
  // scene is registered.
  engine::Engine engine(engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}});
  ASSERT_TRUE(engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"}));
  std::optional<std::string> refused;
  app::GameSceneSettings settings;
  settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
  settings.level = 999;
  settings.onLevelRefused = [&refused](const std::string& why) { refused = why; };
  app::RegisterGameScene(engine.Scenes(), settings);
  // The scene itself still loads. The refusal arrives later, through the callback, once frames
  // run.
  ASSERT_NE(engine.Scenes().LoadScene(app::kGameSceneName), nullptr);
  // Waits for at most 5 * 60 = 300 frames and stops at the first one after the callback has fired.
  // If it never fires, the loop still ends and the assertion below fails.
  for (int frame = 0; frame < 5 * 60 && !refused; ++frame) engine.Step();
  ASSERT_TRUE(refused.has_value());
  // Looks for the text anywhere in the reason, so words before or after it do not matter.
  EXPECT_NE(refused->find("LevelData/LevelData_999.csv: file is missing"), std::string::npos)
      << *refused;
}

TEST(GameScene, TheBarsKeepTheirContentsClearOfANotch) {
  constexpr float kNotch = 90;  // screen pixels at the top
  // The safe area starts 90 pixels down and is 2400 - 90 = 2310 high, so its lower edge stays at
  // the bottom of the screen and only the top is cut.
  Built b(PLINKWHIRL_SOURCE_DATA_DIR, {1080, 2400, {0, kNotch, 1080, 2400 - kNotch}});
  ASSERT_NE(b.scene, nullptr);
  b.engine.RunFrames(2);
  // The upper edge of a node in screen pixels, counted down from the top: a larger value lies
  // lower, and anything below 90 is behind the notch.
  auto top = [&b](const char* path) {
    return b.engine.Events().ScreenRectOf(b.engine, *b.scene->Find(path)).y;
  };
  for (const char* below : {"MainCanvas/Lobby/TopBar/Coins", "MainCanvas/Lobby/TopBar/Stars",
                            "LevelCanvas/Hud/TopBar/Level", "LevelCanvas/Hud/PauseButton"})
    EXPECT_GE(top(below), kNotch) << below;
  // The bars' backgrounds do the opposite of their contents and reach the top edge, filling the
  // strip behind the notch. Half a pixel is allowed for rounding.
  for (const char* behind : {"MainCanvas/Lobby/TopBar", "LevelCanvas/Hud/TopBarBack"})
    EXPECT_LE(top(behind), 0.5f) << behind;
  // The lobby's feature buttons keep below the bar, however far it grows.
  const engine::Rect bar =
      b.engine.Events().ScreenRectOf(b.engine, *b.scene->Find("MainCanvas/Lobby/TopBar"));
  // Compared with the bar's measured lower edge and not a fixed number, since the bar's height
  // depends on the notch.
  EXPECT_GE(top("MainCanvas/Lobby/LaterFeatures/PiggyBank"), bar.y + bar.height);
}

// A window resized from a phone's shape to a tablet's gets the tablet's set-up.
TEST(GameScene, AResizedWindowGetsTheSetUpOfItsNewShape) {
  Built b;
  ASSERT_NE(b.scene, nullptr);
  b.engine.RunFrames(2);
  EXPECT_FALSE(b.ui->screen.isTablet);
  // A reference to the engine's own screen, so the assignment below is the whole resize. The scene
  // has to notice the new shape by itself in the frames that follow.
  engine::Screen& screen = b.engine.GetScreen();
  // This is 3:4, wider for its height than the phone's 9:16. With the height matched to 1280 units
  // the scale is 2048 / 1280 = 1.6, so 1536 pixels make 960 units, and 960 / 720 is the 4/3
  // expected below.
  screen = {1536, 2048, {0, 0, 1536, 2048}};
  b.engine.RunFrames(2);
  EXPECT_TRUE(b.ui->screen.isTablet);
  // The canvas matches the height on a tablet, so UI marked for the tablet's width widens.
  EXPECT_NEAR(b.ui->screen.tabletScaleVector.x, 4.f / 3, 1e-3);
}

TEST(GameScene, TheTitleHandsOverAfterItsSplashOrATap) {
  struct Case {
    bool tap;
    double seconds;  // the game scene stands by then, and not half a second earlier
  };
  // Without a tap the title is still up about 1.6 seconds in and gone by 2.1. With one it is still
  // up 0.2 seconds after the tap and gone by 0.7, so a tap shortens the splash but does not cut it
  // off at once.
  for (const Case c : {Case{false, 2.1}, Case{true, 0.7}}) {
    // A new engine for each case, so no scene or elapsed time carries over from the one before.
    engine::Engine engine{engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, {}}};
    app::RegisterTitleScene(engine.Scenes());
    app::GameSceneSettings settings;
    settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
    // Registered before the title is loaded, as the title hands over to this scene.
    app::RegisterGameScene(engine.Scenes(), settings);
    engine.Scenes().LoadScene(app::kTitleSceneName);
    engine.RunFrames(1);
    // Pushed after one frame, when the title is already running. The press alone has to be enough:
    // no release follows.
    if (c.tap) engine.GetInput().Push(engine::PointerEvent{engine::PointerPhase::Down, 0, {}});
    engine.RunSeconds(c.seconds - 0.5);
    // The lower bound: a title that hands over too early fails here, before the last half second
    // runs. The value printed tells the tap case (1) from the other (0).
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), app::kTitleSceneName) << c.tap;
    engine.RunSeconds(0.5);
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), app::kGameSceneName) << c.tap;
  }
}

}  // namespace
