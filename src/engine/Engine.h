#pragma once
// The engine: clocks, input, routines, tweens, scenes and the fixed 60 Hz frame loop.
//
// One logic frame (Step), in this order:
//   1. the frame's input events are collected;
//   2. each scene's physics steps by 1/60 s x timeScale (none when paused);
//   3. pointer and key dispatch (UI hit test first, then world pointer targets; back key);
//   4. Update of every live component, in registration order;
//   5. routines whose wait is over resume;
//   6. tweens advance;
//   7. render (skipped headless);
// then nodes marked for destruction go, and queued scene loads happen.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace engine {

class Scheduler;
class TweenManager;
class EventSystem;
class Renderer;
class Audio;
class Camera;
class PrefsStore;
class SpriteLibrary;
struct PlatformServices;

/// The screen in pixels, and the safe area left by notches and rounded corners.
struct Screen {
  int width = 720;
  int height = 1280;
  Rect safeArea{0, 0, 720, 1280};  // pixels, origin top left
};

struct EngineConfig {
  Screen screen;
  /// Start of a virtual wall clock (UTC microseconds); none = the system clock.
  std::optional<int64_t> virtualClockStartUtcMicros;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& GetTime() { return time_; }
  WallClock& Clock() { return clock_; }
  Input& GetInput() { return input_; }
  Scheduler& Routines() { return *scheduler_; }
  TweenManager& Tweens() { return *tweens_; }
  EventSystem& Events() { return *events_; }
  SceneManager& Scenes() { return *scenes_; }
  Screen& GetScreen() { return screen_; }
  /// The game's generator: only rule code draws from it.
  Random& GameRandom() { return gameRandom_; }
  /// Reseeds the game's generator "from the current time": the clock's 100-ns ticks mixed
  /// with the run's salt, so a virtual clock and a fixed salt repeat every draw.
  void SeedGameRandomFromClock();
  /// Mixed into every clock seed (a simulation's --seed); 0 by default.
  void SetGameRandomSalt(uint32_t salt) { gameRandomSalt_ = salt; }

  /// The renderer draws in step 7; none headless (screenshots then render on demand).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  /// The atlas sprites by name; empty until the program loads the atlases.
  SpriteLibrary& Sprites() { return *sprites_; }
  /// Loads the first atlas folder that has one and points UI images at it; false (logged)
  /// when none loads. Load before building scenes: sprites found earlier are stale after it.
  bool LoadAtlases(const std::vector<std::filesystem::path>& folders);
  /// Sound; a silent one unless the program sets another.
  Audio& GetAudio() { return *audio_; }
  void SetAudio(std::unique_ptr<Audio> audio);

  /// The preferences store; an in-memory one unless the program sets another.
  PrefsStore& Prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);
  /// Haptics, ads, notifications, games service, URL opening and device facts; test doubles
  /// unless the program sets the desktop ones.
  PlatformServices& Services() { return *services_; }
  void SetServices(std::unique_ptr<PlatformServices> services);

  /// The active scene's main camera, or the first main camera of any loaded scene (first in
  /// hierarchy order when a scene has several); null when none is live.
  Camera* MainCamera() const;
  /// Cameras report themselves while they are active and enabled.
  void AddLiveCamera(Camera& camera) { liveCameras_.push_back(&camera); }
  void RemoveLiveCamera(Camera& camera) { std::erase(liveCameras_, &camera); }

  /// Runs one logic frame.
  void Step();
  /// Runs one logic frame that calls input where the frame's input is handled (step 3, after
  /// its events): a scripted player acts at the moment a press would.
  void Step(const std::function<void()>& input);
  void RunFrames(int count);
  /// Runs frames until at least the given seconds have passed: game time, and real time over
  /// the frames in which the game is paused, so a pause never stops the count.
  void RunSeconds(double seconds);
  /// RunSeconds that ends early once done() holds (checked before every frame) or a quit is
  /// asked for; whether done() held.
  bool RunUntil(const std::function<bool()>& done, double seconds);

  /// The app goes to the background (true) or comes back to the foreground (false): each loaded
  /// scene, in load order, passes it to its components (Scene::ApplicationPause). The state it
  /// is already in does nothing. The caller runs no frames while paused.
  void SetApplicationPaused(bool paused);
  bool ApplicationPaused() const { return applicationPaused_; }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  Time time_;
  WallClock clock_;
  Input input_;
  Screen screen_;
  Random gameRandom_;
  uint32_t gameRandomSalt_ = 0;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<PlatformServices> services_;
  Renderer* renderer_ = nullptr;
  std::vector<Camera*> liveCameras_;
  std::unique_ptr<SceneManager> scenes_;  // last: scenes go before the systems they use
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
};

}  // namespace engine
