#include "app/Lobby.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HudEffects.h"
#include "app/Layouts.h"
#include "board/BubbleKinds.h"
#include "common/CSlider.h"
#include "data/LevelCatalog.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "progress/ItemLabel.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "session/PiggyAnimator.h"
#include "shooter/BubbleShooter.h"
#include "shooter/TutorialGuide.h"
#include "ui/DailyBonus.h"
#include "ui/DailyPuzzle.h"
#include "ui/FreeCoinAlert.h"
#include "ui/LanguageManager.h"
#include "ui/LevelMap.h"
#include "ui/MainButtonManager.h"
#include "ui/NotchScreen.h"
#include "ui/PPIcon.h"
#include "ui/PPPopup.h"
#include "ui/PageSwiper.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/SpinnerControl.h"
#include "ui/TutorialHint.h"
#include "ui/UIManager.h"
#include "ui/VideoStandIn.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr int kLobbyStartPage = 1;  // the level map

constexpr engine::Vec2 kReference{720, 1280};
// The outlines of the HUD's bright letters.
const engine::Color kInk = engine::Color::FromBytes(0x5a, 0x2d, 0x8c);
const engine::Color kDeepRed = engine::Color::FromBytes(0x6a, 0x08, 0x1e);

// Phones match the width, so the layouts' 720 units always fit across; a screen wider than
// 16:9 (a tablet) matches the height, so their 1280 units fit from top to bottom.
float MatchFor(const engine::Screen& screen) {
  return screen.height * kReference.x < screen.width * kReference.y ? 1.f : 0.f;
}

// Keeps a canvas's match with the screen's shape as a window is resized.
class CanvasMatch : public engine::Component {
 public:
  explicit CanvasMatch(engine::Canvas& canvas) : canvas_(canvas) {}

 protected:
  void Update() override { canvas_.matchWidthOrHeight = MatchFor(engine().GetScreen()); }

 private:
  engine::Canvas& canvas_;
};

engine::Node& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder) {
  engine::Node& node = scene.Root().AddChild(name);
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.referenceResolution = kReference;
  canvas.matchWidthOrHeight = MatchFor(scene.GetEngine().GetScreen());
  canvas.sortingOrder = sortingOrder;
  node.AddComponent<CanvasMatch>(canvas);
  return node;
}

engine::Node* Part(engine::Node* root, std::string_view path) {
  return LayoutPart("Lobby", root, path);
}

template <class T>
T* PartOf(engine::Node* root, std::string_view path) {
  return LayoutPartOf<T>("Lobby", root, path);
}

std::vector<engine::Node*> Parts(engine::Node* root,
                                 std::initializer_list<std::string_view> paths) {
  std::vector<engine::Node*> nodes;
  for (std::string_view path : paths)
    if (engine::Node* node = Part(root, path)) nodes.push_back(node);
  return nodes;
}

// A popup window: its first child, the body, pops in and carries the popup's handlers; the
// close button is what the back key presses.
engine::Node* MakePopup(const Layouts& layouts, engine::Node* window) {
  engine::Node* body = Part(window, "Popup");
  if (!body) return window;
  auto& popup = body->AddComponent<game::PopupManager>(layouts.Context());
  popup.parentObject = window;
  popup.backButton = PartOf<engine::Button>(body, "Close");
  return window;
}

engine::Node* LoadPopup(const Layouts& layouts, const char* file, engine::Node& layer) {
  return MakePopup(layouts, layouts.Load(file, layer));
}

std::vector<engine::RectTransform*> Rects(engine::Node* root,
                                          std::initializer_list<std::string_view> paths) {
  std::vector<engine::RectTransform*> rects;
  for (engine::Node* node : Parts(root, paths)) rects.push_back(node->Rect());
  return rects;
}

void Append(std::vector<engine::RectTransform*>& list,
            const std::vector<engine::RectTransform*>& more) {
  list.insert(list.end(), more.begin(), more.end());
}

// The bars grow into the notch and the home indicator, their contents move clear of them,
// and the pager keeps to the room between the bars.
void KeepClearOfNotches(engine::Node* lobby, game::NotchScreen& notch) {
  Append(notch.notchTopSpanArray, Rects(lobby, {"TopBar"}));
  Append(notch.notchTopDownArray, Rects(lobby, {"TopBar/Coins", "TopBar/Stars"}));
  Append(notch.notchTopOffsetArray, Rects(lobby, {"Pager", "LaterFeatures"}));
  Append(notch.notchBottomSpanArray, Rects(lobby, {"TabBar"}));
  Append(notch.notchBottomUpArray, Rects(lobby, {"TabBar/Select", "TabBar/Tab_Shop",
                                                 "TabBar/Tab_Map", "TabBar/Tab_Settings"}));
  Append(notch.notchBottomOffsetArray, Rects(lobby, {"Pager"}));
}

// "Coming soon" on the cloud above the last level.
void LabelTheCloud(engine::Node& cloud) {
  engine::Node& node = cloud.AddChild("Label");
  node.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10},
                                                 {-120, -90});
  auto& label = node.AddComponent<engine::Text>();
  label.SetText("Coming soon");
  label.fontSize = 40;
  label.color = engine::Color::FromBytes(0x7a, 0x4e, 0xe6);
  label.alignment = engine::TextAlign::MiddleCenter;
  label.wrap = false;
  label.raycastTarget = false;
  // Shrinks to fit as the layouts' labels do, to about two thirds of its size.
  label.bestFit = true;
  label.minFontSize = 27;
  node.AddComponent<engine::LocalizeKey>().key = label.GetText();
}

// A settings row with its switch, and the indicators it shows for on and off.
struct SwitchRow {
  const char* name;
  std::vector<engine::Node*> game::UIManager::*on;
  std::vector<engine::Node*> game::UIManager::*off;
};
constexpr SwitchRow kSwitchRows[] = {
    {"Sound", &game::UIManager::soundOnObject, &game::UIManager::soundOffObject},
    {"Music", &game::UIManager::bgmOnObject, &game::UIManager::bgmOffObject},
    {"Vibration", &game::UIManager::vibrationOnObject, &game::UIManager::vibrationOffObject},
    {"Notifications", &game::UIManager::notificationOnObject,
     &game::UIManager::notificationOffObject},
};

