// The window stack: window names and their open delay, the back key, the black fade and the
// popup pop-in, on small node trees standing in for the game scene's layers.

#include "ui/UIManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"

namespace {

using game::UIManager;
using game::Window;
using game::WindowName;

// Tests run one frame less to see the window still opening, then one more to see it settle, so a
// change of the delay by a single frame fails them.
constexpr int kOpenDelayFrames = 36;  // 0.6 s at 60 frames per second

// Sets up a lobby layer, a level layer, two popup layers, a quit popup and a black overlay, and
// wires them into UIManager and GameManager. Tests call OpenWindow, Back or BlackOnOff, step the
// engine frame by frame, and then read currentWindow, node visibility and the recorded reports,
// pages, sounds and pause presses. The lobby layer starts visible, so tests about a level hide it
// first.
class UIManagerTest : public testing::Test {
 protected:
  // The scene name is a parameter because the back key acts differently in the level editor's
  // scene, which a derived fixture loads.
  explicit UIManagerTest(const char* sceneName = "02.GameScene") {
    auto sound = std::make_unique<engine::RecordingAudio>();
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    engine.Scenes().Register(sceneName, [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene(sceneName);
    engine::Node& root = scene->Root();
    context.audio = &root.AddChild("AudioManager").AddComponent<game::AudioManager>();
    gm = context.gameManager =
        &root.AddChild("GameManager").AddComponent<game::GameManager>(context);
    engine.Step();  // the scene start

    engine::Node& canvas = root.AddChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    lobby = &canvas.AddChild("MainCanvas");
    level = &canvas.AddChild("GameCanvas");
    gm->mainPopupCanvas = &canvas.AddChild("MainPopupCanvas");
    lobbyPopup = &Popup(*gm->mainPopupCanvas, "DailyBonus");
    // Must stay the last child of the layer: the lobby's popup check passes over the last child,
    // so a popup added behind it would go unnoticed in its place.
    lobbyPopupsLast = &gm->mainPopupCanvas->AddChild("TopBar");
    gm->gamePopupCanvas = &canvas.AddChild("GamePopupCanvas");
    quit = &Popup(canvas, "QuitPopup");
    engine::Node& black = canvas.AddChild("Black");
    black.SetActive(false);

    ui = &root.AddChild("UIManager").AddComponent<UIManager>(context);
    ui->mainCanvas = lobby;
    ui->quitWindow = quit;
    ui->blackImage = &black.AddComponent<engine::Image>();
    ui->sendAnalyticsScene = [this](const std::string& w) { reports.push_back(w); };
    ui->mainPageSwap = [this](int page) { pages.push_back(page); };
    pauseButton = &level->AddChild("PauseButton").AddComponent<engine::Button>();
    // Stands in for the real pause popup: the press is counted and the window name moves on, so a
    // back key press in a level can be followed to Window::Pause.
    pauseButton->onClick.AddListener([this] {  // as the pause popup opens
      ++pausePresses;
      ui->OpenWindow(Window::Pause);
    });
    ui->pauseButton = pauseButton;
  }

  /// A hidden popup: a backdrop with its body as first child.
  static engine::Node& Popup(engine::Node& parent, const char* name) {
    // The body has to be the first child, since that is the node Open_Popup_Aim scales. The window
    // starts hidden, so seeing it active proves that it was opened.
    engine::Node& window = parent.AddChild(name);
    window.AddChild("Body").AddChild("Close");
    window.SetActive(false);
    return window;
  }

  // Queues the key and runs one frame, in which UIManager handles it. Whatever the key opens is
  // still in its delay on return.
  void Back() {
    engine.GetInput().Push(engine::KeyEvent{engine::Key::Escape});
    engine.Step();
  }

  /// Opens the window and lets its delay pass.
  void Settle(Window window) {
    ui->OpenWindow(window);
    engine.RunFrames(kOpenDelayFrames);
    // A failed assert leaves only this helper, not the test that called it.
    ASSERT_EQ(ui->currentWindow, window);
  }

  float BlackAlpha() const { return ui->blackImage->Alpha(); }
  bool BlackShown() const { return ui->blackImage->node().ActiveSelf(); }

  // Has to be declared before `engine`, as members are destroyed in reverse order.
  game::SceneContext context;  // outlives the scene that keeps it
  engine::Engine engine;
  engine::RecordingAudio* audio = nullptr;
  engine::Scene* scene = nullptr;
  game::GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  engine::Node* lobby = nullptr;
  engine::Node* level = nullptr;
  engine::Node* lobbyPopup = nullptr;
  engine::Node* lobbyPopupsLast = nullptr;
  engine::Node* quit = nullptr;
  engine::Button* pauseButton = nullptr;
  int pausePresses = 0;
  std::vector<std::string> reports;
  std::vector<int> pages;
};

// --- window names ---

TEST_F(UIManagerTest, AWindowTakesInputAfterThreeFifthsOfARealSecondEvenWhilePaused) {
  // With the time scale at 0 scaled time stands still, so the name can only settle if the delay
  // counts real time.
  engine.GetTime().SetTimeScale(0);
  ui->OpenWindow(Window::Main);
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  EXPECT_TRUE(ui->IsWindowOpening());
  EXPECT_EQ(ui->currentWindowReport, "main");
  // The report goes out with the call itself, not when the delay ends.
  EXPECT_EQ(reports, std::vector<std::string>{"main"});
  engine.RunFrames(kOpenDelayFrames - 1);
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  engine.Step();
  EXPECT_EQ(ui->currentWindow, Window::Main);
  EXPECT_FALSE(ui->IsWindowOpening());
}

TEST_F(UIManagerTest, OnlyTheLastOfTwoQuickCallsTakesEffect) {
  ui->OpenWindow(Window::Spinner);
  // The first call would settle at frame 36. The second, made at frame 18, moves that to frame 54,
  // so frame 53 still has to read Opening.
  engine.RunFrames(18);
  ui->OpenWindow(Window::DailyBonus);
  engine.RunFrames(kOpenDelayFrames - 1);
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  engine.Step();
  EXPECT_EQ(ui->currentWindow, Window::DailyBonus);
  EXPECT_EQ(ui->prevWindow, Window::Opening);  // the first call was still opening
  // Runs well past both delays, so a leftover Spinner call would show by overwriting the name.
  engine.RunFrames(60);
  EXPECT_EQ(ui->currentWindow, Window::DailyBonus);
}

TEST_F(UIManagerTest, PrevWindowFollowsTheNameBeforeTheCallButNeverPause) {
  struct Case {
    // `before` is the name set by hand, and the other two are the arguments of OpenWindow. A given
    // prevScreen takes effect when the delay ends: from Main to Quit with Mission, prevWindow
    // reads Main first and Mission later.
    WindowName before, screen, prevScreen;
    WindowName nowCurrent, nowPrev;    // right after the call
    WindowName thenCurrent, thenPrev;  // once the delay is over
  };
  using enum Window;
  const WindowName none;
  const Case cases[] = {
      {none, Main, none, Opening, none, Main, none},
      {Main, Setting, none, Opening, Main, Setting, Main},
      {Main, Quit, Mission, Opening, Main, Quit, Mission},
      {Pause, InGame, none, Opening, none, InGame, none},
      // A null screen goes back to the name before the call at once; after "pause": to none.
      {Mission, none, none, Mission, Mission, Mission, Mission},
      {Mission, none, Main, Mission, Main, Mission, Main},
      {Pause, none, none, none, none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before) + " -> " + testing::PrintToString(c.screen));
    // Only the current name is reset. prevWindow keeps the last row's result, which gives the
    // Pause rows their weight: the row before leaves Mission or Main there, and the call has to
    // clear it.
    ui->currentWindow = c.before;
    ui->OpenWindow(c.screen, c.prevScreen);
    EXPECT_EQ(ui->currentWindow, c.nowCurrent);
    EXPECT_EQ(ui->prevWindow, c.nowPrev);
    engine.RunFrames(kOpenDelayFrames);
    EXPECT_EQ(ui->currentWindow, c.thenCurrent);
    EXPECT_EQ(ui->prevWindow, c.thenPrev);
  }
}

// --- the back key ---

TEST_F(UIManagerTest, BackKeyTableOverEveryWindowName) {
  using A = UIManager::BackAction;
  struct Case {
    Window window;
    A action;
  };
  const Case cases[] = {
      {Window::Opening, A::Nothing},        {Window::Main, A::OpenQuit},
      {Window::Setting, A::BackToLevelMap}, {Window::Quit, A::Nothing},
      {Window::Mission, A::Nothing},        {Window::GameReady, A::Nothing},
      {Window::InGame, A::PressPause},      {Window::Pause, A::Nothing},
      {Window::Clear, A::Nothing},          {Window::ClearReward, A::Nothing},
      {Window::Fail, A::Nothing},           {Window::OutOfShot, A::Nothing},
      {Window::MoreBubble, A::Nothing},     {Window::MoreSpecialBubble, A::Nothing},
      {Window::DailyBonus, A::Nothing},     {Window::DailyBonusReward, A::Nothing},
      {Window::FreeCoinAlert, A::Nothing},  {Window::FreeCoinReward, A::Nothing},
      {Window::Spinner, A::Nothing},        {Window::SpinnerReward, A::Nothing},
      {Window::SpinnerReward2, A::Nothing}, {Window::PiggyBank, A::Nothing},
      {Window::PiggyFx, A::Nothing},        {Window::PremiumPass, A::Nothing},
      {Window::DailyPuzzle, A::Nothing},    {Window::Rate, A::Nothing},
      {Window::RateThanks, A::Nothing},     {Window::Opinion, A::Nothing},
      {Window::Language, A::Nothing},       {Window::Tutorial, A::Nothing},
      {Window::TutorialSplash, A::Nothing}, {Window::TutorialLaser, A::Nothing},
      {Window::ConsentDesc, A::Nothing},    {Window::TutorialRainbow, A::Nothing},
      {Window::TutorialBomb, A::Nothing},   {Window::TutorialLightning, A::Nothing},
  };
  EXPECT_EQ(UIManager::BackActionFor(std::nullopt), A::Nothing);
  // Hidden because the pause press waits until the lobby layer has gone; with it showing, the
  // InGame row would do nothing.
  lobby->SetActive(false);  // in a level
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // First the bare mapping is checked, then the same window is driven through a real key press,
    // so table and handler cannot drift apart.
    EXPECT_EQ(UIManager::BackActionFor(c.window), c.action);
    // What the key does through the engine, from a settled window.
    quit->SetActive(false);
    pausePresses = 0;
    pages.clear();
    audio->effects.clear();
    // Set directly to skip the open delay, which leaves the window settled before the key arrives.
    ui->currentWindow = c.window;
    Back();
    bool acts = c.action != A::Nothing;
    // All three actions end in OpenWindow, so the name turns to Opening in the same frame; for the
    // other windows it must not move.
    EXPECT_EQ(ui->currentWindow, acts ? Window::Opening : c.window);
    EXPECT_EQ(pausePresses, c.action == A::PressPause ? 1 : 0);
    EXPECT_EQ(quit->ActiveSelf(), c.action == A::OpenQuit);
    EXPECT_EQ(audio->EffectClips().size(), c.action == A::OpenQuit ? 1u : 0u);
    EXPECT_EQ(pages, c.action == A::BackToLevelMap ? std::vector<int>{1} : std::vector<int>{});
    // Also lets a pending open finish, so that it cannot land in the next row.
    engine.RunFrames(kOpenDelayFrames);
    const Window opened = c.action == A::OpenQuit         ? Window::Quit
                          : c.action == A::BackToLevelMap ? Window::Main
                          : c.action == A::PressPause     ? Window::Pause
                                                          : c.window;
    EXPECT_EQ(ui->currentWindow, opened);
  }
}

TEST_F(UIManagerTest, BackTwiceInTheLobbyOpensTheQuitPopupOnce) {
  Settle(Window::Main);
  Back();
  // The first press already turned the name to Opening, for which the back key does nothing. That
  // leaves one sound and two reports, "main" from Settle and "quit".
  Back();
  EXPECT_EQ(audio->EffectClips(), std::vector<std::string>{"scrollSound"});
  EXPECT_EQ(reports.back(), "quit");
  EXPECT_EQ(reports.size(), 2u);
  engine.RunFrames(kOpenDelayFrames);
  EXPECT_EQ(ui->currentWindow, Window::Quit);
  Back();  // the quit popup closes through its own close button, not here
  EXPECT_EQ(ui->currentWindow, Window::Quit);
}

TEST_F(UIManagerTest, BackInTheLobbyStandsBackWhileALobbyPopupShows) {
  Settle(Window::Main);
  // A visible popup in the lobby's popup layer blocks the quit popup even though the window name
  // is still Main.
  lobbyPopup->SetActive(true);
  Back();
  EXPECT_EQ(ui->currentWindow, Window::Main);
  EXPECT_FALSE(quit->ActiveSelf());
  lobbyPopup->SetActive(false);  // the layer's last child does not count
  lobbyPopupsLast->SetActive(true);
  Back();
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  EXPECT_TRUE(quit->ActiveSelf());
}

TEST_F(UIManagerTest, BackInALevelWaitsForTheLobbyToLeave) {
  Settle(Window::InGame);
  // The name alone is not enough: InGame with the lobby layer still active is taken as a
  // transition, and the press is dropped, not kept for later.
  Back();  // the lobby layer still shows: a transition runs
  EXPECT_EQ(ui->currentWindow, Window::InGame);
  EXPECT_EQ(pausePresses, 0);
  lobby->SetActive(false);
  Back();
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  EXPECT_EQ(pausePresses, 1);
}

class LevelEditorBackKeyTest : public UIManagerTest {
 protected:
  LevelEditorBackKeyTest() : UIManagerTest(UIManager::kLevelEditorScene) {}
};

// The window is InGame and the lobby is hidden, which in the game scene would press pause. Here
// pause stays untouched, and the key calls unloadGameSceneEditor only while a test play runs.
TEST_F(LevelEditorBackKeyTest, OnlyEndsATestPlay) {
  bool testPlay = false;
  int unloads = 0;
  ui->editorTestPlaying = [&] { return testPlay; };
  ui->unloadGameSceneEditor = [&] { ++unloads; };
  lobby->SetActive(false);
  ui->currentWindow = Window::InGame;
  Back();
  EXPECT_EQ(unloads, 0);
  testPlay = true;
  Back();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(pausePresses, 0);
  EXPECT_EQ(ui->currentWindow, Window::InGame);
}

// --- the black fade ---

class BlackFadeTest : public UIManagerTest {
 protected:
  BlackFadeTest() {
    // A returning player's fade; the first start's shortcut has a test of its own.
    engine.Prefs().SetBool("FIRST_START", false);
    // Both calls only queue the layers; the swap happens once the screen is black. The lobby
    // therefore stays active until then, and its going inactive marks the swap.
    ui->CloseWindow(*lobby);
    ui->OpenWindow(*level);
    // Hidden again so that finding it active after the fade can only come from the swap.
    level->SetActive(false);
  }
  /// The overlay's alpha right after the call and after each frame while it shows, with the
  /// frame (after the call) in which the queued layers swapped.
  std::vector<float> Run(int maxFrames = 200) {
    std::vector<float> alphas{BlackAlpha()};
    // The frame limit ends the loop if the overlay never hides. An overlay hidden at frame n
    // leaves n values, because index 0 is the alpha before any frame.
    for (int frame = 1; frame <= maxFrames && BlackShown(); ++frame) {
      engine.Step();
      // Frames count from 1, so 0 means that no swap has been seen yet.
      if (!lobby->ActiveSelf() && swapFrame == 0) swapFrame = frame;
      if (BlackShown()) alphas.push_back(BlackAlpha());
    }
    return alphas;
  }
  // Counts in tenths in either direction with both ends included: Steps(0, 10) gives 11 values
  // from 0 to 1, Steps(9, 0) ten values from 0.9 to 0.
  static std::vector<float> Steps(int from, int to) {
    std::vector<float> v;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
      v.push_back(i * 0.1f);
    return v;
  }
  static std::vector<float> Join(std::vector<std::vector<float>> parts) {
    std::vector<float> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  void ExpectAlphas(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Checked first because the loop indexes both lists by the size of one.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << i;
  }
  int swapFrame = 0;
};

TEST_F(BlackFadeTest, FadesInOverElevenFramesSwapsTheLayersAndFadesOut) {
  ui->BlackOnOff();
  EXPECT_TRUE(BlackShown());
  std::vector<float> alphas = Run();
  // In: 0 … 1 one step a frame; the grid check; fully black; swap and out: 1 … 0.
  ExpectAlphas(alphas, Join({Steps(0, 10), {1, 1}, Steps(9, 0)}));
  // The index in the list is the frame: full black is reached at 10, the grid check falls on 11,
  // the swap on 12, and 0.9 follows at 13. Alpha 0 comes at 22, and the overlay is hidden one
  // frame later.
  EXPECT_EQ(swapFrame, 12);
  EXPECT_FALSE(BlackShown());
  EXPECT_TRUE(level->ActiveSelf());
  EXPECT_TRUE(ui->openWindowPool.empty());
  EXPECT_TRUE(ui->closeWindowPool.empty());
  EXPECT_FALSE(ui->IsBlackFading());
}

TEST_F(BlackFadeTest, StaysBlackWhileTheBoardBuildsPollingEveryThreeTenthsOfASecond) {
  auto& builder = scene->Root().AddChild("CellMaker").AddComponent<game::CellMaker>();
  builder.isGridLoading = true;
  context.cellMaker = &builder;
  ui->BlackOnOff();
  engine.RunFrames(11);  // faded in; the first look finds the board building
  engine.RunFrames(5);
  // Cleared at frame 16, but nobody looks until frame 29, which is 11 plus 18. The swap follows
  // one frame after that look, at 30, so the lobby is still active at 28 and 29.
  builder.isGridLoading = false;
  engine.RunFrames(12);  // the next look comes 18 frames after the first
  EXPECT_TRUE(lobby->ActiveSelf());
  EXPECT_FLOAT_EQ(BlackAlpha(), 1);
  engine.RunFrames(1);
  EXPECT_TRUE(lobby->ActiveSelf());
  engine.RunFrames(1);
  EXPECT_FALSE(lobby->ActiveSelf());
}

TEST_F(BlackFadeTest, OnTheFirstStartTheOverlayGoesAtOnceAfterTheSwap) {
  // Overrides the value the fixture stored. The overlay now hides in the swap frame itself, so Run
  // stops after 12 frames.
  engine.Prefs().SetBool("FIRST_START", true);
  ui->BlackOnOff();
  Run();
  EXPECT_EQ(swapFrame, 12);
  EXPECT_FALSE(BlackShown());
  EXPECT_EQ(engine.GetTime().FrameCount(), 1 + 12);  // the scene start, then the fade
}

TEST_F(BlackFadeTest, ARestartBeginsAgainFromClear) {
  ui->BlackOnOff();
  engine.RunFrames(5);
  // Called halfway, at alpha 0.5. The full sequence from 0 has to follow, so the first fade must
  // be stopped and must not go on stepping beside the new one.
  ui->BlackOnOff();
  ExpectAlphas(Run(), Join({Steps(0, 10), {1, 1}, Steps(9, 0)}));
}

TEST_F(BlackFadeTest, NextLevelStaysBlackFromTheClearUntilTheNextBoardHasLoaded) {
  int started = 0;
  // With no level file to load, the refusal is the sign that GameManager tried to start the level.
  gm->onLevelRefused = [&](const std::string&) { ++started; };  // no level file in this scene
  gm->level = 2;
  gm->levelCount = 10;
  // Level 2 with CLEAR_LEVEL at 1 is unlocked, so the start is tried as soon as the screen is
  // black.
  engine.Prefs().SetInt("CLEAR_LEVEL", 1);
  gm->goToNextLevel = true;
  ui->BlackOnOff();
  engine.RunFrames(12);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(gm->goToNextLevel);
  EXPECT_TRUE(ui->skipBlackFirstHalf);
  EXPECT_TRUE(BlackShown());
  // The fade has ended although the overlay still shows. From here the level start has to call
  // BlackOnOff again to bring the picture back.
  EXPECT_FALSE(ui->IsBlackFading());
  // The level start fades again: black at once, then out once.
  LogLines logs;
  ui->BlackOnOff();
  // With skipBlackFirstHalf set there is no fade in: alpha is 1 right after the call and in the
  // first frame, then falls to 0 by frame 11. The flag is used up by this one fade.
  ExpectAlphas(Run(), Join({{1}, Steps(10, 0)}));
  EXPECT_FALSE(ui->skipBlackFirstHalf);
  EXPECT_EQ(logs.Lines().front().text, "skipBlackFirstHalf");
}

TEST_F(BlackFadeTest, ALockedNextLevelLeavesTheScreenBlackWithAnError) {
  gm->level = 5;
  gm->levelCount = 10;
  // Level 5 is still locked when CLEAR_LEVEL is 3, so no start is tried.
  engine.Prefs().SetInt("CLEAR_LEVEL", 3);
  gm->goToNextLevel = true;
  ui->BlackOnOff();
  // An ordinary fade is over after 23 frames, so a black screen after 40 is there to stay.
  engine.RunFrames(40);
  EXPECT_EQ(audio->EffectClips(), std::vector<std::string>{"errorSound"});
  EXPECT_TRUE(BlackShown());
  EXPECT_FLOAT_EQ(BlackAlpha(), 1);
  EXPECT_FALSE(ui->skipBlackFirstHalf);
}

TEST_F(BlackFadeTest, ANextLevelPastTheLastFadesOut) {
  // Level 11 of 10 does not exist. The flag is dropped, and the fade runs on as if no next level
  // had been asked for.
  gm->level = 11;
  gm->levelCount = 10;
  engine.Prefs().SetInt("CLEAR_LEVEL", 10);
  gm->goToNextLevel = true;
  LogLines logs;
  ui->BlackOnOff();
  ExpectAlphas(Run(), Join({Steps(0, 10), {1, 1}, Steps(9, 0)}));
  EXPECT_FALSE(gm->goToNextLevel);
  EXPECT_TRUE(logs.Contains("HERE =========="));
}

TEST(BlackFadeAlpha, IsCorrectedOnlyForLinearColourSpace) {
  for (float a : {0.f, 0.1f, 0.5f, 1.f}) EXPECT_FLOAT_EQ(UIManager::CorrectedAlpha(a, false), a);
  EXPECT_FLOAT_EQ(UIManager::CorrectedAlpha(0, true), 0);
  EXPECT_FLOAT_EQ(UIManager::CorrectedAlpha(1, true), 1);
  // In linear space the result is 1 - g(1 - a), where g turns an sRGB value into a linear one. For
  // 0.5 that is 1 - 0.214041, about 0.786.
  EXPECT_NEAR(UIManager::CorrectedAlpha(0.5f, true), 1 - 0.214041f, 1e-5);  // 1 - g(0.5)
  // Here 1 - a is 0.01, low enough for the straight part of the sRGB curve, which divides by
  // 12.92.
  EXPECT_NEAR(UIManager::CorrectedAlpha(0.99f, true), 1 - 0.01f / 12.92f, 1e-5);
  // Alpha above 1 is clamped, with or without the correction.
  EXPECT_FLOAT_EQ(UIManager::CorrectedAlpha(2, false), 1);
}

// --- popups and pause ---

TEST_F(UIManagerTest, PopupScalesItsBodyFromZeroWithOutBackOverThreeTenthsOfASecond) {
  struct Case {
    bool doNotScale;
    bool paused;
    engine::Vec2 target;
  };
  // The size a body grows to. With doNotScale the target is 1 by 1 instead, as the second row
  // expects.
  ui->currentScaleVector = {0.8f, 0.9f};
  const Case cases[] = {
      {false, false, {0.8f, 0.9f}}, {true, false, {1, 1}}, {false, true, {0.8f, 0.9f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "doNotScale " << c.doNotScale << " paused " << c.paused);
    // The paused row expects the same curve in the same frames, so the tween has to run on
    // unscaled time.
    engine.GetTime().SetTimeScale(c.paused ? 0 : 1);
    quit->SetActive(false);
    engine::Node& body = *quit->Child(0);
    ui->Open_Popup_Aim(*quit, c.doNotScale);
    EXPECT_TRUE(quit->ActiveSelf());
    engine.Step();  // the frame the tween starts in, as a tap's frame is
    EXPECT_EQ(body.LocalScale().x, 0);
    float peak = 0;
    for (int frame = 1; frame <= 18; ++frame) {
      engine.Step();
      // 0.3 s at 60 frames per second make 18 frames. OutBack rises above 1 before it ends at 1,
      // so the body briefly outgrows its target, which the peak check relies on.
      float expected = engine::Evaluate(engine::Ease::OutBack, frame / 18.f);
      EXPECT_NEAR(body.LocalScale().x, c.target.x * expected, 1e-4) << frame;
      EXPECT_NEAR(body.LocalScale().y, c.target.y * expected, 1e-4) << frame;
      peak = std::max(peak, body.LocalScale().x);
    }
    EXPECT_GT(peak, c.target.x);  // overshoots, then settles
    EXPECT_FLOAT_EQ(body.LocalScale().x, c.target.x);
    EXPECT_FLOAT_EQ(body.LocalScale().y, c.target.y);
  }
}

TEST_F(UIManagerTest, PopupReopenedMidwayStartsAgainFromZero) {
  engine::Node& body = *quit->Child(0);
  ui->Open_Popup_Aim(*quit, true);
  engine.RunFrames(9);
  ui->Open_Popup_Aim(*quit, true);
  EXPECT_EQ(body.LocalScale().x, 0);
  // One frame starts the tween and 18 more run it. The nine frames of the first opening must not
  // count.
  engine.RunFrames(19);
  EXPECT_FLOAT_EQ(body.LocalScale().x, 1);
  ui->Close_Popup_Aim(*quit);
  EXPECT_FALSE(quit->ActiveSelf());
}

TEST_F(UIManagerTest, RatePopupOpensWithoutItsThankYouPanel) {
  engine::Node& rate = Popup(*gm->mainPopupCanvas, "RatePopup");
  ui->rateWindow = &rate;
  // New nodes are active, so the panel is visible until RateWindowOpen hides it.
  ui->thanksWindow = &rate.Child(0)->AddChild("Thanks");
  ui->RateWindowOpen();
  EXPECT_TRUE(rate.ActiveSelf());
  EXPECT_EQ(rate.Child(0)->LocalScale().x, 0);
  EXPECT_FALSE(ui->thanksWindow->ActiveSelf());
  EXPECT_EQ(ui->currentWindow, Window::Opening);
  engine.RunFrames(kOpenDelayFrames);
  EXPECT_EQ(ui->currentWindow, Window::Rate);
}

TEST_F(UIManagerTest, TimePauseLogsOnlyChanges) {
  LogLines logs;
  // Time already runs, so this call changes nothing and logs nothing. The repeated pause is silent
  // as well, which leaves two lines for four calls.
  ui->TimePause(false);
  ui->TimePause(true);
  ui->TimePause(true);
  EXPECT_EQ(engine.GetTime().TimeScale(), 0);
  ui->TimePause(false);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1);
  ASSERT_EQ(logs.Lines().size(), 2u);
  EXPECT_EQ(logs.Lines()[0].text,
            "================================= PAUSE =================================");
  EXPECT_EQ(logs.Lines()[1].text,
            "================================= PLAY =================================");
}

TEST_F(UIManagerTest, PauseShowsOnlyWithoutALevelPopup) {
  EXPECT_TRUE(ui->IsEnableShowPause());
  // A hidden popup does not block the pause, only a visible one does. It is also the layer's last
  // child, so the exception for the lobby's last child does not hold here.
  engine::Node& fail = Popup(*gm->gamePopupCanvas, "Fail");
  EXPECT_TRUE(ui->IsEnableShowPause());
  fail.SetActive(true);
  EXPECT_FALSE(ui->IsEnableShowPause());
}

TEST(UIManagerSingleton, IsTheSceneOne) {
  engine::Engine engine;
  engine.Scenes().Register("Game", [](engine::Scene&) {});
  engine::Scene* scene = engine.Scenes().LoadScene("Game");
  // Added without a context, and Instance still has to return this very component, compared by
  // address, not a new one.
  UIManager& placed = scene->Root().AddChild("UIManager").AddComponent<UIManager>();
  EXPECT_EQ(UIManager::Instance(engine), &placed);
}

}  // namespace
