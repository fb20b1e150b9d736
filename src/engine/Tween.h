#pragma once
// Tweens: scale, move, fade and generic values over time, bound to nodes, with delays,
// easing curves (tweeny's), loops, sequences and completion callbacks.
//
//   engine.Tweens().Scale(body, {1, 1}, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//
// Timing: tweens advance in step 6 of every frame, by the frame's game time (real time with
// SetRealTime). A tween created in frame N is first advanced in step 6 of frame N without
// time passing; its delay and duration are counted over the frames after it (as WaitSeconds
// counts). When the delay is over the tween starts: it reads its start value (Scale, Move,
// LocalMove, Fade and To read the target's current value then) and applies it. At the end it
// applies the end value exactly, then runs its completion callback once. Tweens created
// inside a step-6 callback are advanced in the same pass, so chained tweens leave no gap.
//
// A tween bound to a node is killed, silently, when the node is destroyed. Callbacks may start
// and kill tweens freely. Set a tween's options before appending it to a sequence.
//
// UI nodes: the anchored-position tween is To(&node, getter, setter, to, duration) with the
// rect transform's AnchoredPosition / SetAnchoredPosition; the UI layer wraps it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Node;
class Time;

namespace detail {
class TweenState;
}

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,  // the standard back curves: overshoot 1.70158
  OutBack,
  OutBounce,
  OutElastic,
};

/// The eased progress at t (clamped to 0..1): 0 at 0 and 1 at 1 for every curve; between them
/// the back and elastic curves leave 0..1.
float Evaluate(Ease ease, float t);

enum class LoopType {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run back from the end value to the start value
};

/// Names a tween or a sequence. Copies name the same one; safe to use after it ended.
class TweenRef {
 public:
  TweenRef() = default;
  /// True until it completes or is killed (a default handle: false).
  bool IsActive() const;
  /// Stops it. With complete, it first jumps to its end value and runs its callback (a
  /// sequence completes every part still to come, in order). No-op once it ended.
  void Kill(bool complete = false) const;

 protected:
  explicit TweenRef(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TweenState> state_;

  friend class Sequence;
};

/// Options shared by tweens and sequences, chained fluently.
template <class Self>
class TweenOptions : public TweenRef {
 public:
  /// Seconds before it starts (0 by default; negative counts as 0).
  Self& SetDelay(float seconds);
  /// Runs once, after the end value was applied; not when killed without completing.
  Self& OnComplete(std::function<void()> callback);
  /// Real time ignores timeScale; game time (the default) stands still while paused. Parts of a
  /// sequence follow the sequence's clock.
  Self& SetRealTime(bool realTime = true);

 protected:
  TweenOptions() = default;
  explicit TweenOptions(std::shared_ptr<detail::TweenState> state) : TweenRef(std::move(state)) {}
};

/// One value moving from a start to an end value.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;
  /// OutQuad unless set.
  Tween& SetEase(Ease ease);
  /// Plays `loops` times (-1: forever, until killed; 0 counts as 1).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);

 private:
  friend class TweenManager;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : TweenOptions(std::move(state)) {}
};

/// Parts on a timeline: each starts at its place and runs on its own (its delay, duration,
/// ease and loops); the sequence completes when the last part has.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;
  /// Places the part after everything so far. A part belongs to one sequence only.
  Sequence& Append(const TweenRef& part);
  /// Places the part at the given seconds from the sequence's start.
  Sequence& Insert(float time, const TweenRef& part);
  /// Adds a gap after everything so far.
  Sequence& AppendInterval(float seconds);
  /// Runs the callback after everything so far.
  Sequence& AppendCallback(std::function<void()> callback);

 private:
  friend class TweenManager;
  explicit Sequence(std::shared_ptr<detail::TweenState> state) : TweenOptions(std::move(state)) {}
};

extern template class TweenOptions<Tween>;
extern template class TweenOptions<Sequence>;

/// Runs the tweens of one engine.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The node's local scale to `to`.
  Tween Scale(Node& node, Vec2 to, float duration);
  /// The node's world position to `to`.
  Tween Move(Node& node, Vec2 to, float duration);
  /// The node's local position to `to`.
  Tween LocalMove(Node& node, Vec2 to, float duration);
  /// The alpha of the node's first AlphaTarget component (looked up each frame) to `to`; a
  /// node without one is logged and the tween only keeps time.
  Tween Fade(Node& node, float to, float duration);
  /// A value from `from` to `to`, handed to apply; bound to target unless it is null.
  Tween Value(const Node* target, float from, float to, float duration,
              std::function<void(float)> apply);
  Tween Value(const Node* target, Vec2 from, Vec2 to, float duration,
              std::function<void(Vec2)> apply);
  /// From what get() returns when the tween starts, to `to`, handed to set.
  Tween To(const Node* target, std::function<float()> get, std::function<void(float)> set, float to,
           float duration);
  Tween To(const Node* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
           float duration);
  /// An empty sequence; fill it in the same frame.
  Sequence NewSequence();

  /// Step 6 of a frame.
  void Advance(const Time& time);
  /// Kills the tweens bound to the node (parts of sequences too), completing them if asked.
  void Kill(const Node& target, bool complete = false);
  /// Kills every tween bound to the node without completing it (the node is going away).
  void KillTarget(const Node* node);
  /// Tweens and sequences still running (parts of sequences not counted).
  int ActiveCount() const;

 private:
  Tween Add(std::shared_ptr<detail::TweenState> state);

  std::vector<std::shared_ptr<detail::TweenState>> tweens_;  // creation order
};

}  // namespace engine
