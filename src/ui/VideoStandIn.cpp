/*
 * Present starts a countdown, Update runs it down and then offers the close button, and Close
 * reports the outcome. A set done_ means a video is playing. Once left_ reaches zero, closing
 * counts as earned.
 */
#include "ui/VideoStandIn.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/ui/Ui.h"

namespace game {

void VideoStandIn::Present(std::function<void(bool earned)> done) {
  if (done_) Close();
  done_ = std::move(done);
  left_ = seconds;
  if (countdown) countdown->SetActive(true);
  if (closeButton) closeButton->SetActive(false);
  ShowLeft();
  node().SetActive(true);
}

void VideoStandIn::Close() {
  if (!done_) return;
  node().SetActive(false);
  // Emptied before the call, so done can itself call Present without closing this run twice.
  auto done = std::move(done_);
  done_ = nullptr;
  done(left_ <= 0);
}

void VideoStandIn::Update() {
  if (!done_ || left_ <= 0) return;
  // Real time: the video plays on over a paused game.
  left_ -= engine().GetTime().UnscaledDeltaTime();
  ShowLeft();
  if (left_ > 0) return;
  if (countdown) countdown->SetActive(false);
  if (closeButton) closeButton->SetActive(true);
}

void VideoStandIn::ShowLeft() {
  // Rounds up: 4.2 left reads 5, and 0 shows only at the end.
  if (countdownLabel)
    countdownLabel->SetText(std::to_string(static_cast<int>(std::ceil(std::max(left_, 0.f)))));
}

engine::DesktopAds::Presenter VideoStandIn::PresenterFor(engine::Engine& engine) {
  return [&engine](std::string_view, std::function<void(bool earned)> done) {
    if (newest_ && &newest_->engine() == &engine)
      newest_->Present(std::move(done));
    else
      done(true);
  };
}

}  // namespace game