// The top bar, the pager with its pages and the tab bar.
void BuildLobbyLayer(const Layouts& layouts, engine::Node& layer, game::SceneContext& context) {
  game::GameManager& gm = *context.gameManager;
  game::UIManager& ui = *context.ui;
  engine::Node* lobby = layouts.Load("lobby.json", layer);
  KeepClearOfNotches(lobby, *context.notch);
  if (auto* coins = PartOf<engine::Text>(lobby, "TopBar/Coins/Label"))
    gm.coinLabel.push_back(coins);
  gm.totalStarLabel = PartOf<engine::Text>(lobby, "TopBar/Stars/Label");
  if (auto* select = Part(lobby, "TabBar/Select")) ui.img_main_select = select->Rect();
  for (engine::Node* tab :
       Parts(lobby, {"TabBar/Tab_Shop", "TabBar/Tab_Map", "TabBar/Tab_Settings"}))
    ui.mainTabButtons.push_back(tab->Rect());

  if (engine::Node* pager = Part(lobby, "Pager")) {
    auto& swiper = pager->AddComponent<game::Page_Swiper>();
    swiper.scrollbar = PartOf<engine::Scrollbar>(pager, "Scrollbar");
    swiper.startPage = kLobbyStartPage;
    context.pageView = &swiper;
  }
  if (engine::Node* mapPage = Part(lobby, "Pager/Pages/MapPage")) {
    game::LevelMap& map = game::LevelMap::Build(*mapPage, gm);
    if (map.comingSoonCloud) LabelTheCloud(map.comingSoonCloud->node());
    ui.levelMap = &map;
    context.Add(map);
  }
  if (engine::Node* shopPage = Part(lobby, "Pager/Pages/ShopPage")) {
    engine::Node* shop = layouts.Load("shop.json", *shopPage);
    for (int i = 0; i < 4; ++i)
      ui.shopItemLabels[i] =
          PartOf<engine::Text>(shop, "Items/Item_" + std::to_string(i) + "/Stock/Label");
  }
  if (engine::Node* settingsPage = Part(lobby, "Pager/Pages/SettingsPage")) {
    engine::Node* settings = layouts.Load("settings.json", *settingsPage);
    for (const SwitchRow& row : kSwitchRows) {
      const std::string path = std::string("Panel/") + row.name + "/Switch/";
      ui.*row.on = Parts(settings, {path + "On"});
      ui.*row.off = Parts(settings, {path + "Off"});
    }
    // The game names its version there, with the test group while the test runs.
    gm.versionLabel = PartOf<engine::Text>(settings, "Version");
  }
  // The wheels' buttons, and the lucky countdown both show.
  ui.luckySpinButton = Part(lobby, "LaterFeatures/LuckySpin");
  ui.bonusSpinButton = Part(lobby, "LaterFeatures/BonusSpin");
  for (const char* label :
       {"LaterFeatures/LuckySpin/Time/Label", "LaterFeatures/BonusSpin/Time/Label"})
    ui.luckySpinTimeLabels.push_back(PartOf<engine::Text>(lobby, label));
  ui.AddTickListener([&ui] { ui.RefreshSpinnerButtons(); });
}

// The level start popup: its title, star marks and the two looks of a normal or hard level.
void BindMissionWindow(engine::Node* window, game::UIManager& ui) {
  ui.missionWindow = window;
  engine::Node* body = Part(window, "Popup");
  ui.missionTitleText = PartOf<engine::Text>(body, "Title/Label");
  for (int k = 0; k < 3; ++k)
    ui.missionStarObject[k] = Part(body, "Star_" + std::to_string(k) + "/Fill");
  ui.missionNormalLook = Parts(body, {"NormalPanel", "NormalRibbon"});
  ui.missionHardLook = Parts(body, {"HardPanel", "HardRibbon", "HardBadge"});
}

// The piggy bank: the lobby button with its gauge and looks, and the window it opens.
void BindPiggyBank(engine::Node* lobby, engine::Node* window, game::SceneContext& context) {
  game::PiggyBankView& view = context.ui->piggyBank;
  view.button = Part(lobby, "LaterFeatures/PiggyBank");
  view.buttonFill = PartOf<engine::Image>(view.button, "Gauge/Fill");
  view.buttonLabel = PartOf<engine::Text>(view.button, "Gauge/Label");
  view.buttonBaseLook = Parts(view.button, {"Icon_Base"});
  view.buttonFullLook = Parts(view.button, {"Icon_Full"});

  view.window = window;
  engine::Node* body = Part(window, "Popup");
  view.windowLabel = PartOf<engine::Text>(body, "Coins/Label");
  if (engine::Node* bar = Part(body, "Gauge/Frame/Bar"))
    view.gauge = &bar->AddComponent<game::CSlider>();
  if (engine::Node* mark = Part(body, "Gauge/Frame/Marks/HalfWay")) view.halfWayMark = mark->Rect();
  view.halfWayLabel = PartOf<engine::Text>(body, "Gauge/Frame/Marks/HalfWay/Label");
  view.maxLabel = PartOf<engine::Text>(body, "Gauge/Max");
  view.windowBaseLook = Parts(body, {"Piggy_Base", "Message"});
  view.windowNormalLook = Parts(body, {"Piggy_Normal", "Message"});
  view.windowFullLook = Parts(body, {"Piggy_Full", "Glow", "FullMessage"});
  // The lobby's left popups: 0 is the piggy bank.
  std::vector<engine::Node*>& popups = context.buttons->leftItemPopup;
  if (popups.empty()) popups.resize(1);
  popups[0] = window;
}

// A prize wheel's window: the turning wheel with its slots' prizes and markers, the controls,
// and the reward window over it.
game::SpinnerEntryViews EntryViews(engine::Node* parent) {
  game::SpinnerEntryViews views;
  for (size_t k = 0; k < views.size(); ++k) {
    engine::Node* entry = Part(parent, "Entry_" + std::to_string(k));
    views[k] = {entry, PartOf<engine::Image>(entry, "Icon"), PartOf<engine::Text>(entry, "Label")};
  }
  return views;
}

