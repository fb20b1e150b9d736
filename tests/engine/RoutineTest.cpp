/*
 * Runs coroutines on a real engine and checks in which frame each part of them runs. The routines
 * write "label@frame" lines to a trace, and a guard inside some of them counts destroyed frames,
 * so a test can compare the order of events and see that a stopped routine's locals are gone. The
 * fixture loads one scene with two hosts to own routines, and frames pass only when a test steps
 * the engine. Later tests cover stopping from outside and from within, inactive or destroyed
 * owners, and exceptions.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Routine.h"

using namespace engine;

namespace {

/// What the routines of a test write to: "label@frame", frames counted from its creation.
struct Trace {
  // Without a clock the trace is only a placeholder: Mark and Frame read the clock, so a real
  // trace must be assigned first, as the fixture's constructor does.
  explicit Trace(const Time* clock = nullptr)
      : time(clock), origin(clock ? clock->FrameCount() : 0) {}

  const Time* time;
  // Lets traces made at different times on one engine each count from frame 0.
  int64_t origin;
  std::vector<std::string> lines;
  int freed = 0;  // frames whose locals were destroyed

  void Mark(const std::string& label) { lines.push_back(fmt::format("{}@{}", label, Frame())); }
  int64_t Frame() const { return time->FrameCount() - origin; }
};

/// Counts the destruction of the routine frame it lives in.
struct FrameGuard {
  // A reference, so the trace must outlive the routine frame that holds the guard.
  Trace& trace;
  ~FrameGuard() { ++trace.freed; }
};

class Host : public Component {};

/// Marks "u" in every Update and starts the routine in the given frame.
class Starter : public Component {
 public:
  Trace* trace = nullptr;
  int64_t startFrame = 0;
  // A function instead of a ready Routine, so the coroutine is created in the very frame that
  // starts it.
  std::function<Routine()> make;

 protected:
  void Update() override {
    trace->Mark("u");
    if (trace->Frame() == startFrame) StartCoroutine(make(), "Started");
  }
};

// The wait is taken by value and so lives in the coroutine frame; a reference to the caller's
// temporary would dangle after the first suspension. The trace is a reference and must outlive the
// routine.
template <class Awaitable>
Routine Co_Around(Trace& t, Awaitable wait) {
  t.Mark("a");
  co_await wait;
  t.Mark("b");
}

Routine Co_TwoFrames(Trace& t) {
  t.Mark("a");
  co_await NextFrame{};
  t.Mark("b");
  co_await NextFrame{};
  t.Mark("c");
}

Routine Co_Child(Trace& t, bool waits) {
  t.Mark("c1");
  if (waits) co_await NextFrame{};
  t.Mark("c2");
}

Routine Co_Parent(Trace& t, bool childWaits) {
  t.Mark("p1");
  co_await Co_Child(t, childWaits);
  t.Mark("p2");
  co_await NextFrame{};
  t.Mark("p3");
}

Routine Co_Grandparent(Trace& t) {
  t.Mark("g1");
  co_await Co_Parent(t, true);
  t.Mark("g2");
}

// Has no end of its own, so its guard counts only when the frame is destroyed from outside. The
// label is a copy because the caller's string may be gone by the next frame.
Routine Co_Loop(Trace& t, std::string label) {
  FrameGuard guard{t};
  for (;;) {
    t.Mark(label);
    co_await NextFrame{};
  }
}

// Parent and child each hold a guard, so stopping the pair must add two to the count.
Routine Co_Nested(Trace& t) {
  FrameGuard guard{t};
  co_await Co_Loop(t, "child");
  t.Mark("never");
}

class RoutineTest : public ::testing::Test {
 protected:
  // The engine is built after the trace, so the trace gets its clock only here. LoadScene runs the
  // registered function before it returns, which fills the node and host pointers for every test.
  RoutineTest() {
    trace = Trace(&engine.GetTime());
    engine.Scenes().Register("T", [this](Scene& scene) {
      parent = &scene.Root().AddChild("Parent");
      host = &parent->AddChild("Host").AddComponent<Host>();
      other = &scene.Root().AddChild("Other").AddComponent<Host>();
    });
    engine.Scenes().LoadScene("T");
  }

  Trace trace;  // before the engine: routines still touch it while the engine goes
  Engine engine;
  Node* parent = nullptr;
  Host* host = nullptr;
  Host* other = nullptr;
};

struct Case {
  const char* name;
  std::function<Routine(Trace&)> make;
  std::vector<std::string> expected;
};

// The rows in seconds rest on 60 frames per second: 0.1 s is 6 frames, 0.05 s is 3, and 0.02 s is
// 1.2, rounded up to 2. A timed wait takes at least one frame, even for 0 or less, while a
// condition that is already met takes none.
const Case kCases[] = {
    {"the first part runs at once; NextFrame waits one frame",
     [](Trace& t) { return Co_TwoFrames(t); },
     {"a@0", "b@1", "c@2"}},
    {"WaitSeconds counts the frames after the start",
     [](Trace& t) { return Co_Around(t, WaitSeconds{0.1f}); },
     {"a@0", "b@6"}},
    {"WaitSeconds rounds up to whole frames",
     [](Trace& t) { return Co_Around(t, WaitSeconds{0.02f}); },
     {"a@0", "b@2"}},
    {"WaitSeconds of 0 resumes next frame",
     [](Trace& t) { return Co_Around(t, WaitSeconds{0}); },
     {"a@0", "b@1"}},
    {"a negative WaitSeconds resumes next frame",
     [](Trace& t) { return Co_Around(t, WaitSeconds{-1}); },
     {"a@0", "b@1"}},
    {"WaitRealSeconds",
     [](Trace& t) { return Co_Around(t, WaitRealSeconds{0.05f}); },
     {"a@0", "b@3"}},
    {"WaitUntil resumes in the frame the condition holds",
     [](Trace& t) { return Co_Around(t, WaitUntil{[&t] { return t.Frame() >= 3; }}); },
     {"a@0", "b@3"}},
    {"WaitUntil that already holds does not wait",
     [](Trace& t) { return Co_Around(t, WaitUntil{[] { return true; }}); },
     {"a@0", "b@0"}},
    {"WaitWhile resumes in the frame the condition fails",
     [](Trace& t) { return Co_Around(t, WaitWhile{[&t] { return t.Frame() < 2; }}); },
     {"a@0", "b@2"}},
    {"WaitWhile that already fails does not wait",
     [](Trace& t) { return Co_Around(t, WaitWhile{[] { return false; }}); },
     {"a@0", "b@0"}},
    {"a nested child starts at once; the parent goes on in the step the child ends",
     [](Trace& t) { return Co_Parent(t, true); },
     {"p1@0", "c1@0", "c2@1", "p2@1", "p3@2"}},
    {"a nested child that never waits ends within the parent's step",
     [](Trace& t) { return Co_Parent(t, false); },
     {"p1@0", "c1@0", "c2@0", "p2@0", "p3@1"}},
    {"two levels of nesting",
     [](Trace& t) { return Co_Grandparent(t); },
     {"g1@0", "p1@0", "c1@0", "c2@1", "p2@1", "p3@2", "g2@2"}},
};

TEST_F(RoutineTest, WaitsAndNestingFollowTheFrames) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh trace lets each row count from 0 although the engine keeps running. The routine
    // refers to it, so it has to end within the 8 frames below; the longest row needs 6.
    Trace local(&engine.GetTime());
    RoutineHandle handle = host->StartCoroutine(c.make(local), c.name);
    engine.RunFrames(8);
    EXPECT_EQ(local.lines, c.expected);
    EXPECT_FALSE(handle.IsRunning());
  }
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ResumesInStepFiveAfterTheUpdatesOfTheFrame) {
  auto& starter = parent->AddChild("Starter").AddComponent<Starter>();
  starter.trace = &trace;
  starter.startFrame = 2;
  starter.make = [this] { return Co_TwoFrames(trace); };
  engine.RunFrames(4);
  // In frame 2 "u" comes first because the component marks before it starts the routine; in frames
  // 3 and 4 because updates run before routines resume. A routine started during an update is not
  // resumed again in that frame, so "b" falls in frame 3.
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"u@1", "u@2", "a@2", "u@3", "b@3", "u@4", "c@4"}));
}

TEST_F(RoutineTest, ConditionIsPolledOncePerFrame) {
  int polls = 0;
  host->StartCoroutine(Co_Around(trace, WaitUntil{[&] { return ++polls == 4; }}));
  // The fourth poll comes in frame 3, so frames 4 and 5 would raise the count if polling went on
  // after the wait had ended.
  engine.RunFrames(5);
  EXPECT_EQ(polls, 4);  // at the start, then frames 1, 2 and 3
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0", "b@3"}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedRealTimeWaitsDoNot) {
  engine.GetTime().SetTimeScale(0);
  Trace game(&engine.GetTime()), real(&engine.GetTime()), zero(&engine.GetTime());
  host->StartCoroutine(Co_Around(game, WaitSeconds{0.1f}));
  host->StartCoroutine(Co_Around(real, WaitRealSeconds{0.1f}));
  // A wait of 0 asks for the next frame, not for game time to pass, so it ends even while paused.
  host->StartCoroutine(Co_Around(zero, WaitSeconds{0}));
  engine.RunFrames(10);
  EXPECT_EQ(real.lines, (std::vector<std::string>{"a@0", "b@6"}));
  EXPECT_EQ(zero.lines, (std::vector<std::string>{"a@0", "b@1"}));
  EXPECT_EQ(game.lines, (std::vector<std::string>{"a@0"}));
  // At half speed a frame adds 1/120 s of game time, so 0.1 s takes 12 frames. After the 10 paused
  // ones that makes frame 22.
  engine.GetTime().SetTimeScale(0.5f);
  engine.RunFrames(20);
  EXPECT_EQ(game.lines, (std::vector<std::string>{"a@0", "b@22"}));
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
  RoutineHandle a = host->StartCoroutine(Co_Loop(trace, "a"), "A");
  RoutineHandle b = host->StartCoroutine(Co_Loop(trace, "b"), "B");
  engine.Step();
  host->StopCoroutine(a);
  // The routine's locals are destroyed inside the stop call, with no engine step needed.
  EXPECT_EQ(trace.freed, 1);
  engine.RunFrames(2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0", "b@0", "a@1", "b@1", "b@2", "b@3"}));
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  host->StopCoroutine(a);                // ended: no-op
  host->StopCoroutine(RoutineHandle{});  // names nothing: no-op
  EXPECT_TRUE(b.IsRunning());
}

TEST_F(RoutineTest, StopAllStopsOnlyTheOwnersRoutines) {
  RoutineHandle a = host->StartCoroutine(Co_Loop(trace, "a"));
  RoutineHandle b = host->StartCoroutine(Co_Loop(trace, "b"));
  RoutineHandle c = other->StartCoroutine(Co_Loop(trace, "c"));
  host->StopAllCoroutines();
  engine.Step();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(c.IsRunning());
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0", "b@0", "c@0", "c@1"}));
  EXPECT_EQ(engine.Routines().RunningCount(), 1);
}

// The change is made on the parent, so the stop has to reach down to the host's node. Reactivating
// does not bring the routine back: its frame is already gone.
TEST_F(RoutineTest, DeactivatingAnAncestorStopsForGood) {
  RoutineHandle a = host->StartCoroutine(Co_Loop(trace, "a"));
  parent->SetActive(false);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_EQ(trace.freed, 1);
  parent->SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0"}));
}

// Not even the first part runs, which otherwise happens inside StartCoroutine, and activating the
// node later does not catch up on it.
TEST_F(RoutineTest, AnInactiveNodeStartsNothing) {
  parent->SetActive(false);
  RoutineHandle a = host->StartCoroutine(Co_Loop(trace, "a"));
  parent->SetActive(true);
  engine.Step();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(trace.lines.empty());
}

// One owner goes with its node; the other is removed as a component while its node stays. Neither
// routine may mark another frame, though the counts are read only after two.
TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
  RoutineHandle a = host->StartCoroutine(Co_Loop(trace, "a"));
  RoutineHandle c = other->StartCoroutine(Co_Loop(trace, "c"));
  host->node().Destroy();
  other->node().RemoveComponent(*other);
  engine.RunFrames(2);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(trace.freed, 2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0", "c@0"}));
}

TEST_F(RoutineTest, StoppingAParentStopsItsNestedChild) {
  RoutineHandle parentRoutine = host->StartCoroutine(Co_Nested(trace));
  engine.Step();
  host->StopCoroutine(parentRoutine);
  EXPECT_EQ(trace.freed, 2);  // the child's frame and the parent's
  engine.RunFrames(2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"child@0", "child@1"}));
}

// The handle is a reference because it is assigned only when StartCoroutine returns, after the
// first part has run; it is first read one frame later. A routine that stops itself is not cut off
// in mid-run: it goes on to its next co_await and does not come back.
Routine Co_StopsItself(Trace& t, Host& host, const RoutineHandle& self) {
  FrameGuard guard{t};
  t.Mark("a");
  co_await NextFrame{};
  host.StopCoroutine(self);
  t.Mark("runs on to its wait");
  co_await NextFrame{};
  t.Mark("never");
}

// Stops the host's routines from inside a nested child, so the parent waiting on it has to go as
// well.
Routine Co_ChildStopsAll(Trace& t, Host& host) {
  FrameGuard guard{t};
  co_await NextFrame{};
  host.StopAllCoroutines();
  t.Mark("stopped");
  co_await NextFrame{};
  t.Mark("never");
}

// Its mark would appear only if the parent went on after a child that was stopped or threw. It has
// no guard, so tests count just the child's frame.
Routine Co_ParentOf(Trace& t, Routine child) {
  co_await std::move(child);
  t.Mark("never");
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  RoutineHandle self;
  self = host->StartCoroutine(Co_StopsItself(trace, *host, self));
  engine.Step();
  EXPECT_FALSE(self.IsRunning());
  EXPECT_EQ(trace.freed, 1);
  RoutineHandle nested = host->StartCoroutine(Co_ParentOf(trace, Co_ChildStopsAll(trace, *host)));
  engine.RunFrames(3);
  EXPECT_FALSE(nested.IsRunning());
  EXPECT_EQ(trace.freed, 2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a@0", "runs on to its wait@1", "stopped@2"}));
}

// Started before its victim, so the handle is still empty at that time; the reference lets it read
// the handle assigned since.
Routine Co_StopsAndStarts(Trace& t, Host& host, const RoutineHandle& victim) {
  co_await NextFrame{};
  host.StopCoroutine(victim);
  host.StartCoroutine(Co_Around(t, NextFrame{}));
}

TEST_F(RoutineTest, ARoutineMayStopAndStartOthersDuringThePass) {
  RoutineHandle victim;
  host->StartCoroutine(Co_StopsAndStarts(trace, *host, victim));
  victim = host->StartCoroutine(Co_Loop(trace, "v"));  // after it, so not yet resumed
  engine.RunFrames(3);
  EXPECT_FALSE(victim.IsRunning());
  // The new routine's first part runs at once; its wait counts from the next frame.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"v@0", "a@1", "b@2"}));
  // Also shows that stopping one routine and adding another while the engine goes through them
  // leaves nothing behind.
  EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

Routine Co_Throws(Trace& t) {
  FrameGuard guard{t};
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

// The parent waiting on the throwing child ends with it and never reaches its own mark. The other
// routine still gets its turn in the same frame, as "g@1" shows.
TEST_F(RoutineTest, AnExceptionStopsOnlyThatRoutine) {
  RoutineHandle bad = host->StartCoroutine(Co_ParentOf(trace, Co_Throws(trace)), "Bad");
  RoutineHandle good = host->StartCoroutine(Co_Loop(trace, "g"));
  engine.RunFrames(2);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_EQ(trace.freed, 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"g@0", "g@1", "g@2"}));
}

}  // namespace
