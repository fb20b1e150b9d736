#include "engine/Window.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/SdlRenderer.h"

namespace engine {
namespace {

Key MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_z:
      return Key::Z;
    case SDLK_y:
      return Key::Y;
    case SDLK_s:
      return Key::S;
    default:
      return Key::Other;
  }
}

Vec2 MousePosition() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

void ResizeScreen(Screen& screen, int width, int height) {
  const Rect& safe = screen.safeArea;
  float top = std::max(0.f, safe.y);
  float bottom = std::max(0.f, static_cast<float>(screen.height) - (safe.y + safe.height));
  auto h = static_cast<float>(height);
  top = std::min(top, h);
  bottom = std::min(bottom, h - top);
  screen.width = width;
  screen.height = height;
  screen.safeArea = {0, top, static_cast<float>(width), h - top - bottom};
}

void EventPump::PumpAll() {
  // One look at the display, then what it brought: each poll would look again.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(event);
}

int EventPump::FingerPointer(int64_t fingerId, bool down) {
  auto it = fingers_.find(fingerId);
  if (it != fingers_.end()) return it->second;
  if (!down) return -1;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; }))
    ++id;
  fingers_[fingerId] = id;
  return id;
}

void EventPump::Handle(const SDL_Event& e) {
  Input& input = engine_.GetInput();
  Screen& screen = engine_.GetScreen();
  switch (e.type) {
    case SDL_QUIT:
      engine_.RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine_.SetApplicationPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine_.SetApplicationPaused(false);
      break;
    case SDL_WINDOWEVENT:
      // A desktop window minimised (or hidden) is the app in the background.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
        engine_.SetApplicationPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        engine_.SetApplicationPaused(false);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        ResizeScreen(screen, e.window.data1, e.window.data2);
      exposed_ = exposed_ || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touch events
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      buttonsHeld_ = std::max(0, buttonsHeld_ + (down ? 1 : -1));
      // Only the first button down and the last button up make a pointer press.
      if ((down && buttonsHeld_ == 1) || (!down && buttonsHeld_ == 0))
        input.Push(PointerEvent{down ? PointerPhase::Down : PointerPhase::Up,
                                0,
                                {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && buttonsHeld_ > 0)
        input.Push(PointerEvent{PointerPhase::Move,
                                0,
                                {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                    : PointerPhase::Move;
      if (phase == PointerPhase::Up) fingers_.erase(e.tfinger.fingerId);
      input.Push(
          PointerEvent{phase, id, {e.tfinger.x * screen.width, e.tfinger.y * screen.height}});
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Uint16 mod = e.key.keysym.mod;
      input.Push(KeyEvent{MapKey(e.key.keysym.sym), static_cast<int>(e.key.keysym.sym),
                          e.type == SDL_KEYDOWN, e.key.repeat != 0, (mod & KMOD_CTRL) != 0,
                          (mod & KMOD_SHIFT) != 0});
      break;
    }
    case SDL_MOUSEWHEEL: {
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      input.Push(WheelEvent{{e.wheel.preciseX * flip, e.wheel.preciseY * flip}, MousePosition()});
      break;
    }
    case SDL_TEXTINPUT:
      input.Push(TextEvent{e.text.text});
      break;
    default:
      break;
  }
}

int FramePacer::FramesDue(double now) {
  constexpr double kFrame = Time::kFrameSeconds;
  pending_ = std::min(pending_ + std::max(0.0, now - last_), kMaxFramesAtOnce * kFrame);
  last_ = now;
  // A hair of slack, so a frame due now is not left for a wait of no length.
  int due = static_cast<int>((pending_ + 1e-9) / kFrame);
  pending_ = std::max(0.0, pending_ - due * kFrame);
  return due;
}

double FramePacer::SecondsToNextFrame(double now) const {
  return std::max(1e-6, Time::kFrameSeconds - pending_ - std::max(0.0, now - last_));
}

void RunWindowLoop(Engine& engine, SdlRenderer& renderer, double seconds) {
  EventPump pump(engine);
  // Frames are shown here, after the logic frames of a pass, not by every logic step.
  renderer.SetPresentOnStep(false);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [frequency] { return SDL_GetPerformanceCounter() / frequency; };
  const double start = now();
  FramePacer pacer(start);
  bool show = true;  // the first pass shows the frame as it stands
  while (!engine.QuitRequested()) {
    pump.PumpAll();
    double at = now();
    if (at - start >= seconds) break;
    // In the background no frame runs; the time it took is not made up on return.
    int due = pacer.FramesDue(at);
    if (engine.ApplicationPaused()) due = 0;
    for (; due > 0 && !engine.QuitRequested(); --due) {
      engine.Step();
      show = true;
    }
    if (pump.TakeExposed()) {
      renderer.Redraw();
      show = true;
    }
    if (show) renderer.ShowIfChanged(engine);
    show = false;
    // Input waits for the next logic frame anyway, so the loop sleeps right up to it: whole
    // milliseconds, rounded up, as waking early would only find the frame not yet due.
    SDL_Delay(static_cast<Uint32>(std::ceil(pacer.SecondsToNextFrame(now()) * 1000)));
  }
  renderer.SetPresentOnStep(true);
}

}  // namespace engine