void BindSpinnerWheel(engine::Node* window, game::SpinnerWheel& wheel,
                      const game::SceneContext& context) {
  if (!window) return;
  wheel.window = window;
  engine::Node* body = Part(window, "Popup");
  wheel.spinButton = Part(body, "SpinButton");
  for (const char* label : {"SpinButton/Label", "SpinButton/Shadow"})
    wheel.spinLabels.push_back(PartOf<engine::Text>(body, label));
  wheel.closeButton = Part(body, "Close");
  if (body) wheel.timeSkipButton = body->Find("TimeSkip");
  if (wheel.timeSkipButton)
    for (const char* label : {"Label", "Shadow"})
      wheel.timeSkipLabels.push_back(PartOf<engine::Text>(wheel.timeSkipButton, label));
  if (auto* coins = PartOf<engine::Text>(body, "Coins/Label"))
    context.gameManager->coinLabel.push_back(coins);
  if (engine::Node* spin = Part(body, "Wheel/Spin")) {
    wheel.control = &spin->AddComponent<game::SpinnerControl>(context);
    wheel.control->pointer = Part(body, "Wheel/Pointer");
  }
  wheel.rotor = Part(body, "Wheel/Spin/Rotor");
  for (size_t n = 0; n < wheel.markers.size(); ++n) {
    const std::string slot = "Wheel/Spin/Rotor/Slot_" + std::to_string(n);
    wheel.markers[n] = Part(body, slot + "/Marker");
    wheel.slotEntries[n] = EntryViews(Part(body, slot + "/Prize"));
  }
  wheel.rewardWindow = Part(window, "Reward");
  engine::Node* reward = Part(wheel.rewardWindow, "Popup");
  wheel.rewardEntries = EntryViews(reward);
  wheel.rewardCounterIcon = PartOf<engine::Image>(reward, "Coins/Icon");
  wheel.rewardCounterLabel = PartOf<engine::Text>(reward, "Coins/Label");
  wheel.collectButton = Part(reward, "Collect");
  // Only the lucky wheel offers the doubling video.
  if (reward) wheel.adsButton = reward->Find("Ads");
}

void BuildSpinners(const Layouts& layouts, engine::Node& layer, const game::SceneContext& context) {
  game::UIManager& ui = *context.ui;
  BindSpinnerWheel(LoadPopup(layouts, "spinner_lucky.json", layer), ui.luckySpinner, context);
  BindSpinnerWheel(LoadPopup(layouts, "spinner_bonus.json", layer), ui.bonusSpinner, context);
}

// The lobby popups, and last the loading cover, which the back key never counts as a popup.
void BuildLobbyPopups(const Layouts& layouts, engine::Node& layer, game::UIManager& ui) {
  BindMissionWindow(LoadPopup(layouts, "mission.json", layer), ui);
  ui.quitWindow = LoadPopup(layouts, "quit.json", layer);
  ui.languageWindow = LoadPopup(layouts, "language.json", layer);
  // The language in use shows its mark; the marks are kept by language number.
  if (game::LanguageManager* languages = layouts.Context().languages)
    for (int i = 0; i < game::LanguageManager::kLanguageCount; ++i)
      languages->languageMarks.push_back(
          Part(ui.languageWindow, "Popup/Languages/Language_" + std::to_string(i) + "/Chosen"));
  ui.piggyBank.window = LoadPopup(layouts, "piggy_bank.json", layer);
  ui.rateWindow = LoadPopup(layouts, "rate.json", layer);
  ui.thanksWindow = Part(ui.rateWindow, "Popup/ThanksPanel");
  BuildSpinners(layouts, layer, layouts.Context());

  ui.titlePanel = layouts.Load("loading.json", layer);
  if (engine::Node* bar = Part(ui.titlePanel, "Gauge/Bar"))
    ui.loadingGauge = &bar->AddComponent<game::CSlider>();
}

// The clear show, the clear window and the reward window the clear sequence drives.
void BindClearWindows(engine::Node* show, engine::Node* clear, engine::Node* reward,
                      game::GameManager& gm) {
  gm.clearPopUp = Part(show, "ClearLogo");
  gm.ClearFire = Part(show, "ClearFire");
  gm.window_touchskip = Part(show, "TouchSkip");

  gm.clearWindow = clear;
  engine::Node* body = Part(clear, "Popup");
  gm.clearLevelLabel = PartOf<engine::Text>(body, "Title/Label");
  gm.clearScoreLabel = PartOf<engine::Text>(body, "Score/Label");
  for (size_t k = 0; k < 3; ++k) {
    const std::string star = "Star_" + std::to_string(k);
    gm.clearStarBoxes[k] = Part(body, star);
    gm.clearStars[k] = Part(body, star + "/Fill");
  }
  gm.clearRewardBox = Part(body, "Reward");
  gm.clearRewardEntries[0] = Part(body, "Reward/Items/Coin");
  for (size_t k = 0; k < 4; ++k)
    gm.clearRewardEntries[k + 1] = Part(body, "Reward/Items/Item_" + std::to_string(k));
  if (engine::Node* bar = Part(body, "Gauge/Frame/Bar"))
    gm.ClearSlider = &bar->AddComponent<game::CSlider>();
  gm.clearNextButton = Part(body, "Next");
  gm.clearLevelOnly = Parts(body, {"Score", "Gauge", "Retry", "Next"});
  gm.clearDailyOnly = Parts(body, {"DailyCleared"});
  gm.clearNormalLook = Parts(body, {"NormalPanel", "NormalRibbon"});
  gm.clearHardLook = Parts(body, {"HardPanel", "HardRibbon", "HardBadge"});

  gm.clearRewardWindow = reward;
  engine::Node* rewardBody = Part(reward, "Popup");
  for (size_t k = 0; k < 4; ++k)
    gm.ClearRewardItem[k] = Part(rewardBody, "Item_" + std::to_string(k));
  gm.ClearRewardLabel = PartOf<engine::Text>(rewardBody, "Count");
  if (engine::Node* label = Part(rewardBody, "ItemLabel")) {
    gm.clearRewardItemLabel = &label->AddComponent<game::ItemLabel>();
    gm.clearRewardItemLabel->iconSprites = {"Bubble_Item_0_bomb", "Bubble_Item_1_rainbow",
                                            "Bubble_Item_2_lightning", "Bubble_Item_3_laser"};
  }
  gm.clearRewardCoinLabel = PartOf<engine::Text>(rewardBody, "Coins/Label");
  gm.ClearRewardAdsObject = Part(rewardBody, "Ads");
}

// The piggy bank's coin box animation before the clear window: its skip button, a tap
// anywhere or the back key skip it.
void BindCoinBoxFx(engine::Node* window, game::GameManager& gm) {
  gm.coinBoxFxWindow = window;
  engine::Node* body = Part(window, "Popup");
  const auto piggy = [body, &gm](const char* name) -> game::PiggyAnimator* {
    engine::Node* node = Part(body, name);
    if (!node) return nullptr;
    auto& animator = node->AddComponent<game::PiggyAnimator>();
    animator.body = Part(node, "Body");
    animator.coin = Part(node, "Coin");
    if (auto* label = PartOf<engine::Text>(node, "Coins/Label")) gm.coinBoxLabels.push_back(label);
    return &animator;
  };
  gm.coinBoxPiggyNormal = piggy("NormalPiggy");
  gm.coinBoxPiggyFull = piggy("FullPiggy");
  for (size_t k = 0; k < gm.coinBoxStars.size(); ++k)
    gm.coinBoxStars[k] = Part(body, "Star_" + std::to_string(k) + "/Fill");
}

