/*
 * Moves values over time, singly or as parts of a timeline. The manager's factory methods build a
 * state object, list it and return a handle that shares it, so options set through the handle act
 * on the state directly. Each frame the manager calls Advance on the active top-level states; that
 * adds up elapsed time and calls Goto, which waits out the delay, begins the tween once and then
 * renders or completes it. A sequence hands its own time to its parts through the same Goto, so a
 * part's own elapsed time is not used.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>  // before tweeny, which uses uint16_t without it
#include <limits>
#include <utility>

#include <tweeny/tweeny.h>

#include "engine/AlphaTarget.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Frame steps are floats; a tween this close to a boundary has reached it.
constexpr double kEpsilon = 1e-5;
// The length of an endless tween. No time reaches it, so only a kill or an explicit completion
// ends the tween, and a sequence that holds one has no end of its own either.
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, 0.f, 1.f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic:
      return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InSine:
      return E::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::OutSine:
      return E::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, 0.f, 1.f);
    case Ease::InBack:
      return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.f, 1.f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::OutElastic:
      return E::elasticOut.run(t, 0.f, 1.f);
  }
  // Reached only by a value outside the enumeration, which then behaves like Linear.
  return t;
}

namespace detail {

/// The timing every tween and sequence shares; what moves is up to the subclass.
class TweenState {
 public:
  virtual ~TweenState() = default;

  const Node* target = nullptr;
  float delay = 0;
  bool realTime = false;
  bool nested = false;  // a part of a sequence: the sequence moves it
  std::function<void()> onComplete;

  bool Active() const { return !completed_ && !killed_; }
  /// Seconds from its start (after the delay) to its end.
  virtual double Length() const = 0;
  double Span() const { return delay + Length(); }

  /// One top-level frame of dt seconds; the frame it was created in passes no time.
  void Advance(double dt) {
    if (fresh_)
      fresh_ = false;
    else
      elapsed_ += dt;
    Goto(elapsed_);
  }

  /// Moves on to `time` seconds after it was placed (its delay included).
  void Goto(double time) {
    // With a delay of 0.5 and a length of 0.3, time 0.4 does nothing, 0.65 renders t = 0.15 and
    // 0.8 completes. A tween of length 0 completes the first time its delay is over, without a
    // Render.
    if (!Active() || time < delay - kEpsilon) return;
    double t = time - delay;
    if (t < kEpsilon) t = 0;  // the start value exactly, as at the end
    if (t >= Length() - kEpsilon) return Complete();
    Begin();
    Render(t);
  }

  /// Jumps to the end, then runs the callback once (unless something kills it meanwhile).
  void Complete() {
    if (!Active()) return;
    // Needed even if the tween is still in its delay: Finish may apply the start value, which has
    // to be read first.
    Begin();
    // Set before any outside code runs, so a setter or callback that completes this tween again
    // finds it inactive and the end is not run twice.
    completed_ = true;
    Finish();
    // The setter called by Finish may have killed the tween, hence the second test. The callback
    // is moved out before it runs, so its captures are released afterwards even while handles keep
    // this state alive; this also breaks the cycle when it captures its own handle.
    if (!killed_ && onComplete) std::exchange(onComplete, nullptr)();
  }

  virtual void Kill() { killed_ = true; }

  virtual void KillBound(const Node& node, bool complete) {
    if (target != &node) return;
    if (complete)
      Complete();
    else
      Kill();
  }

 protected:
  bool Killed() const { return killed_; }
  /// Once, when it starts.
  virtual void OnBegin() {}
  /// At t seconds after its start, t < Length().
  virtual void Render(double t) = 0;
  /// The end, exactly.
  virtual void Finish() = 0;

 private:
  void Begin() {
    if (!begun_) {
      begun_ = true;
      OnBegin();
    }
  }

  double elapsed_ = 0;
  bool fresh_ = true;
  bool begun_ = false;
  bool completed_ = false;
  bool killed_ = false;
};

/// A value (a float rides in x) from a start to an end value.
class ValueTween final : public TweenState {
 public:
  std::function<Vec2()> get;  // reads the start value when the tween starts; none: `from`
  std::function<void(Vec2)> set;
  Vec2 from, to;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;

  double Length() const override { return loops < 0 ? kForever : double(duration) * loops; }

 protected:
  void OnBegin() override {
    if (get) from = get();
  }
  void Render(double t) override {
    // With a duration of 0.5 and t = 0.6, loop is 1 and phase 0.2; under Yoyo that loop is odd, so
    // phase turns into 0.8. A duration of 0 gets here only with endless loops and then holds the
    // end value.
    double loop = duration > 0 ? std::floor(t / duration) : 0;
    float phase = duration > 0 ? float(t / duration - loop) : 1.f;
    if (loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) phase = 1 - phase;
    Apply(Vec2::Lerp(from, to, Evaluate(ease, phase)));
  }
  void Finish() override {
    // An even number of Yoyo loops ends where it began: two loops go out and back, so the last
    // value is from. An endless tween that is completed by a call ends on to.
    bool endsBack = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    Apply(endsBack ? from : to);
  }

 private:
  void Apply(Vec2 value) {
    if (set) set(value);
  }
};

/// Parts placed on a timeline.
class SequenceState final : public TweenState {
 public:
  double End() const { return end_; }
  void Extend(double seconds) { end_ += std::max(0.0, seconds); }

  // The part's span is measured now, so a delay, duration or loop count changed later does not
  // move end_. A part at 1.0 with delay 0.2 and length 0.5 raises end_ to 1.7, unless it is
  // already greater. Marking the part nested makes the manager stop advancing it and drop it from
  // its list; parts_ then keeps it alive.
  void Place(double start, std::shared_ptr<TweenState> part) {
    part->nested = true;
    end_ = std::max(end_, start + part->Span());
    parts_.push_back({start, std::move(part)});
  }

  double Length() const override { return end_; }

  void Kill() override {
    TweenState::Kill();
    // Without this the parts would never be advanced again, yet their handles would still report
    // them active.
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].tween->Kill();
  }

  // Parts bound to the node end while the rest of the timeline plays on. end_ stays as it is, so a
  // killed part leaves a gap and later parts keep their places.
  void KillBound(const Node& node, bool complete) override {
    TweenState::KillBound(node, complete);
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].tween->KillBound(node, complete);
  }

 protected:
  // Index loops: callbacks of parts may append more parts.
  void Render(double t) override {
    // Parts are visited in the order they were placed, not by start time. Those that have ended
    // return from Goto at once, and testing Active() each round stops the pass when a part's
    // callback kills the sequence.
    for (size_t i = 0; i < parts_.size() && Active(); ++i)
      if (t >= parts_[i].start - kEpsilon) parts_[i].tween->Goto(t - parts_[i].start);
  }
  void Finish() override {
    // completed_ is already set at this point, so Active() would end the loop before the first
    // part; Killed() still lets a callback stop it. Parts that ended earlier ignore Complete.
    for (size_t i = 0; i < parts_.size() && !Killed(); ++i) parts_[i].tween->Complete();
  }

 private:
  struct Part {
    double start;
    std::shared_ptr<TweenState> tween;
  };
  std::vector<Part> parts_;
  double end_ = 0;
};

}  // namespace detail

// --- handles ---

bool TweenRef::IsActive() const {
  return state_ && state_->Active();
}

void TweenRef::Kill(bool complete) const {
  if (!state_) return;
  if (complete)
    state_->Complete();
  else if (state_->Active())
    state_->Kill();
}

// On a default handle, which has no state, the options do nothing and can still be chained.
template <class Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
  if (state_) state_->delay = std::max(0.f, seconds);
  return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenOptions<Self>::OnComplete(std::function<void()> callback) {
  if (state_) state_->onComplete = std::move(callback);
  return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenOptions<Self>::SetRealTime(bool realTime) {
  if (state_) state_->realTime = realTime;
  return static_cast<Self&>(*this);
}

// The header declares these two instantiations extern and the member bodies are defined only
// above, so other translation units link against the ones made here.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

Tween& Tween::SetEase(Ease ease) {
  // The cast relies on Tween handles coming only from TweenManager::Add, whose callers all pass a
  // ValueTween. Passing it another kind of state would break this and SetLoops.
  if (state_) static_cast<detail::ValueTween&>(*state_).ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!state_) return *this;
  auto& value = static_cast<detail::ValueTween&>(*state_);
  value.loops = loops < 0 ? -1 : std::max(1, loops);
  value.loopType = type;
  return *this;
}

namespace {

// Valid only for the state of a Sequence handle, which NewSequence creates as a SequenceState.
detail::SequenceState* SequenceOf(const std::shared_ptr<detail::TweenState>& state) {
  return static_cast<detail::SequenceState*>(state.get());
}

/// Places the part on the sequence; false (logged) when it cannot go there.
bool PlacePart(const std::shared_ptr<detail::TweenState>& sequence, double start,
               const std::shared_ptr<detail::TweenState>& part) {
  if (!sequence || !part) return false;
  // Two timelines would both move a shared part, and a sequence placed on itself would own itself
  // and never be freed.
  if (part == sequence || part->nested) {
    log::Error("[Tween] Sequence: the part already belongs to a sequence");
    return false;
  }
  SequenceOf(sequence)->Place(start, part);
  return true;
}

}  // namespace

Sequence& Sequence::Append(const TweenRef& part) {
  // The state is tested here because End() is read from it before PlacePart can make its own null
  // test.
  if (state_) PlacePart(state_, SequenceOf(state_)->End(), part.state_);
  return *this;
}

Sequence& Sequence::Insert(float time, const TweenRef& part) {
  PlacePart(state_, std::max(0.f, time), part.state_);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (state_) SequenceOf(state_)->Extend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (!state_) return *this;
  // A tween with no target, setter or duration: it completes as soon as the sequence reaches its
  // place, and its completion callback is the one given. Its span is 0, so end_ does not move.
  auto call = std::make_shared<detail::ValueTween>();
  call->onComplete = std::move(callback);
  PlacePart(state_, SequenceOf(state_)->End(), call);
  return *this;
}

// --- manager ---

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween TweenManager::Add(std::shared_ptr<detail::TweenState> state) {
  tweens_.push_back(state);
  return Tween(std::move(state));
}

namespace {

// When get is set, its result replaces from as the tween starts, so callers that pass a getter
// leave from empty. Negative durations count as 0.
std::shared_ptr<detail::ValueTween> MakeValue(const Node* target, float duration,
                                              std::function<Vec2()> get,
                                              std::function<void(Vec2)> set, Vec2 from, Vec2 to) {
  auto tween = std::make_shared<detail::ValueTween>();
  tween->target = target;
  tween->duration = std::max(0.f, duration);
  tween->get = std::move(get);
  tween->set = std::move(set);
  tween->from = from;
  tween->to = to;
  return tween;
}

// Adapts a float setter to the Vec2 form by handing on x alone; an empty setter is accepted and
// ignored.
std::function<void(Vec2)> InX(std::function<void(float)> apply) {
  return [apply = std::move(apply)](Vec2 v) {
    if (apply) apply(v.x);
  };
}

}  // namespace

Tween TweenManager::Scale(Node& node, Vec2 to, float duration) {
  // The lambdas hold the node by reference, so the tween must be killed before the node is freed.
  // Passing the node as target is what lets KillTarget find it; the same holds for Move, LocalMove
  // and Fade.
  return Add(MakeValue(
      &node, duration, [&node] { return node.LocalScale(); },
      [&node](Vec2 v) { node.SetLocalScale(v); }, {}, to));
}

Tween TweenManager::Move(Node& node, Vec2 to, float duration) {
  return Add(MakeValue(
      &node, duration, [&node] { return node.WorldPosition(); },
      [&node](Vec2 v) { node.SetWorldPosition(v); }, {}, to));
}

Tween TweenManager::LocalMove(Node& node, Vec2 to, float duration) {
  return Add(MakeValue(
      &node, duration, [&node] { return node.LocalPosition(); },
      [&node](Vec2 v) { node.SetLocalPosition(v); }, {}, to));
}

Tween TweenManager::Fade(Node& node, float to, float duration) {
  if (!node.GetComponent<AlphaTarget>())
    log::Error("[Tween] Fade on '{}': the node has nothing to fade", node.Path());
  return Add(MakeValue(
      &node, duration,
      [&node] {
        auto* alpha = node.GetComponent<AlphaTarget>();
        // A node without the component reads as alpha 0.
        return Vec2{alpha ? alpha->Alpha() : 0.f, 0};
      },
      [&node](Vec2 v) {
        if (auto* alpha = node.GetComponent<AlphaTarget>()) alpha->SetAlpha(v.x);
      },
      {}, {to, 0}));
}

Tween TweenManager::Value(const Node* target, float from, float to, float duration,
                          std::function<void(float)> apply) {
  return Add(MakeValue(target, duration, nullptr, InX(std::move(apply)), {from, 0}, {to, 0}));
}

Tween TweenManager::Value(const Node* target, Vec2 from, Vec2 to, float duration,
                          std::function<void(Vec2)> apply) {
  return Add(MakeValue(target, duration, nullptr, std::move(apply), from, to));
}

Tween TweenManager::To(const Node* target, std::function<float()> get,
                       std::function<void(float)> set, float to, float duration) {
  std::function<Vec2()> read;
  // An empty getter has to leave read empty. Wrapped in the lambda it would look like a usable one
  // and throw when the tween starts.
  if (get) read = [get = std::move(get)] { return Vec2{get(), 0}; };
  return Add(MakeValue(target, duration, std::move(read), InX(std::move(set)), {}, {to, 0}));
}

Tween TweenManager::To(const Node* target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                       Vec2 to, float duration) {
  return Add(MakeValue(target, duration, std::move(get), std::move(set), {}, to));
}

Sequence TweenManager::NewSequence() {
  auto state = std::make_shared<detail::SequenceState>();
  tweens_.push_back(state);
  return Sequence(std::move(state));
}

void TweenManager::Advance(const Time& time) {
  // Index loop: callbacks append tweens, which start in this same pass.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Refers to the state itself, not to its slot in the list, so it stays valid when a callback
    // adds a tween and the vector reallocates.
    detail::TweenState& tween = *tweens_[i];
    if (!tween.nested && tween.Active())
      tween.Advance(tween.realTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  }
  // Removal waits until the pass is over, so indexes stay right and a state that ends in its own
  // callback lives until that call has returned.
  std::erase_if(tweens_, [](const auto& t) { return t->nested || !t->Active(); });
}

void TweenManager::Kill(const Node& target, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i)
    if (!tweens_[i]->nested) tweens_[i]->KillBound(target, complete);
}

void TweenManager::KillTarget(const Node* node) {
  if (node) Kill(*node, false);
}

int TweenManager::ActiveCount() const {
  // Ended tweens and placed parts stay listed until the next Advance, so the size of the list
  // would count too many.
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& t) { return !t->nested && t->Active(); }));
}

}  // namespace engine
