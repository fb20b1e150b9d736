#pragma once
// A prize wheel's window and its turning. The wheel idles until the spin control asks it to
// stop; it then speeds up and slows onto the fixed stop angle, where the rotor's turn has put
// the drawn slot under the pointer.

#include <array>
#include <vector>

#include "common/SpinnerPrizes.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct SceneContext;
class SpinnerControl;

/// One prize shown: its icon and amount.
struct SpinnerEntryView {
  engine::Node* node = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* label = nullptr;
};

/// Most entries a prize has (the bonus wheel's three-part prize).
inline constexpr int kSpinnerEntries = 3;
using SpinnerEntryViews = std::array<SpinnerEntryView, kSpinnerEntries>;

/// The nodes of one wheel's window the spinner code works with.
struct SpinnerWheel {
  engine::Node* window = nullptr;
  engine::Node* spinButton = nullptr;
  /// The spin control's label and its shadow.
  std::vector<engine::Text*> spinLabels;
  engine::Node* closeButton = nullptr;
  engine::Node* rewardWindow = nullptr;
  /// The doubling video's control (the lucky wheel only) and the plain collect.
  engine::Node* adsButton = nullptr;
  engine::Node* collectButton = nullptr;
  /// The video that brings the free lucky spin six hours closer (the bonus wheel only).
  engine::Node* timeSkipButton = nullptr;
  std::vector<engine::Text*> timeSkipLabels;
  engine::Node* rotor = nullptr;
  SpinnerControl* control = nullptr;
  std::array<engine::Node*, kSpinnerSlots> markers{};
  std::array<SpinnerEntryViews, kSpinnerSlots> slotEntries{};
  SpinnerEntryViews rewardEntries{};
  /// The reward window's counter: the balance, or the stock of the item won.
  engine::Image* rewardCounterIcon = nullptr;
  engine::Text* rewardCounterLabel = nullptr;
};

class SpinnerControl : public engine::Component {
 public:
  explicit SpinnerControl(const SceneContext& context) : context_(context) {}

  /// Degrees a second, clockwise: turning while it waits, and at full spin.
  static constexpr float kIdleSpeed = 30;
  static constexpr float kSpinSpeed = 720;
  /// Real seconds from idle to full spin once the stop is asked for.
  static constexpr float kWindUpSeconds = 0.4f;

  /// The wheel's "Stop": the stop phase runs or has run.
  bool stop = false;
  /// The pointer, flicked aside by each slot's edge going past. May be absent.
  engine::Node* pointer = nullptr;
  static constexpr float kFlickDegrees = 14;
  /// Share of the flick left after a frame.
  static constexpr float kFlickKeep = 0.88f;

  /// Copies the manager's stop request into "Stop"; with it set, the stop phase follows.
  void StopStart();
  /// The wheel stands on the drawn slot: the request is cleared and the prize opens.
  void StopEnd();
  /// "Stop" cleared: the wheel turns idly again from where it stands.
  void ResetStop();
  /// The wheel's turn in degrees (counter-clockwise, as the layout's rotation).
  float Angle() const;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Co_Turn();
  void TurnBy(float degrees);
  void SetAngle(float degrees);
  /// The pointer's flick when the angle crossed a slot's edge since the last frame.
  void FlickPointer(float from, float to);

  const SceneContext& context_;
  float flick_ = 0;
};

}  // namespace game