// The windows that end a level, hidden until the session opens them: the clear show under
// the popups, the coin box animation over it, the reward window over the clear window.
void BuildLevelResults(const Layouts& layouts, engine::Node& layer, game::GameManager& gm) {
  engine::Node* show = layouts.Load("clear_show.json", layer);
  BindCoinBoxFx(LoadPopup(layouts, "piggy_fx.json", layer), gm);
  engine::Node* clear = LoadPopup(layouts, "clear.json", layer);
  engine::Node* reward = LoadPopup(layouts, "clear_reward.json", layer);
  BindClearWindows(show, clear, reward, gm);
}

// Running out of shots: the continue offer, the ten more shots, the fail window, and the item
// window that sells what the item bar has run out of.
void BuildLevelFail(const Layouts& layouts, engine::Node& layer, game::GameManager& gm,
                    game::UIManager& ui) {
  engine::Node* outOfShots = LoadPopup(layouts, "out_of_shots.json", layer);
  gm.outofshotsWindow = outOfShots;
  // The windows that spend coins show the balance.
  if (auto* balance = PartOf<engine::Text>(outOfShots, "Popup/Balance/Label"))
    gm.coinLabel.push_back(balance);
  gm.outofshotsPopup = Part(outOfShots, "Popup");
  gm.moveMorePopup = Part(outOfShots, "Popup/Offer");
  for (size_t n = 0; n < gm.moveMoreContents.size(); ++n)
    gm.moveMoreContents[n] = Part(outOfShots, "Popup/Offer/Content_" + std::to_string(n));
  gm.moveMoreAds = Parts(outOfShots, {"Popup/Ads"});
  gm.moveMoreNoads = Parts(outOfShots, {"Popup/NoAds"});
  gm.moreBubbleWindow = LoadPopup(layouts, "more_bubble.json", layer);
  engine::Node* fail = LoadPopup(layouts, "fail.json", layer);
  gm.failWindow = fail;
  gm.failLevelLabel = PartOf<engine::Text>(fail, "Popup/Title/Label");
  for (size_t k = 0; k < gm.failWindowStar.size(); ++k) {
    const std::string star = "Popup/Star_" + std::to_string(k);
    gm.failWindowStarBox[k] = Part(fail, star);
    gm.failWindowStar[k] = Part(fail, star + "/Fill");
    // No star until a fail that counts them: the other ways in leave them as they are.
    if (gm.failWindowStar[k]) gm.failWindowStar[k]->SetActive(false);
  }
  engine::Node* item = LoadPopup(layouts, "item.json", layer);
  ui.itemPlusWindow = item;
  if (auto* balance = PartOf<engine::Text>(item, "Popup/Balance/Label"))
    gm.coinLabel.push_back(balance);
  for (size_t n = 0; n < ui.itemPlusWindowContents.size(); ++n)
    ui.itemPlusWindowContents[n] = Part(item, "Popup/Item_" + std::to_string(n));
}

// The bubble tutorial over the level: the kind's picture, its name on the ribbon and what it
// does.
void BindBubbleTutorial(engine::Node* window, game::GameManager& gm) {
  gm.tutorialBubble = window;
  engine::Node* body = Part(window, "Popup");
  gm.tutorialBubbleImage = PartOf<engine::Image>(body, "Picture");
  gm.tutorialBubbleName = PartOf<engine::Text>(body, "Ribbon/Label");
  gm.tutorialBubbleDesc = PartOf<engine::Text>(body, "Description");
}

// The developer panel: its whole-number inputs feed the debug buttons; its tab folds the rest
// away from the board.
void BuildDebugPanel(const Layouts& layouts, engine::Node& layer, game::GameManager& gm) {
  engine::Node* panel = layouts.Load("debug.json", layer);
  gm.TestUIObj = panel;
  gm.TestUIBody = Part(panel, "Body");
  gm.TestInputField_Clear = PartOf<engine::InputField>(panel, "Body/Input_Clear");
  gm.TestInputField_Play = PartOf<engine::InputField>(panel, "Body/Input_Play");
  gm.TestInputField_Item = PartOf<engine::InputField>(panel, "Body/Input_Item");
  gm.TestInputField_Coin = PartOf<engine::InputField>(panel, "Body/Input_Coin");
  gm.TestInputField_Piggy = PartOf<engine::InputField>(panel, "Body/Input_Piggy");
}

