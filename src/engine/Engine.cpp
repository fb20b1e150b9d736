/*
 * Owns the engine's systems and drives them one fixed frame at a time. Step moves the clocks
 * first, so all later stages of a frame work with the same time, and leaves destruction and queued
 * scene loads to the end. RunFrames, RunSeconds and RunUntil repeat Step under different stopping
 * rules. MainCamera chooses among the cameras that have reported themselves live.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/EventSystem.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : screen_(config.screen),
      scheduler_(std::make_unique<Scheduler>()),
      tweens_(std::make_unique<TweenManager>()),
      events_(std::make_unique<EventSystem>()),
      audio_(std::make_unique<Audio>()),
      sprites_(std::make_unique<SpriteLibrary>()),
      prefs_(PrefsStore::InMemory()),
      services_(PlatformServices::TestDoubles()),
      scenes_(std::make_unique<SceneManager>(*this)) {
  if (config.virtualClockStartUtcMicros) clock_.SetVirtual(*config.virtualClockStartUtcMicros);
}

Engine::~Engine() {
  // Scenes are torn down while the other members still exist, so a camera that leaves can still
  // call RemoveLiveCamera.
  scenes_.reset();
}

bool Engine::LoadAtlases(const std::vector<std::filesystem::path>& folders) {
  bool loaded = sprites_->LoadFirst(folders);
  // The lookup is set even when loading failed, and it turns an empty sprite into null for the UI.
  events_->SetSpriteLookup([this](std::string_view name) -> const Sprite* {
    const Sprite& sprite = sprites_->Find(name);
    return sprite.Empty() ? nullptr : &sprite;
  });
  return loaded;
}

void Engine::SeedGameRandomFromClock() {
  int64_t ticks = clock_.NowUtcMicros() * 10;
  // The cast keeps the low 32 bits, so the tick part of the seed repeats about every 429 seconds;
  // a salt of 0 leaves it unchanged.
  gameRandom_.InitState(static_cast<uint32_t>(ticks) ^ gameRandomSalt_);
}

void Engine::SetAudio(std::unique_ptr<Audio> audio) {
  audio_ = audio ? std::move(audio) : std::make_unique<Audio>();
}

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) {
  prefs_ = prefs ? std::move(prefs) : PrefsStore::InMemory();
}

void Engine::SetServices(std::unique_ptr<PlatformServices> services) {
  services_ = services ? std::move(services) : PlatformServices::TestDoubles();
}

Camera* Engine::MainCamera() const {
  const auto& loaded = scenes_->LoadedScenes();
  const Scene* active = scenes_->GetActiveScene();
  // The active scene first, then the others in load order.
  auto rank = [&](const Camera* c) {
    // With scenes A, B and C loaded and B active, B ranks 0, A 1 and C 3; only the order of the
    // ranks matters.
    const Scene* scene = c->node().GetScene();
    if (scene == active) return size_t{0};
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](auto& s) { return s.get() == scene; });
    return 1 + static_cast<size_t>(it - loaded.begin());
  };
  Camera* best = nullptr;
  size_t bestRank = 0;
  for (Camera* c : liveCameras_) {
    if (!c->isMain) continue;
    size_t r = rank(c);
    if (!best || r < bestRank || (r == bestRank && c->node().ComesBefore(best->node())))
      best = c, bestRank = r;
  }
  return best;
}

void Engine::Step() {
  Step({});
}

void Engine::Step(const std::function<void()>& input) {
  time_.AdvanceFrame();
  clock_.Advance(Time::kFrameSeconds);

  input_.BeginFrame();
  for (auto& scene : scenes_->LoadedScenes()) scene->Physics().Step(time_.DeltaTime());
  events_->Dispatch(*this);
  if (input) input();
  // Index loop: a component may load a scene additively during its update.
  for (size_t i = 0; i < scenes_->LoadedScenes().size(); ++i)
    scenes_->LoadedScenes()[i]->UpdateComponents();
  scheduler_->Resume(time_);
  tweens_->Advance(time_);
  if (renderer_) renderer_->Present(*this);

  for (auto& scene : scenes_->LoadedScenes()) scene->FlushDestroyed();
  scenes_->ApplyPending();
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == applicationPaused_) return;
  // Set before the handlers run, so they read the new state and a nested call with the same value
  // returns at once.
  applicationPaused_ = paused;
  // Index loop: a handler may load a scene additively.
  for (size_t i = 0; i < scenes_->LoadedScenes().size(); ++i)
    scenes_->LoadedScenes()[i]->ApplicationPause(paused);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  RunUntil([] { return false; }, seconds);
}

bool Engine::RunUntil(const std::function<bool()>& done, double seconds) {
  for (double passed = 0; !done(); Step()) {
    // The tolerance absorbs rounding: sixty additions of 1/60 may sum to slightly under 1 and
    // would cost an extra frame. One second takes 60 frames at scale 1, 120 at scale 0.5 and 60
    // when paused.
    if (quitRequested_ || passed >= seconds - 1e-9) return false;
    const float scale = time_.TimeScale();
    passed += scale == 0 ? Time::kFrameSeconds : Time::kFrameSeconds * scale;
  }
  return true;
}

}  // namespace engine
