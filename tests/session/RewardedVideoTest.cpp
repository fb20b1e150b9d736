// Every rewarded-video offer asks for its video the same way.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/Ads.h"
#include "engine/services/PlatformServices.h"
#include "session/RewardedVideo.h"

namespace {

// Runs one offer against the engine's test ads and counts how often each callback fires. Counters
// instead of flags let the tests catch a close reported twice.
struct Outcome {
  int earned = 0, closed = 0;
};

Outcome Offer(engine::Engine& engine) {
  Outcome o;
  // The callbacks hold a reference to the local o, so both must run before this function returns;
  // a later call would write to a dead object.
  game::ShowRewardedVideo(
      engine, "daily_bonus_double", [&o] { ++o.earned; }, [&o] { ++o.closed; });
  return o;
}

TEST(RewardedVideo, AnOfferLoadsAVideoWhenNoneIsReadyAndClosesOnceWhateverHappens) {
  struct Case {
    const char* name;
    bool ready;
    std::string loadError;
    bool grants;
    int earned, loads, shown;
  };
  // In "load failed" the one load ends in "no fill", so nothing is shown or earned, yet the offer
  // still closes.
  const Case cases[] = {
      {"ready", true, "", true, 1, 0, 1},
      {"loaded first", false, "", true, 1, 1, 1},
      {"load failed", false, "no fill", true, 0, 1, 0},
      {"closed early", true, "", false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps loads and shown from carrying over.
    engine::Engine engine;
    auto& ads = static_cast<engine::TestAds&>(*engine.Services().ads);
    ads.ready = c.ready;
    ads.loadError = c.loadError;
    ads.grantsReward = c.grants;
    const Outcome o = Offer(engine);
    EXPECT_EQ(o.earned, c.earned) << c.name;
    EXPECT_EQ(o.closed, 1) << c.name;
    EXPECT_EQ(ads.loads, c.loads) << c.name;
    EXPECT_EQ(ads.shown.size(), static_cast<size_t>(c.shown)) << c.name;
  }
}

TEST(RewardedVideo, WithoutAnAdsServiceTheOfferOnlyCloses) {
  engine::Engine engine;
  engine.Services().ads.reset();
  const Outcome o = Offer(engine);
  EXPECT_EQ(o.earned, 0);
  EXPECT_EQ(o.closed, 1);
}

}  // namespace