// The level's HUD (hud.json): the top bar, the shots left with their warning, the notices, the
// combo, the start banner and the stars that fly in. Their motions are game components put on
// the layout's nodes here; the numbers of each motion sit beside it.
void BuildHud(const Layouts& layouts, engine::Node& layer, const game::SceneContext& context) {
  game::GameManager& gm = *context.gameManager;
  game::NotchScreen& notch = *context.notch;
  engine::Node* hud = layouts.Load("hud.json", layer);
  if (!hud) return;
  // On a notched screen the backdrop grows into the notch and the bar's contents move below it.
  Append(notch.notchTopSpanArray, Rects(hud, {"TopBarBack"}));
  Append(notch.notchTopDownArray, Rects(hud, {"TopBar", "PauseButton"}));
  context.ui->pauseButton = PartOf<engine::Button>(hud, "PauseButton");
  gm.swapButton = Part(hud, "SwapButton");
  if (engine::Node* bar = Part(hud, "TopBar")) gm.topBarHeightCanvas = bar->Rect()->SizeDelta().y;

  gm.levelLabel = PartOf<engine::Text>(hud, "TopBar/Level/Label");
  gm.scoreLabel = PartOf<engine::Text>(hud, "TopBar/Score/Label");
  gm.missionLabel = PartOf<engine::Text>(hud, "TopBar/BubblesLeft/Count/Label");
  auto fillBar = [hud](const std::string& path) -> game::CSlider* {
    engine::Node* bar = Part(hud, path);
    return bar ? &bar->AddComponent<game::CSlider>() : nullptr;
  };
  gm.scoreGauge = fillBar("TopBar/ScoreGauge/Gauge");
  for (int k = 0; k < 3; ++k) {
    const std::string star = "TopBar/TopStar_" + std::to_string(k);
    // A mark rides on the right end of its bar's moving part: at the star's share of the score.
    gm.starSlider[k] = fillBar("TopBar/ScoreGauge/StarMark_" + std::to_string(k));
    gm.starIntroTarget[k] = Part(hud, star);
    gm.topStarImage[k] = PartOf<engine::Image>(hud, star);
  }

  if (engine::Node* warning = Part(hud, "ShotsLeft/LowShotWarning")) {
    // The red pill beats while five shots or fewer are left.
    if (auto* label = PartOf<engine::Text>(warning, "Text/Label"))
      AddTextOutline(*label, kDeepRed, 2.5f);
    warning->AddComponent<Flourish>(Flourish::Look{.growTime = 0.45f,
                                                   .fromScale = 1,
                                                   .toScale = 1.1f,
                                                   .ease = engine::Ease::InOutSine,
                                                   .yoyo = true});
    if (context.shooter)
      warning->Parent()->AddComponent<LowShotWarning>(*context.shooter, *warning);
  }
  if (context.shooter)
    context.shooter->leftBubbleCountLabel = PartOf<engine::Text>(hud, "ShotsLeft/Label");
  gm.move10 = Part(hud, "Move10");
  gm.clearNotice = Part(hud, "LevelClear");
  // The combo pops in as large gold letters, stays a moment and fades; every new combo
  // replays it.
  gm.comboCountObject = Part(hud, "Combo");
  gm.comboCountLabel = PartOf<engine::Text>(hud, "Combo/Inner/Label");
  if (gm.comboCountLabel) AddTextOutline(*gm.comboCountLabel, kInk, 4);
  if (gm.comboCountObject)
    gm.comboCountObject->AddComponent<Flourish>(Flourish::Look{.growTime = 0.25f,
                                                               .fromScale = 0.4f,
                                                               .toScale = 1,
                                                               .ease = engine::Ease::OutBack,
                                                               .lifetime = 1.1f,
                                                               .fadeTime = 0.3f,
                                                               .hideAtEnd = true});
  gm.startPopUp = Part(hud, "StartPopUp");
  gm.startPopupLabel = PartOf<engine::Text>(hud, "StartPopUp/PopUp/Label");

  // Stars fly in from the middle in a pulsing glow and flash as they land.
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k);
    gm.starIntroEffect[k] = Part(hud, "StarEffects/StarIntro_" + n);
    if (engine::Node* glow = Part(hud, "StarEffects/StarIntro_" + n + "/Glow"))
      glow->AddComponent<Flourish>(Flourish::Look{.growTime = 0.3f,
                                                  .fromScale = 0.8f,
                                                  .toScale = 1.15f,
                                                  .ease = engine::Ease::InOutSine,
                                                  .yoyo = true});
    gm.starEndEffect[k] = Part(hud, "TopBar/TopStar_" + n + "/StarEnd_" + n);
    if (gm.starEndEffect[k])
      gm.starEndEffect[k]->AddComponent<Flourish>(Flourish::Look{.growTime = 0.5f,
                                                                 .fromScale = 0.5f,
                                                                 .toScale = 1.9f,
                                                                 .ease = engine::Ease::OutCubic,
                                                                 .lifetime = 0.5f,
                                                                 .fadeTime = 0.4f});
  }
}

// The item buttons below the board, their stock, locks and gauges, and the cancel control.
void BuildItemBar(const Layouts& layouts, engine::Node& layer, game::GameManager& gm) {
  game::BubbleShooter& shooter = *gm.Context().shooter;
  engine::Node* bar = layouts.Load("items.json", layer);
  if (!bar) return;
  for (size_t k = 0; k < shooter.itemUseButton.size(); ++k) {
    const std::string slot = "Slot_" + std::to_string(k);
    shooter.itemUseButton[k] = Part(bar, slot + "/Button");
    shooter.itemLockImgs[k] = Part(bar, slot + "/Lock");
    shooter.itemUnlockTag[k] = Part(bar, slot + "/Lock/Level");
    shooter.itemUnlockLabel[k] = PartOf<engine::Text>(bar, slot + "/Lock/Level/Label");
    if (auto* label = PartOf<engine::Text>(bar, slot + "/Button/Count/Label"))
      shooter.specialBubbleLabel[k].push_back(label);
  }
  // The bomb's and the laser's buttons carry the two gauges.
  for (auto [gauge, slot] : {std::pair{0, "Slot_0"}, std::pair{1, "Slot_3"}}) {
    const std::string path = slot;
    shooter.itemGaugeImage[gauge] = PartOf<engine::Image>(bar, path + "/Button/Gauge");
    shooter.itemButtonMask[gauge] = Part(bar, path + "/Button/Ready");
    shooter.itemCounterObject[gauge] = Part(bar, path + "/Button/Count");
  }
  shooter.chargebomb = Part(bar, "Slot_0/Charge");
  shooter.chargerocket = Part(bar, "Slot_3/Charge");
  shooter.Item_Cancel = Part(bar, "Cancel");
  shooter.boomPopUp = Part(bar, "BombHint");
  // A locked item opens at the next level whose file allows it.
  shooter.itemUnlockText = [&gm](int item) {
    const int level =
        game::LevelCatalog::NextLevelWithItem(gm.csvReader, item, gm.level, gm.levelCount);
    return level > 0 ? gm.LevelTitle(level) : std::string();
  };
}

// ----- the first-play hints and the item tutorials -----

// The hand presses in and out for as long as it shows.
void PressingHand(engine::Node* hand) {
  if (hand)
    hand->AddComponent<Flourish>(Flourish::Look{.growTime = 0.45f,
                                                .fromScale = 1,
                                                .toScale = 0.86f,
                                                .ease = engine::Ease::InOutSine,
                                                .yoyo = true});
}

// A guide line from the shooter that sweeps between two aims while the node shows, with the
// hand dragging along it (none without a hand).
void SweepingAim(engine::Node* node, engine::Node* hand, game::BubbleShooter& shooter,
                 float fromDegrees, float toDegrees, float reach = 0) {
  if (!node) return;
  auto& hint = node->AddComponent<game::TutorialHint>();
  hint.shooter = &shooter;
  hint.guide = &game::BuildTutorialGuide(shooter, *node);
  hint.hand = hand;
  hint.fromDegrees = fromDegrees;
  hint.toDegrees = toDegrees;
  hint.reach = reach;
}

void BindLevelHints(engine::Node* hints, game::GameManager& gm, game::BubbleShooter& shooter) {
  if (!hints) return;
  for (size_t i = 0; i < gm.levelTutorialBox.size(); ++i) {
    const std::string hint = "Hint_" + std::to_string(i);
    gm.levelTutorialBox[i] = Part(hints, hint);
    PressingHand(Part(hints, hint + "/Hand/Picture"));
  }
  // Level 1 aims at the bubbles, level 2 off the right wall, level 3 taps the swap button.
  // The hand drags clear of the card above it and of the controls beside the shooter.
  SweepingAim(gm.levelTutorialBox[0], Part(hints, "Hint_0/Hand"), shooter, -14, 14, 2.6f);
  SweepingAim(gm.levelTutorialBox[1], Part(hints, "Hint_1/Hand"), shooter, 52, 62, 4.5f);
  gm.UnmaskPositionChangeButton = Parts(hints, {"Hint_2/Ring", "Hint_2/Hand"});
}

