/*
 * Feeds the event pump hand-built SDL events, the frame pacer made-up clock times, and the window
 * loop a real SDL renderer. What the pump handles either waits in the engine's input queue or
 * changes its screen, pause or quit state; queued input can be read once BeginFrame has opened a
 * frame. The pump and pacer tests need no window, while the last two tests create one and run the
 * loop until a time limit or a quit event ends it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Window.h"
#include "engine/render/SdlRenderer.h"

namespace {

// SDL_Event is a union, and motion and button events keep their position in different members, so
// the type decides which pair is written.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL reports touches as fractions of the window, so x and y run from 0 to 1 and the pump has to
// scale them to pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// Every queued event, over as many frames as they take (a press and its release take two).
std::vector<engine::InputEvent> Frames(engine::Engine& e) {
  std::vector<engine::InputEvent> all;
  // BeginFrame is called before the first check and again after each batch; the first frame
  // without events ends the loop, with the queue drained.
  for (e.GetInput().BeginFrame(); !e.GetInput().FrameEvents().empty(); e.GetInput().BeginFrame())
    all.insert(all.end(), e.GetInput().FrameEvents().begin(), e.GetInput().FrameEvents().end());
  return all;
}

}  // namespace

TEST(EventPump, MouseIsPointerZeroAndMovesOnlyWhileHeld) {
  engine::Engine e;
  engine::EventPump pump(e);
  // The first and last moves come with no button held and must leave no trace, so five events go
  // in and three come out.
  for (const SDL_Event& ev : {Mouse(SDL_MOUSEMOTION, 1, 1), Mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
                              Mouse(SDL_MOUSEMOTION, 30, 40), Mouse(SDL_MOUSEBUTTONUP, 50, 60),
                              Mouse(SDL_MOUSEMOTION, 2, 2)})
    pump.Handle(ev);
  auto events = Frames(e);
  ASSERT_EQ(events.size(), 3u);
  using engine::PointerPhase;
  const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
  const engine::Vec2 at[] = {{10, 20}, {30, 40}, {50, 60}};
  for (int i = 0; i < 3; ++i) {
    auto& p = std::get<engine::PointerEvent>(events[i]);
    EXPECT_EQ(p.phase, phases[i]);
    EXPECT_EQ(p.pointerId, 0);
    EXPECT_EQ(p.screen, at[i]);
  }
}

TEST(EventPump, FingersTakeTheLowestFreeIdsInScreenPixels) {
  // With a screen of 100 x 200, the first finger at (0.5, 0.25) has to land on pixel (50, 50).
  engine::Engine e{engine::EngineConfig{engine::Screen{100, 200, {0, 0, 100, 200}}, 0}};
  engine::EventPump pump(e);
  for (const SDL_Event& ev :
       {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 42, 0, 0),
        Finger(SDL_FINGERUP, 77, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 9, 1, 1),
        Finger(SDL_FINGERMOTION, 5, 1, 1)})  // a finger never seen going down
    pump.Handle(ev);
  auto events = Frames(e);
  ASSERT_EQ(events.size(), 4u);
  // Finger 77 takes id 0 and finger 42 takes 1. When 77 lifts, its release still carries 0, and
  // the id is then free for finger 9. Finger 5 moves without having gone down, so it gives no
  // event: five are handled, four arrive.
  const int ids[] = {0, 1, 0, 0};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::get<engine::PointerEvent>(events[i]).pointerId, ids[i]) << i;
  EXPECT_EQ(std::get<engine::PointerEvent>(events[0]).screen, (engine::Vec2{50, 50}));
}

TEST(EventPump, KeysWheelTextResizeAndQuit) {
  engine::Engine e;
  engine::EventPump pump(e);
  SDL_Event wheel{}, text{}, resize{}, quit{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  text.type = SDL_TEXTINPUT;
  // SDL carries typed text as UTF-8 in a fixed array inside the event, so it is copied with the
  // array's size as the limit.
  SDL_strlcpy(text.text.text, "한", sizeof(text.text.text));
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 300;
  resize.window.data2 = 500;
  quit.type = SDL_QUIT;
  for (const SDL_Event& ev :
       {KeyDown(SDLK_ESCAPE), KeyDown(SDLK_z, KMOD_LCTRL), KeyDown(SDLK_F5), wheel, text, resize})
    pump.Handle(ev);
  e.GetInput().BeginFrame();  // no pointers: one frame takes them all
  auto events = e.GetInput().FrameEvents();
  // Six events were handled but five are queued: the resize goes to the engine's screen and not to
  // its input.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(std::get<engine::KeyEvent>(events[0]).key, engine::Key::Escape);
  EXPECT_TRUE(e.GetInput().BackPressedThisFrame());
  auto& undo = std::get<engine::KeyEvent>(events[1]);
  EXPECT_EQ(undo.key, engine::Key::Z);
  EXPECT_TRUE(undo.ctrl);
  auto& other = std::get<engine::KeyEvent>(events[2]);
  // F5 arrives as Key::Other, with SDL's key code passed along so that such keys can still be told
  // apart.
  EXPECT_EQ(other.key, engine::Key::Other);
  EXPECT_EQ(other.code, SDLK_F5);
  EXPECT_EQ(std::get<engine::WheelEvent>(events[3]).delta, (engine::Vec2{0, 2}));
  EXPECT_EQ(std::get<engine::TextEvent>(events[4]).text, "한");
  EXPECT_EQ(e.GetScreen().width, 300);
  // The safe area follows the resize and covers the whole new window.
  EXPECT_EQ(e.GetScreen().safeArea, (engine::Rect{0, 0, 300, 500}));
  EXPECT_FALSE(e.QuitRequested());
  pump.Handle(quit);
  EXPECT_TRUE(e.QuitRequested());
}

TEST(EventPump, TheWindowLosingItsPixelsAsksForARedraw) {
  engine::Engine e;
  engine::EventPump pump(e);
  EXPECT_FALSE(pump.TakeExposed());
  for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED,
                      SDL_WINDOWEVENT_SIZE_CHANGED}) {
    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = event;
    window.window.data1 = 90;
    window.window.data2 = 160;
    pump.Handle(window);
    // Taking the request also clears it, so the second call must answer no until another such
    // event comes.
    EXPECT_TRUE(pump.TakeExposed()) << int(event);
    EXPECT_FALSE(pump.TakeExposed()) << int(event);
  }
  // Moving a window leaves its contents alone, so this event must not cost a redraw.
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  pump.Handle(moved);
  EXPECT_FALSE(pump.TakeExposed());
}

// A phone sends the app to the background and back; a desktop minimises and restores.
TEST(EventPump, TheAppGoesToTheBackgroundAndBack) {
  engine::Engine e;
  engine::EventPump pump(e);
  auto app = [](Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
  };
  auto window = [](Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
  };
  // One pump takes these steps in order, so a pause is ended by the step after it. The last step
  // starts from the running state and shows that losing the focus alone does not pause.
  const std::pair<SDL_Event, bool> steps[] = {
      {app(SDL_APP_WILLENTERBACKGROUND), true},    {app(SDL_APP_DIDENTERFOREGROUND), false},
      {window(SDL_WINDOWEVENT_MINIMIZED), true},   {window(SDL_WINDOWEVENT_RESTORED), false},
      {window(SDL_WINDOWEVENT_HIDDEN), true},      {window(SDL_WINDOWEVENT_SHOWN), false},
      {window(SDL_WINDOWEVENT_FOCUS_LOST), false},
  };
  for (const auto& [event, paused] : steps) {
    pump.Handle(event);
    EXPECT_EQ(e.ApplicationPaused(), paused) << event.type << " " << int(event.window.event);
  }
}

// Logic frames come at 60 a second of the clock, however the loop is woken; the wait it is told
// is never nothing, so the loop never spins; a stall does not make it race to catch up.
TEST(FramePacer, SixtyFramesASecondAndNeverAWaitOfNothing) {
  constexpr double kFrame = engine::Time::kFrameSeconds;
  // The pacer is given the clock's time at the start, so its first frame falls due at 100 + kFrame
  // and not at once.
  engine::FramePacer pacer(100);
  EXPECT_EQ(pacer.FramesDue(100), 0);
  EXPECT_NEAR(pacer.SecondsToNextFrame(100), kFrame, 1e-9);
  EXPECT_NEAR(pacer.SecondsToNextFrame(100 + kFrame / 4), kFrame * 3 / 4, 1e-9);
  EXPECT_EQ(pacer.FramesDue(100 + kFrame), 1);
  // The frame at 100 + kFrame is already taken. At 3.5 frames the second and third are due, which
  // makes 2, and the fourth is half a frame away.
  EXPECT_EQ(pacer.FramesDue(100 + 3.5 * kFrame), 2);
  EXPECT_NEAR(pacer.SecondsToNextFrame(100 + 3.5 * kFrame), kFrame / 2, 1e-9);

  // The jump to 110 spans nearly 600 frames, yet no more than the maximum comes back. The wait
  // after it is above zero, so the frames left over are not owed straight away.
  EXPECT_EQ(pacer.FramesDue(110), engine::FramePacer::kMaxFramesAtOnce);  // a stall
  EXPECT_GT(pacer.SecondsToNextFrame(110), 0);

  // Woken every 0.7 ms for just over ten seconds: 600 frames, and always a wait ahead.
  engine::FramePacer steady(0);
  int frames = 0;
  // 14286 * 0.0007 is 10.0002 seconds: just past frame 600 at 10 seconds and far from frame 601 at
  // about 10.0167, so rounding in the clock cannot tip the count.
  for (int wake = 1; wake <= 14286; ++wake) {
    double t = wake * 0.0007;
    frames += steady.FramesDue(t);
    EXPECT_GT(steady.SecondsToNextFrame(t), 0);
  }
  EXPECT_EQ(frames, 600);
}

// A window whose scene does not change shows its first frame and then nothing more.
TEST(WindowLoop, AStillSceneIsShownOnce) {
  engine::Engine e;
  e.Scenes().Register("Still", [](engine::Scene& s) {
    s.Root().AddChild("Camera").AddComponent<engine::Camera>().backgroundColor =
        engine::Color::FromBytes(40, 80, 120);
  });
  e.Scenes().LoadScene("Still");
  engine::SdlRenderer renderer(e, {.windowWidth = 90, .windowHeight = 160});
  ASSERT_TRUE(renderer.Ok());
  e.SetRenderer(&renderer);
  engine::RunWindowLoop(e, renderer, 0.2);
  // Logic frames did run, so a single shown frame means the unchanged ones were skipped, not that
  // the loop stood idle.
  EXPECT_GT(e.GetTime().FrameCount(), 0);
  EXPECT_EQ(renderer.FramesShown(), 1);
}

TEST(WindowLoop, OpensAWindowAndStopsOnQuit) {
  engine::Engine e;
  engine::SdlRenderer renderer(e, {.windowWidth = 90, .windowHeight = 160, .vsync = false});
  ASSERT_TRUE(renderer.Ok());
  // Creating the renderer is enough to give the engine's screen the window's size; no event has
  // been pumped yet.
  EXPECT_EQ(e.GetScreen().width, 90);
  EXPECT_EQ(e.GetScreen().height, 160);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before the loop starts. The loop gets no time limit here, so this event is what makes
  // it return.
  SDL_PushEvent(&quit);
  engine::RunWindowLoop(e, renderer);
  EXPECT_TRUE(e.QuitRequested());
}
