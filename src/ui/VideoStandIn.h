#pragma once
// The desktop's rewarded video: no ad network is reachable, so the game shows its own stand-in,
// a short countdown after which the close control appears. Closed before the end, it earns
// nothing, as a real video closed early.

#include <functional>

#include "engine/Component.h"
#include "engine/services/Ads.h"

namespace engine {
class Engine;
class Node;
class Text;
}  // namespace engine

namespace game {

class VideoStandIn : public engine::Component {
 public:
  /// The newest stand-in is the one videos present through, until it goes.
  VideoStandIn() { newest_ = this; }
  ~VideoStandIn() override {
    if (newest_ == this) newest_ = nullptr;
  }
  /// Seconds of real time the stand-in plays before its reward is earned.
  float seconds = 5;
  engine::Text* countdownLabel = nullptr;
  /// The countdown's badge, hidden once it ends, and the close control shown then.
  engine::Node* countdown = nullptr;
  engine::Node* closeButton = nullptr;

  /// Shows the stand-in (its node) from the start; done(earned) runs once when it closes. A
  /// second call while one plays closes the first unearned.
  void Present(std::function<void(bool earned)> done);
  /// Hides the stand-in; earned when the countdown had ended. Nothing when none plays.
  void Close();
  /// What the desktop ad service presents through: the stand-in of the engine's scenes, or the
  /// reward at once when they have none.
  static engine::DesktopAds::Presenter PresenterFor(engine::Engine& engine);

 protected:
  void Update() override;

 private:
  void ShowLeft();
  std::function<void(bool)> done_;
  float left_ = 0;
  /// Kept as stand-ins come and go, so a video never searches the scenes.
  inline static VideoStandIn* newest_ = nullptr;
};

}  // namespace game