void BindItemTutorials(const Layouts& layouts, engine::Node* root, game::GameManager& gm,
                       game::BubbleShooter& shooter) {
  if (!root) return;
  const std::array<engine::Node**, 4> popups{&gm.tutorialBomb, &gm.tutorialRainbow,
                                             &gm.tutorialLightning, &gm.tutorialLaser};
  const std::array<std::vector<engine::Node*>*, 4> holes{
      &gm.UnmaskPositionBomb, &gm.UnmaskPositionRainbow, &gm.UnmaskPositionLightning,
      &gm.UnmaskPositionLaser};
  const std::array<const char*, 4> names{"Bomb", "Rainbow", "Lightning", "Laser"};
  for (size_t k = 0; k < popups.size(); ++k) {
    const std::string window = std::string("Tutorial_") + names[k];
    engine::Node* popup = MakePopup(layouts, Part(root, window));
    *popups[k] = popup;
    holes[k]->push_back(Part(root, window + "/Hole_Item"));
    PressingHand(Part(root, window + "/Hole_Item/Hand/Picture"));
    // Where to shoot: a guide line that sweeps up the board while the popup shows.
    SweepingAim(popup, nullptr, shooter, -20, 20);
  }
  gm.UnmaskPositionShooter =
      Parts(root, {"Tutorial_Bomb/Hole_Shooter", "Tutorial_Laser/Hole_Shooter"});
  // The rainbow's and the lightning's free marks ride on their buttons, hidden with them.
  auto mark = [&](const char* path, size_t item) -> engine::Node* {
    engine::Node* node = Part(root, std::string("FreeMarks/") + path);
    engine::Node* button = shooter.itemUseButton[item];
    if (!node || !button) return nullptr;
    node->SetParent(*button);
    node->SetActive(false);
    return node;
  };
  shooter.itemTutorialBg[0] = mark("Backdrop_0", game::item::kRainbow);
  shooter.itemTutorialBg[1] = mark("Backdrop_1", game::item::kLightning);
  shooter.itemTutorialCounter[game::item::kRainbow] = mark("Counter_1", game::item::kRainbow);
  shooter.itemTutorialCounter[game::item::kLightning] = mark("Counter_2", game::item::kLightning);
}

// The first-play hints over the board (tutorial_hints.json) and the item tutorials' popups
// (tutorial_items.json), above the HUD and the item bar.
void BuildTutorials(const Layouts& layouts, engine::Node& layer, game::GameManager& gm) {
  game::BubbleShooter* shooter = gm.Context().shooter;
  if (!shooter) return;
  BindLevelHints(layouts.Load("tutorial_hints.json", layer), gm, *shooter);
  BindItemTutorials(layouts, layouts.Load("tutorial_items.json", layer), gm, *shooter);
}

// The desktop's rewarded video: its countdown and the close control that ends it.
void BindVideoStandIn(engine::Node* window, game::SceneContext& context) {
  if (!window) return;
  auto& standIn = window->AddComponent<game::VideoStandIn>();
  context.video = &standIn;
  standIn.countdown = Part(window, "Popup/Countdown");
  standIn.countdownLabel = PartOf<engine::Text>(window, "Popup/Countdown/Label");
  standIn.closeButton = Part(window, "Popup/Close");
}

// --- the daily bonus and free coins ---

// A gift entry's icon and amount in a window.
game::GiftSlot GiftSlotAt(engine::Node* root, const std::string& path) {
  engine::Node* slot = Part(root, path);
  return {slot, PartOf<engine::Image>(slot, "Icon"), PartOf<engine::Text>(slot, "Amount")};
}

std::vector<game::GiftSlot> GiftSlots(engine::Node* root, const std::string& path, int count) {
  std::vector<game::GiftSlot> slots;
  for (int k = 0; k < count; ++k) slots.push_back(GiftSlotAt(root, path + std::to_string(k)));
  return slots;
}

game::GiftBalance GiftBalanceAt(engine::Node* body) {
  return {PartOf<engine::Image>(body, "Balance/Icon"), PartOf<engine::Text>(body, "Balance/Label")};
}

// The lobby's daily bonus button, the calendar and its gift window.
void BindDailyBonus(game::DailyBonus& daily, engine::Node* buttons, engine::Node* calendar,
                    engine::Node* gift, game::GameManager& gm) {
  daily.lobbyButton = Part(buttons, "DailyBonus");
  daily.countdownLabels.push_back(PartOf<engine::Text>(buttons, "DailyBonus/Countdown/Label"));
  daily.window = calendar;
  if (engine::Node* body = Part(calendar, "Popup")) {
    if (auto* coins = PartOf<engine::Text>(body, "Coins/Label")) gm.coinLabel.push_back(coins);
    for (int day = 0; day < game::daily::kCalendarDays; ++day) {
      const std::string cell = "Day_" + std::to_string(day);
      daily.cells[day] = {
          PartOf<engine::Text>(body, cell + "/Label"), Part(body, cell + "/Collected"),
          Part(body, cell + "/Today"),
          GiftSlots(body, cell + "/Gift_", day + 1 < game::daily::kCalendarDays ? 1 : 3)};
    }
    // The day to come glows gently.
    for (const game::DailyBonusCell& cell : daily.cells)
      if (cell.today)
        cell.today->AddComponent<Flourish>(Flourish::Look{.growTime = 0.7f,
                                                          .fromScale = 1,
                                                          .toScale = 1.04f,
                                                          .ease = engine::Ease::InOutSine,
                                                          .yoyo = true});
    daily.countdownLabels.push_back(PartOf<engine::Text>(body, "Countdown/Label"));
    daily.waitLabels.push_back(PartOf<engine::Text>(body, "Mask/Label"));
    daily.collectButtons.push_back(PartOf<engine::Button>(body, "Collect"));
    daily.mask = Part(body, "Mask");
  }
  daily.rewardWindow = gift;
  if (engine::Node* body = Part(gift, "Popup")) {
    daily.rewardSlots = GiftSlots(body, "Gifts/Gift_", 3);
    daily.doubleButton = Part(body, "Double");
    daily.balance = GiftBalanceAt(body);
  }
}

