// The session's phase: which changes the game makes, which it refuses, and the pause over them.

#include "session/SessionPhase.h"

#include <vector>

#include <gtest/gtest.h>

#include "common/LogLines.h"

namespace {

using game::Phase;
using game::SessionPhase;
using enum game::Phase;

/// A session walked through the phases, each step expected to be taken.
SessionPhase Through(const std::vector<Phase>& steps) {
  SessionPhase phase;
  for (Phase step : steps) EXPECT_TRUE(phase.Enter(step)) << step;
  return phase;
}

TEST(SessionPhase, ALevelGoesFromItsStartToItsEndsAndRefusesTheRest) {
  struct Case {
    std::vector<Phase> before;
    Phase next;
    bool taken;
  };
  const Case cases[] = {
      {{}, Starting, true},
      {{}, Aiming, false},  // no shot before the level started
      {{Starting}, Aiming, true},
      {{Starting}, ResolvingTurn, false},
      {{Starting, Aiming}, ResolvingTurn, true},
      {{Starting, Aiming}, Flying, true},
      {{Starting, Aiming, Flying}, ResolvingTurn, true},  // the shot landed
      {{Starting}, Flying, false},
      {{Starting, Aiming, ResolvingTurn}, Aiming, true},
      {{Starting, Aiming, ResolvingTurn}, OutOfShots, true},
      {{Starting, Aiming, ResolvingTurn, OutOfShots}, Aiming, true},  // a continue
      {{Starting, Aiming, ResolvingTurn, OutOfShots}, ClearShow, false},
      {{Starting, Aiming}, ClearShow, true},
      {{Starting, Aiming, ClearShow}, Aiming, false},  // a cleared level is over
      {{Starting, Aiming, ClearShow}, Failed, false},
      {{Starting, Aiming, Failed}, OutOfShots, false},
      {{Starting, Aiming, Failed}, Starting, true},  // retry
      {{Starting, Aiming, ClearShow}, Idle, true},   // back to the lobby
      {{Idle}, Failed, false},
  };
  for (const Case& c : cases) {
    SessionPhase phase = Through(c.before);
    const Phase was = phase.Now();
    LogLines log;
    EXPECT_EQ(phase.Enter(c.next), c.taken) << was << " -> " << c.next;
    EXPECT_EQ(phase.Now(), c.taken ? c.next : was) << was << " -> " << c.next;
    // A refusal is loud: the error names both phases.
    EXPECT_EQ(log.Contains(engine::log::Level::Error,
                           std::string("from ") + std::string(game::PhaseText(was)) + " to " +
                               std::string(game::PhaseText(c.next))),
              !c.taken)
        << was << " -> " << c.next;
  }
}

TEST(SessionPhase, APauseReturnsToWhatChangedBeneathIt) {
  // The turn ends while the pause popup opens: resuming goes back to aiming.
  SessionPhase phase = Through({Starting, Aiming, ResolvingTurn});
  ASSERT_TRUE(phase.Pause());
  EXPECT_EQ(phase.Now(), Paused);
  EXPECT_TRUE(phase.Enter(Aiming));
  EXPECT_EQ(phase.Now(), Paused);
  EXPECT_EQ(phase.Beneath(), Aiming);
  EXPECT_TRUE(phase.Resume());
  EXPECT_EQ(phase.Now(), Aiming);
  // A second resume (the item window's close) changes nothing.
  EXPECT_FALSE(phase.Resume());
  EXPECT_EQ(phase.Now(), Aiming);

  // Retry and quit from the pause popup end the pause.
  for (Phase leave : {Starting, Idle}) {
    SessionPhase left = Through({Starting, Aiming});
    ASSERT_TRUE(left.Pause());
    EXPECT_TRUE(left.Enter(leave));
    EXPECT_EQ(left.Now(), leave);
  }

  // A change the phase beneath cannot make is refused under the pause too.
  SessionPhase cleared = Through({Starting, Aiming});
  ASSERT_TRUE(cleared.Pause());
  ASSERT_TRUE(cleared.Enter(ClearShow));
  LogLines log;
  EXPECT_FALSE(cleared.Enter(Aiming));
  EXPECT_EQ(cleared.Beneath(), ClearShow);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "from clear show to aiming"));
}

TEST(SessionPhase, OnlyALevelInPlayAndNotYetOverPauses) {
  struct Case {
    std::vector<Phase> before;
    bool pauses;
  };
  const Case cases[] = {
      {{}, false},
      {{Starting}, true},
      {{Starting, Aiming}, true},
      {{Starting, Aiming, ResolvingTurn}, true},
      {{Starting, Aiming, Flying}, true},
      {{Starting, Aiming, OutOfShots}, false},
      {{Starting, Aiming, ClearShow}, false},
      {{Starting, Aiming, Failed}, false},
  };
  for (const Case& c : cases) {
    SessionPhase phase = Through(c.before);
    const Phase was = phase.Now();
    LogLines log;
    EXPECT_EQ(phase.Pause(), c.pauses) << was;
    EXPECT_EQ(phase.Now(), c.pauses ? Paused : was);
    EXPECT_EQ(log.Count(engine::log::Level::Error), c.pauses ? 0 : 1) << was;
  }
}

}  // namespace
