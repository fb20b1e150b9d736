/*
 * Runs the engine without a window and checks what a frame does: it advances the clocks, hands out
 * queued input, updates components and carries out scene changes. Most tests register small scenes
 * as lambdas, load them by name, step a number of frames and look at the result. One frame lasts a
 * sixtieth of a second, which turns the frame counts into times. Pointers to components are filled
 * in when a scene loads, and they are no longer valid once their node or scene is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace {

TEST(Time, GameTimeStopsWhenPausedAndRealTimeGoesOn) {
  engine::Engine engine;
  engine.RunFrames(60);
  EXPECT_NEAR(engine.GetTime().GameTime(), 1.0, 1e-6);
  // With a scale of 0 the 30 frames add half a second of real time and no game time.
  engine.GetTime().SetTimeScale(0);
  engine.RunFrames(30);
  EXPECT_NEAR(engine.GetTime().GameTime(), 1.0, 1e-6);
  EXPECT_EQ(engine.GetTime().DeltaTime(), 0.f);
  EXPECT_NEAR(engine.GetTime().RealTime(), 1.5, 1e-6);
  engine.GetTime().SetTimeScale(2);
  // The wait is measured in game time while the game runs. At double speed one game second takes
  // 30 frames, so real time ends at 1.5 + 0.5 = 2.0 and the frame count at 60 + 30 + 30 = 120.
  engine.RunSeconds(1.0);
  EXPECT_NEAR(engine.GetTime().RealTime(), 2.0, 1e-6);
  EXPECT_EQ(engine.GetTime().FrameCount(), 120);
}

// A wait counts real time over the frames in which the game is paused, so a pause that
// begins during the wait cannot make it endless.
TEST(Time, AWaitEndsEvenWhenTheGamePausesMidway) {
  engine::Engine engine;
  int frames = 0;
  auto pauseAtThirty = [&] {
    // The condition stays false, so only the time limit can end the wait. Half a second passes as
    // game time in 30 frames and the other half as real time in 30 paused ones, 60 in all.
    if (++frames == 30) engine.GetTime().SetTimeScale(0);
    return false;
  };
  EXPECT_FALSE(engine.RunUntil(pauseAtThirty, 1.0));
  EXPECT_EQ(engine.GetTime().FrameCount(), 60);
  engine.RunSeconds(0.5);  // paused throughout: real time
  EXPECT_EQ(engine.GetTime().FrameCount(), 90);
  EXPECT_TRUE(engine.RunUntil([&] { return engine.GetTime().FrameCount() == 95; }, 1.0));
}

TEST(Time, VirtualClockStartsWhereToldAndMovesWithFramesWithoutDrift) {
  const int64_t start = 1'710'498'030'000'000;  // 2024-03-15 10:20:30 UTC
  engine::Engine engine({.screen = {}, .virtualClockStartUtcMicros = start});
  EXPECT_TRUE(engine.Clock().IsVirtual());
  EXPECT_EQ(engine.Clock().NowUtcMicros(), start);
  // 216,000 frames are exactly 3,600 seconds. A frame is not a whole number of microseconds, so
  // rounding each one to 16,667 would put the clock 72,000 microseconds ahead; the exact
  // comparison catches that.
  engine.RunFrames(60 * 3600);
  EXPECT_EQ(engine.Clock().NowUtcMicros(), start + 3'600'000'000);
}

// Each component that is active and enabled hears the app leave and come back, once per change.
TEST(ApplicationPause, ReachesTheLiveComponentsOfEveryScene) {
  struct Listener : engine::Component {
    std::vector<bool>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused); }
  };
  engine::Engine engine;
  std::vector<bool> lobby, disabled, hidden, other;
  // The vector is attached after the component is created, so the pointer is null for a moment; it
  // must be set before the first pause is sent.
  auto listen = [](engine::Node& node, std::vector<bool>& heard) -> Listener& {
    auto& listener = node.AddComponent<Listener>();
    listener.heard = &heard;
    return listener;
  };
  engine.Scenes().Register("A", [&](engine::Scene& scene) {
    listen(scene.Root().AddChild("Lobby"), lobby);
    // Two ways of not being live: this component is disabled itself, while the one inside the box
    // is enabled but sits under an inactive parent.
    listen(scene.Root().AddChild("Off"), disabled).SetEnabled(false);
    engine::Node& box = scene.Root().AddChild("Box");
    listen(box.AddChild("Inside"), hidden);
    box.SetActive(false);
  });
  engine.Scenes().Register(
      "B", [&](engine::Scene& scene) { listen(scene.Root().AddChild("Other"), other); });
  engine.Scenes().LoadScene("A");
  // Additive loading keeps the first scene, so both must hear the pause even though only one is
  // active.
  engine.Scenes().LoadScene("B", engine::LoadSceneMode::Additive);

  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(true);  // already in the background
  engine.SetApplicationPaused(false);
  EXPECT_EQ(lobby, (std::vector<bool>{true, false}));
  EXPECT_EQ(other, (std::vector<bool>{true, false}));
  EXPECT_TRUE(disabled.empty());
  EXPECT_TRUE(hidden.empty());
  EXPECT_FALSE(engine.ApplicationPaused());
}

TEST(Camera, ScreenAndWorldMapOntoEachOther) {
  engine::Engine engine(
      {.screen = {720, 1280, {0, 0, 720, 1280}}, .virtualClockStartUtcMicros = {}});
  engine.Scenes().Register("S", [](engine::Scene& s) {
    auto& cam = s.Root().AddChild("Main Camera").AddComponent<engine::Camera>();
    // The size is half the visible height, so 1,280 pixels show 16 units, 80 pixels each. Pixel
    // (0, 1280) is 360 left of and 640 below the centre: x = -360 / 80 = -4.5 and y = -2 - 640 /
    // 80 = -10. Pixel y grows downwards and world y upwards.
    cam.orthographicSize = 8;
    cam.node().SetLocalPosition({0, -2});
  });
  engine.Scenes().LoadScene("S");
  engine::Camera* camera = engine.MainCamera();
  ASSERT_NE(camera, nullptr);
  const engine::Screen& screen = engine.GetScreen();
  struct Case {
    engine::Vec2 pixel, world;
  } cases[] = {{{360, 640}, {0, -2}}, {{360, 0}, {0, 6}}, {{0, 1280}, {-4.5f, -10}}};
  for (const Case& c : cases) {
    engine::Vec2 w = camera->ScreenToWorld(screen, c.pixel);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    engine::Vec2 back = camera->WorldToScreen(screen, c.world);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
  }
}

// The main camera is found without a search, yet always the one a search would find: the
// active scene's first live main camera in hierarchy order, else another scene's.
TEST(Camera, TheMainCameraIsTheLiveOneOfTheActiveSceneFirst) {
  engine::Engine engine;
  engine::Camera *a = nullptr, *b = nullptr;
  auto camera = [](engine::Scene& s, const char* name) {
    return &s.Root().AddChild(name).AddComponent<engine::Camera>();
  };
  engine.Scenes().Register("A", [&](engine::Scene& s) { a = camera(s, "A"); });
  engine.Scenes().Register("B", [&](engine::Scene& s) { b = camera(s, "B"); });
  engine::Scene& sceneA = *engine.Scenes().LoadScene("A");
  engine.Scenes().LoadScene("B", engine::LoadSceneMode::Additive);
  EXPECT_EQ(engine.MainCamera(), a);  // A stays the active scene

  struct Case {
    const char* name;
    // Reads the camera pointer when called, not when defined, because the scene sets it at load.
    std::function<void(bool)> setAside;  // true: a stops being the main camera
  };
  const Case cases[] = {
      {"disabled", [&](bool on) { a->SetEnabled(!on); }},
      {"node inactive", [&](bool on) { a->node().SetActive(!on); }},
      {"not main", [&](bool on) { a->isMain = !on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each change is undone and asked about again, so a remembered answer has to be dropped in
    // both directions.
    c.setAside(true);
    EXPECT_EQ(engine.MainCamera(), b);
    c.setAside(false);
    EXPECT_EQ(engine.MainCamera(), a);
  }

  // A second main camera placed before the first in the hierarchy takes over.
  engine::Camera* earlier = camera(sceneA, "Earlier");
  // The new camera was added after the first one, so it takes over only when it is moved to the
  // front.
  EXPECT_EQ(engine.MainCamera(), a);
  earlier->node().SetAsFirstSibling();
  EXPECT_EQ(engine.MainCamera(), earlier);

  // Cameras that go with their nodes or scenes are never returned.
  earlier->node().Destroy();
  a->node().Destroy();
  engine.Step();
  EXPECT_EQ(engine.MainCamera(), b);
  engine.Scenes().UnloadScene("B");
  engine.Step();
  EXPECT_EQ(engine.MainCamera(), nullptr);
}

TEST(Input, QueuedEventsBelongToTheNextFrameOnly) {
  engine::Engine engine;
  engine.GetInput().Push(engine::KeyEvent{.key = engine::Key::Escape});
  engine.GetInput().Push(engine::PointerEvent{engine::PointerPhase::Down, 0, {5, 6}});
  // Pushing only queues an event; it becomes visible when the next step begins a frame.
  EXPECT_FALSE(engine.GetInput().BackPressedThisFrame());
  engine.Step();
  EXPECT_TRUE(engine.GetInput().BackPressedThisFrame());
  EXPECT_TRUE(engine.GetInput().PointerHeld());
  EXPECT_EQ(engine.GetInput().FrameEvents().size(), 2u);
  engine.Step();
  EXPECT_FALSE(engine.GetInput().BackPressedThisFrame());
  EXPECT_TRUE(engine.GetInput().FrameEvents().empty());
}

// A scripted player's call comes where the frame's presses are handled: after its pointer events
// and before the components' updates.
TEST(Input, AScriptedCallComesWhereTheFramesPressesAreHandled) {
  struct Recorder : engine::Component {
    std::string* order = nullptr;
    void Update() override { *order += "update "; }
  };
  engine::Engine engine;
  std::string order;
  engine.Scenes().Register("A", [&order](engine::Scene& scene) {
    engine::Node& node = scene.Root().AddChild("Board");
    node.AddComponent<engine::WorldPointerTarget>().onPointer =
        [&order](const engine::WorldPointerEvent&) { order += "press "; };
    node.AddComponent<Recorder>().order = &order;
  });
  ASSERT_NE(engine.Scenes().LoadScene("A"), nullptr);
  engine.GetInput().Push(engine::PointerEvent{engine::PointerPhase::Down, 0, {5, 6}});
  // The callback handed to Step runs inside the frame. Each part appends its name to one string,
  // so the comparison fixes the order as well as the fact that each ran once.
  engine.Step([&order] { order += "call "; });
  EXPECT_EQ(order, "press call update ");
}

// A pointer goes down or up at most once a frame; what follows a second change waits, in order.
TEST(Input, EveryPressIsHeldForAFrameHoweverShort) {
  using engine::PointerPhase;
  auto pointer = [](PointerPhase phase, int id) -> engine::InputEvent {
    return engine::PointerEvent{phase, id, {}};
  };
  // Each frame's events as text: D, M or U with the pointer id, K for the key.
  auto frames = [](const std::vector<engine::InputEvent>& pushed) {
    engine::Input input;
    for (const auto& event : pushed) input.Push(event);
    std::string out;
    // Begins frames until one comes up empty, so everything pushed is drained and each group
    // between bars is one frame.
    for (input.BeginFrame(); !input.FrameEvents().empty(); input.BeginFrame()) {
      if (!out.empty()) out += " | ";
      for (const auto& event : input.FrameEvents()) {
        auto* p = std::get_if<engine::PointerEvent>(&event);
        // The letter is picked by the enum's number, so Down, Move and Up must keep the values 0,
        // 1 and 2.
        out += p ? std::string(1, "DMU"[static_cast<int>(p->phase)]) + std::to_string(p->pointerId)
                 : "K";
      }
      out += input.PointerHeld() ? " held" : "";
    }
    return out;
  };
  const engine::InputEvent key = engine::KeyEvent{.key = engine::Key::Escape};
  EXPECT_EQ(frames({pointer(PointerPhase::Down, 0), pointer(PointerPhase::Up, 0)}), "D0 held | U0");
  // The release is the pointer's second change and waits for the next frame. The key behind it
  // waits too, although it could have gone earlier, because order is kept. The second press is
  // again one change too many and opens a third frame.
  EXPECT_EQ(frames({pointer(PointerPhase::Down, 0), pointer(PointerPhase::Move, 0),
                    pointer(PointerPhase::Up, 0), key, pointer(PointerPhase::Down, 0)}),
            "D0M0 held | U0K | D0 held");
  // Changes are counted per pointer: two different fingers may go down in the same frame, and both
  // may come up in the next.
  EXPECT_EQ(frames({pointer(PointerPhase::Down, 0), pointer(PointerPhase::Down, 1),
                    pointer(PointerPhase::Up, 1), pointer(PointerPhase::Up, 0)}),
            "D0D1 held | U1U0");
}

}  // namespace

#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"

namespace {

TEST(Atlases, UiImagesFindTheGameSpritesByName) {
  engine::Engine engine;
  // Reads the atlases from the build folder, so they must have been built before this test runs.
  ASSERT_TRUE(engine.LoadAtlases({std::filesystem::path(PLINKWHIRL_BINARY_DIR) / "data/atlas"}));
  engine::Image* found = nullptr;
  engine::Image* missing = nullptr;
  engine.Scenes().Register("S", [&](engine::Scene& s) {
    engine::Node& canvas = s.Root().AddChild("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::Node& a = canvas.AddChild("A");
    a.AddComponent<engine::RectTransform>();
    found = &a.AddComponent<engine::Image>();
    found->SetSprite("Bubble_Default_red");
    engine::Node& b = canvas.AddChild("B");
    b.AddComponent<engine::RectTransform>();
    missing = &b.AddComponent<engine::Image>();
    missing->SetSprite("No_Such_Sprite");
  });
  engine.Scenes().LoadScene("S");
  // Starts after the sprite names were set, so the warning must come from the step or from
  // recording the UI, where the name is looked up.
  engine::log::Capture log;
  engine.Step();
  engine::DrawList list;
  engine::RecordUi(engine, list);

  ASSERT_NE(found->GetSprite(), nullptr);
  EXPECT_EQ(found->GetSprite()->name, "Bubble_Default_red");
  EXPECT_EQ(missing->GetSprite(), nullptr);
  ASSERT_EQ(list.Quads().size(), 1u);  // the missing picture draws nothing
  EXPECT_EQ(list.Quads()[0].command.sprite, found->GetSprite());
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "No_Such_Sprite"));
}

}  // namespace