// The lobby's free-coin button, the ladder window and its gift window.
void BindFreeCoin(game::FreeCoinAlert& free, engine::Node* buttons, engine::Node* ladder,
                  engine::Node* gift) {
  free.countLabels.push_back(PartOf<engine::Text>(buttons, "FreeCoin/Count/Label"));
  free.window = ladder;
  if (engine::Node* body = Part(ladder, "Popup")) {
    free.countLabels.push_back(PartOf<engine::Text>(body, "Gauge/Count/Label"));
    free.defaultLooks = Parts(body, {"Default"});
    free.fullLooks = Parts(body, {"Full"});
    free.windowGauge = PartOf<engine::Image>(body, "Gauge/Frame/Fill");
    free.gauges.push_back(free.windowGauge);
    for (int step = 0; step < game::daily::kFreeCoinClaims; ++step) {
      const std::string row = "Step_" + std::to_string(step);
      free.steps[step] = {GiftSlots(body, row + "/Gifts/Gift_", 3), Part(body, row + "/Claimed")};
    }
    free.videoButton = PartOf<engine::Button>(body, "Default/Video");
  }
  free.rewardWindow = gift;
  if (engine::Node* body = Part(gift, "Popup")) {
    free.rewardSlots = GiftSlots(body, "Gifts/Gift_", 3);
    free.balance = GiftBalanceAt(body);
  }
}

// Both live on a node of their own in the lobby layer (the popup layer holds popups only), so
// closing a window never stops the routine that closes it.
void BuildDailyRewards(const Layouts& layouts, engine::Node& lobbyCanvas, engine::Node& layer,
                       game::SceneContext& context) {
  engine::Node* buttons = Part(&lobbyCanvas, "Lobby/LaterFeatures");
  engine::Node* calendar = LoadPopup(layouts, "daily_bonus.json", layer);
  engine::Node* dailyGift = LoadPopup(layouts, "daily_bonus_reward.json", layer);
  engine::Node* ladder = LoadPopup(layouts, "free_coin.json", layer);
  engine::Node* freeGift = LoadPopup(layouts, "free_coin_reward.json", layer);
  engine::Node& owner = lobbyCanvas.AddChild("DailyRewards");
  auto& daily = owner.AddComponent<game::DailyBonus>(context);
  BindDailyBonus(daily, buttons, calendar, dailyGift, *context.gameManager);
  context.dailyBonus = &daily;
  auto& free = owner.AddComponent<game::FreeCoinAlert>(context);
  BindFreeCoin(free, buttons, ladder, freeGift);
  context.freeCoinAlert = &free;
  // Their labels are made in code: they follow each tick of the reward clock and a change of
  // language.
  auto refresh = [&daily, &free] {
    daily.TimeCheck_DailyBonus();
    free.TimeCheck_FreeCoin();
  };
  context.ui->AddTickListener(refresh);
  if (context.textCatalog) context.textCatalog->onLanguageChanged.AddListener(refresh);
}

// --- the daily puzzle ---

// The lobby's daily puzzle button and its window, a row per mission type.
void BuildDailyPuzzle(const Layouts& layouts, engine::Node& lobbyCanvas, engine::Node& layer,
                      game::SceneContext& context) {
  engine::Node* buttons = Part(&lobbyCanvas, "Lobby/LaterFeatures");
  engine::Node* window = LoadPopup(layouts, "daily_puzzle.json", layer);
  auto& puzzle = lobbyCanvas.AddChild("DailyPuzzle").AddComponent<game::DailyPuzzle>(context);
  puzzle.lobbyButton = Part(buttons, "DailyPuzzle");
  puzzle.lobbyCleared = Part(buttons, "DailyPuzzle/Cleared");
  puzzle.window = window;
  if (engine::Node* body = Part(window, "Popup")) {
    for (int type = 1; type <= game::mission::kTypes; ++type) {
      engine::Node* row = Part(body, "Row_" + std::to_string(type));
      puzzle.rows[static_cast<size_t>(type - 1)] = {PartOf<engine::Text>(row, "Level"),
                                                    GiftSlotAt(row, "Reward"), Part(row, "Play"),
                                                    Part(row, "Cleared")};
    }
  }
  context.dailyPuzzle = &puzzle;
  // The lobby start's daily reset comes after the lobby stands: the next tick shows it.
  context.ui->AddTickListener([&puzzle] { puzzle.Refresh(); });
  if (context.textCatalog)
    context.textCatalog->onLanguageChanged.AddListener([&puzzle] { puzzle.Refresh(); });
}

// --- the season pass ---

// A gauge bar of a pass layout: its child "Fill" slides.
game::CSlider* PassGauge(engine::Node* root, std::string_view path) {
  engine::Node* bar = Part(root, path);
  return bar ? &bar->AddComponent<game::CSlider>() : nullptr;
}

// The pass window: its rows are made by the list from their own layout as it scrolls.
void BindPassWindow(const Layouts& layouts, engine::Node& window, game::SceneContext& context) {
  auto& popup = window.AddComponent<game::PPPopup>(context);
  engine::Node* body = Part(&window, "Popup");
  popup.seasonLabel = PartOf<engine::Text>(body, "Season/Label");
  popup.nextLevelLabel = PartOf<engine::Text>(body, "Header/NextLevel/Label");
  popup.headerGauge = PassGauge(body, "Header/Frame/Bar");
  popup.expLabel = PartOf<engine::Text>(body, "Header/ExpLabel");
  popup.bonusTake = Part(body, "Bonus/Take");
  popup.bonusTaken = Part(body, "Bonus/Taken");
  popup.bonusLocked = Part(body, "Bonus/Locked");
  popup.bonusLevelUp = Part(body, "Bonus/LevelUp");
  popup.bonusChest = Part(body, "Bonus/Chest");
  if (engine::Node* bubble = Part(body, "DescBubble")) {
    popup.descBubble = &bubble->AddComponent<game::PPDescBubble>();
    for (size_t k = 0; k < popup.descBubble->items.size(); ++k)
      popup.descBubble->items[k] = Part(bubble, "Item_" + std::to_string(k));
  }
  popup.getItems = Part(body, "GetItems");
  for (size_t k = 0; k < popup.getItemIcons.size(); ++k)
    popup.getItemIcons[k] = Part(popup.getItems, "Item_" + std::to_string(k));
  popup.tutorial = Part(body, "Tutorial");
  for (size_t k = 0; k < popup.tutorialHints.size(); ++k)
    popup.tutorialHints[k] = Part(popup.tutorial, "Hint_" + std::to_string(k));
  for (size_t k = 0; k < popup.tutorialArrows.size(); ++k)
    popup.tutorialArrows[k] = Part(popup.tutorial, "Arrow_" + std::to_string(k + 1));
  if (engine::Node* list = Part(body, "List")) {
    auto& rows = list->AddComponent<game::BaseController<int>>();
    rows.defaultCellSize = popup.rowHeight;
    rows.spacing = 0;
    rows.contentPadding = {0, 0, 10, 10};
    rows.cellObject = [rowLayouts = std::make_shared<Layouts>(layouts),
                       &popup](engine::Node& cell) -> game::BaseCell<int>& {
      rowLayouts->Load("premium_pass_row.json", cell);
      auto& row = cell.AddComponent<game::PPItem>(popup);
      row.Bind();
      return row;
    };
    popup.list = &rows;
  }
  context.passManager->openFreeSpins = [&popup](int code, int count) {
    popup.OpenFreeSpins(code, count);
  };
}

// A pass button: the lobby's (with the time left) or the clear window's.
game::PPIcon* BindPassIcon(engine::Node* button, game::PPIcon::Place place, std::string_view gauge,
                           game::SceneContext& context, std::function<void()>& refresh) {
  if (!button) return nullptr;
  auto& icon = button->AddComponent<game::PPIcon>(*context.passManager, place);
  icon.lockLook = button->Find("Lock");  // the clear window's icon shows only when open
  icon.newMark = Part(button, "New");
  icon.gauge = PassGauge(button, gauge);
  icon.languages = context.languages;
  refresh = [&icon] { icon.Refresh(); };
  return &icon;
}

// The season pass: its window over the lobby's popups, the lobby's button, and the clear
// window's icon and EXP badges.
void BuildPremiumPass(const Layouts& layouts, engine::Node& layer, engine::Node* lobby,
                      engine::Node* clear, game::SceneContext& context) {
  game::PPManager* pass = context.passManager;
  if (!pass) return;
  context.ui->AddTickListener([pass] { pass->ClockStep(); });
  if (engine::Node* window = LoadPopup(layouts, "premium_pass.json", layer)) {
    BindPassWindow(layouts, *window, context);
    // Below the wheels its free spins open over it (and so below the loading cover too).
    if (engine::Node* wheel = context.ui->luckySpinner.window)
      window->SetSiblingIndex(wheel->SiblingIndex());
    auto& right = context.buttons->rightItemPopup;
    if (right.empty()) right.resize(1);
    right[0] = window;
  }
  if (game::PPIcon* icon =
          BindPassIcon(Part(lobby, "LaterFeatures/PremiumPass"), game::PPIcon::Place::Lobby,
                       "Count/Gauge", context, pass->refreshLobbyIcon))
    icon->timeLabel = PartOf<engine::Text>(&icon->node(), "Count/Time");
  engine::Node* body = Part(clear, "Popup");
  BindPassIcon(Part(body, "PassIcon"), game::PPIcon::Place::Clear, "Gauge/Bar", context,
               pass->refreshClearIcon);
  if (engine::Node* holder = Part(body, "PassBadges")) {
    auto& badges = holder->AddComponent<game::PPBadge>();
    for (size_t k = 0; k < badges.badges.size(); ++k)
      badges.badges[k] = Part(holder, "Badge_" + std::to_string(k));
    pass->playBadges = [&badges](int count, bool doubled) { badges.Play(count, doubled); };
    pass->resetBadges = [&badges] { badges.Reset(); };
  }
}

}  // namespace

UiLayers AddUiLayers(engine::Scene& scene) {
  UiLayers layers;
  layers.levelCanvas = &AddCanvas(scene, "LevelCanvas", 0);
  layers.levelPopupCanvas = &AddCanvas(scene, "LevelPopupCanvas", 10);
  layers.lobbyCanvas = &AddCanvas(scene, "MainCanvas", 20);
  layers.lobbyPopupCanvas = &AddCanvas(scene, "MainPopupCanvas", 30);
  layers.globalPopupCanvas = &AddCanvas(scene, "GlobalPopupCanvas", 40);
  layers.blackCanvas = &AddCanvas(scene, "BlackCanvas", 50);
  return layers;
}

void BindUiLayers(const UiLayers& layers, game::SceneContext& context) {
  game::GameManager& gm = *context.gameManager;
  game::UIManager& ui = *context.ui;
  gm.gameCanvas = layers.levelCanvas;
  gm.gamePopupCanvas = layers.levelPopupCanvas;
  gm.mainCanvas = ui.mainCanvas = layers.lobbyCanvas;
  gm.mainPopupCanvas = layers.lobbyPopupCanvas;
  gm.globalPopupCanvas = layers.globalPopupCanvas;
  ui.canvasScaler = layers.lobbyCanvas->GetComponent<engine::Canvas>();
}

void BuildLobby(const UiLayers& layers, const fs::path& uiDir, game::SceneContext& context) {
  game::GameManager& gm = *context.gameManager;
  game::UIManager& ui = *context.ui;
  const Layouts layouts(uiDir, layers.levelCanvas->GetScene()->GetEngine().Sprites(), context);
  BindUiLayers(layers, context);

  BuildHud(layouts, *layers.levelCanvas, context);
  if (gm.Context().shooter) BuildItemBar(layouts, *layers.levelCanvas, gm);
  BuildTutorials(layouts, *layers.levelCanvas, gm);
  if (engine::Node* pause = LoadPopup(layouts, "pause.json", *layers.levelPopupCanvas))
    context.buttons->ingamePopup = {pause};
  BuildLevelResults(layouts, *layers.levelPopupCanvas, gm);
  BuildLevelFail(layouts, *layers.levelPopupCanvas, gm, ui);
  BindBubbleTutorial(LoadPopup(layouts, "tutorial_bubble.json", *layers.levelPopupCanvas), gm);

  BuildLobbyLayer(layouts, *layers.lobbyCanvas, context);
  BuildDailyRewards(layouts, *layers.lobbyCanvas, *layers.lobbyPopupCanvas, context);
  BuildDailyPuzzle(layouts, *layers.lobbyCanvas, *layers.lobbyPopupCanvas, context);
  BuildLobbyPopups(layouts, *layers.lobbyPopupCanvas, ui);
  BindPiggyBank(Part(layers.lobbyCanvas, "Lobby"), ui.piggyBank.window, context);
  BuildPremiumPass(layouts, *layers.lobbyPopupCanvas, layers.lobbyCanvas->Find("Lobby"),
                   layers.levelPopupCanvas->Find("ClearWindow"), context);
  BuildDebugPanel(layouts, *layers.globalPopupCanvas, gm);
  // The stand-in for a rewarded video covers the lobby and the level alike.
  BindVideoStandIn(LoadPopup(layouts, "video.json", *layers.globalPopupCanvas), context);
  // Links open from lobby pages and popups alike; the notice lets every tap through.
  ui.linkNotice = layouts.Load("notice.json", *layers.globalPopupCanvas);
  ui.blackImage = PartOf<engine::Image>(layouts.Load("black.json", *layers.blackCanvas), "");
}

}  // namespace app
