// The daily bonus and the free coins as a player reaches them: from the lobby's buttons through
// the calendar, the doubling video and the gift windows of the shipped layouts, on a virtual
// clock in a fixed time zone.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedGame.h"
#include "common/GlobalDefine.h"
#include "common/ScopedTimeZone.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/services/Ads.h"
#include "engine/services/Notifications.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "progress/PlayerPrefsKeys.h"
#include "support/CaseNames.h"
#include "ui/DailyBonus.h"

namespace {

using test_support::PrintTo;
namespace keys = game::keys;

constexpr const char* kCalendar = "MainPopupCanvas/DailyBonusWindow/Popup/";
constexpr const char* kDailyGift = "MainPopupCanvas/DailyBonusRewardWindow/Popup/";
constexpr const char* kLadder = "MainPopupCanvas/FreeCoinWindow/Popup/";
constexpr const char* kFreeGift = "MainPopupCanvas/FreeCoinRewardWindow/Popup/";

int64_t Micros(const engine::DateTime& utc) {
  return (utc.Ticks() - engine::DateTime::kUnixEpochTicks) / 10;
}

// The game scene on a virtual clock, reached the way a newcomer gets to the lobby.
struct DailyLobby : ScriptedGame {
  ScopedTimeZone zone{"UTC0"};
  engine::RecordingAudio* audio = nullptr;

  explicit DailyLobby(engine::DateTime start)
      : ScriptedGame(engine::EngineConfig{{720, 1280, {0, 0, 720, 1280}}, Micros(start)}) {
    auto sound = std::make_unique<engine::RecordingAudio>();
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    LoadGame();
  }
  engine::PrefsStore& Prefs() { return engine.Prefs(); }
  int UntilMidnight() { return game::GlobalDefine::GetSeconds_UntilTommorow(engine.Clock()); }
  // Moves the virtual clock on to the moment.
  void SetClock(const engine::DateTime& utc) {
    engine.Clock().Advance(utc.SecondsSince(engine::DateTime::UtcNow(engine.Clock())));
  }
  engine::TestAds& Ads() { return dynamic_cast<engine::TestAds&>(*engine.Services().ads); }
  int Effects(const std::string& clip) const {
    int n = 0;
    for (const auto& effect : audio->effects) n += effect.clip == clip;
    return n;
  }
  std::string TextAt(const std::string& path) {
    engine::Node* node = app::FindNode(engine, path);
    auto* label = node ? node->GetComponent<engine::Text>() : nullptr;
    return label ? label->GetText() : "(no label at " + path + ")";
  }
};

struct ClaimCase {
  const char* name;
  int dailyCount;  // the day the claim gives
  bool doubled;
  const char* shownAmount;  // the gift window's first amount before the close
  int coins;                // gained
  std::array<int, 4> items;
  int nextDailyCount;
};

class DailyBonusClaim : public testing::TestWithParam<ClaimCase> {};

// The claim grants the day's gift (twice over after the video), moves the calendar on (back to
// day 1 after day 7) and counts the balance up; the calendar then waits for midnight with no
// day labelled "Today" once the round of seven starts again.
TEST_P(DailyBonusClaim, GrantsTheDaysGiftAndMovesTheCalendarOn) {
  const ClaimCase& c = GetParam();
  DailyLobby lobby(engine::DateTime(2026, 3, 16, 10, 0, 0));
  ASSERT_TRUE(lobby.EnterLobby("set-pref CLEAR_LEVEL int 9\nset-pref DAILY_COUNT int " +
                               std::to_string(c.dailyCount) + "\n"))
      << lobby.err;
  const int coins = keys::Read(lobby.Prefs(), keys::kCoin);
  std::array<int, 4> items{};
  for (int k = 0; k < 4; ++k) items[k] = keys::Read(lobby.Prefs(), keys::ItemCount(k));

  std::string script =
      "click @OnButton_DailyBonus\nuntil-window daily_bonus\n"
      "click @OnButton_DailyBonus_Collect\nuntil-window daily_bonus_reward\n";
  if (c.doubled)
    script +=
        "click @OnButton_DailyBonus_Double\nexpect-hidden " + std::string(kDailyGift) + "Double\n";
  ASSERT_TRUE(lobby.Run(script)) << lobby.err;
  EXPECT_EQ(lobby.TextAt(std::string(kDailyGift) + "Gifts/Gift_0/Amount"), c.shownAmount);
  EXPECT_EQ(lobby.Ads().shown.size(), c.doubled ? 1u : 0u);
  ASSERT_TRUE(lobby.Run("click @OnButton_DailyBonus_Get\nuntil-window main\n")) << lobby.err;

  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kCoin), coins + c.coins);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(keys::Read(lobby.Prefs(), keys::ItemCount(k)), items[k] + c.items[k]) << "item " << k;
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kDailyCount), c.nextDailyCount);
  EXPECT_EQ(lobby.Effects("rewardclaimSound"), 1);
  // The countdown runs to midnight from the moment of the claim, a moment before now.
  EXPECT_NEAR(keys::Read(lobby.Prefs(), keys::kDailyBonusTimeCount), lobby.UntilMidnight(), 2);

  ASSERT_TRUE(lobby.Run("click @OnButton_DailyBonus\nuntil-window daily_bonus\nexpect-shown " +
                        std::string(kCalendar) + "Mask\n"))
      << lobby.err;
  for (int day = 0; day < 7; ++day) {
    const std::string label =
        lobby.TextAt(std::string(kCalendar) + "Day_" + std::to_string(day) + "/Label");
    EXPECT_EQ(label, day == c.nextDailyCount - 1 ? "Today" : "Day " + std::to_string(day + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(
    DailyRewards, DailyBonusClaim,
    testing::Values(ClaimCase{"DayTwoDoubled", 1, true, "x 2", 0, {2, 0, 0, 0}, 2},
                    ClaimCase{"DaySeven", 6, false, "30", 30, {1, 0, 0, 1}, 0}),
    test_support::CaseName<ClaimCase>);

// A doubling video closed before its end doubles nothing: the offer shows again and the claim
// gives the plain gift.
TEST(DailyRewards, ADoublingVideoClosedEarlyDoublesNothing) {
  DailyLobby lobby(engine::DateTime(2026, 3, 16, 10, 0, 0));
  ASSERT_TRUE(lobby.EnterLobby("set-pref CLEAR_LEVEL int 9\n")) << lobby.err;
  const int coins = keys::Read(lobby.Prefs(), keys::kCoin);
  lobby.Ads().grantsReward = false;
  const std::string gift = std::string(kDailyGift) + "Gifts/Gift_0/Amount ";
  ASSERT_TRUE(
      lobby.Run("click @OnButton_DailyBonus\nuntil-window daily_bonus\n"
                "click @OnButton_DailyBonus_Collect\nuntil-window daily_bonus_reward\n"
                "click @OnButton_DailyBonus_Double\nexpect-shown " +
                std::string(kDailyGift) + "Double\nexpect-text " + gift +
                "10\nclick @OnButton_DailyBonus_Get\nuntil-window main\n"))
      << lobby.err;
  EXPECT_EQ(lobby.Ads().shown.size(), 1u);
  EXPECT_EQ(lobby.Effects("getSound"), 0);
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kCoin), coins + 10);
}

// Ten seconds before midnight the claim's countdown is ten seconds; the calendar's collect
// button takes no tap then, and the daily-reward reminder is set for when it opens. Ten
// seconds on, the next gift can be collected.
TEST(DailyRewards, AClaimAtTenToMidnightWaitsTenSeconds) {
  DailyLobby lobby(engine::DateTime(2026, 3, 16, 23, 58, 0));
  ASSERT_TRUE(lobby.EnterLobby("set-pref CLEAR_LEVEL int 9\n")) << lobby.err;
  ASSERT_TRUE(
      lobby.Run("click @OnButton_DailyBonus\nuntil-window daily_bonus\n"
                "click @OnButton_DailyBonus_Collect\nuntil-window daily_bonus_reward\n"))
      << lobby.err;
  // The gift window's collect, pressed at 23:59:50 sharp.
  lobby.SetClock(engine::DateTime(2026, 3, 16, 23, 59, 50));
  auto* daily = lobby.engine.Scenes().GetActiveScene()->FindObjectOfType<game::DailyBonus>(true);
  ASSERT_NE(daily, nullptr);
  daily->OnButton_Get();
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kDailyBonusTimeCount), 10);
  EXPECT_EQ(lobby.TextAt(std::string(kCalendar) + "Mask/Label"), "DAILY BONUS IN 00:00:10");
  const auto& notifications =
      dynamic_cast<engine::TestNotifications&>(*lobby.engine.Services().notifications);
  ASSERT_FALSE(notifications.scheduled.empty());
  EXPECT_EQ(notifications.scheduled.back().id, "daily_reward");
  ASSERT_TRUE(lobby.Run("until-window main\n")) << lobby.err;
  EXPECT_FALSE(
      lobby.Run("click @OnButton_DailyBonus\nuntil-window daily_bonus\n"
                "click @OnButton_DailyBonus_Collect\n"));
  EXPECT_NE(lobby.err.find("not interactable"), std::string::npos) << lobby.err;
  // The clock ticks the countdown down; right after midnight the next day's gift opens.
  ASSERT_TRUE(lobby.Run("seconds 11\nexpect-text " + std::string(kCalendar) +
                        "Countdown/Label FREE!\nexpect-hidden " + std::string(kCalendar) +
                        "Mask\nclick @OnButton_DailyBonus_Collect\n"
                        "until-window daily_bonus_reward\n"))
      << lobby.err;
}

// The ladder's gauge rises to the new share a step a frame before the gift window opens.
TEST(DailyRewards, TheFreeCoinGaugeRisesBeforeTheGiftShows) {
  DailyLobby lobby(engine::DateTime(2026, 3, 16, 10, 0, 0));
  ASSERT_TRUE(lobby.EnterLobby()) << lobby.err;
  ASSERT_TRUE(
      lobby.Run("click @OnButton_FreeCoin\nuntil-window free_coin_alert\n"
                "click @OnButton_FreeCoin_Video\n"))
      << lobby.err;
  auto* gauge = app::FindNode(lobby.engine, std::string(kLadder) + "Gauge/Frame/Fill")
                    ->GetComponent<engine::Image>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_GT(gauge->fillAmount, 0.f);
  EXPECT_LT(gauge->fillAmount, 0.1f);
  ASSERT_TRUE(lobby.Run("expect-hidden MainPopupCanvas/FreeCoinRewardWindow\nframes 10\n"))
      << lobby.err;
  EXPECT_LT(gauge->fillAmount, 0.2f);
  ASSERT_TRUE(lobby.Run("until-window free_coin_reward\n")) << lobby.err;
  EXPECT_FLOAT_EQ(gauge->fillAmount, 0.2f);
}

// Five videos pay the five steps; the sixth is refused with the error sound and shows no video;
// on the next day of the month the ladder starts again at 10 coins.
TEST(DailyRewards, TheSixthFreeCoinVideoIsRefusedAndTheNextDayStartsAgain) {
  DailyLobby lobby(engine::DateTime(2026, 3, 16, 10, 0, 0));
  ASSERT_TRUE(lobby.EnterLobby()) << lobby.err;
  const int coins = keys::Read(lobby.Prefs(), keys::kCoin);
  // A newcomer sees the free coins at once; the daily bonus waits until level 9.
  std::string claims =
      "expect-hidden MainCanvas/Lobby/LaterFeatures/DailyBonus\n"
      "click @OnButton_FreeCoin\nuntil-window free_coin_alert\n";
  for (int n = 0; n < 5; ++n)
    claims +=
        "click @OnButton_FreeCoin_Video\nuntil-window free_coin_reward\n"
        "click @OnButton_FreeCoin_Get\nuntil-window free_coin_alert\n";
  ASSERT_TRUE(lobby.Run(claims)) << lobby.err;
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kCoin), coins + 10 + 20 + 30);
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kFreeCoin), 5);
  const int left = keys::Read(lobby.Prefs(), keys::kFreeCoinTimeCount);
  EXPECT_NEAR(left, lobby.UntilMidnight(), 2);
  EXPECT_EQ(lobby.TextAt(std::string(kLadder) + "Gauge/Count/Label"),
            game::GlobalDefine::GetTimeString(left));
  ASSERT_TRUE(lobby.Run("expect-shown " + std::string(kLadder) + "Full\n")) << lobby.err;

  // The full look takes the press: the error sound, no video, no gift.
  ASSERT_TRUE(lobby.Run("click @OnButton_FreeCoin_Video\nexpect-window free_coin_alert\n"))
      << lobby.err;
  EXPECT_EQ(lobby.Effects("errorSound"), 1);
  EXPECT_EQ(lobby.Ads().shown.size(), 5u);
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kFreeCoin), 5);

  // The next morning.
  lobby.engine.Clock().Advance(20 * 3600);
  ASSERT_TRUE(
      lobby.Run("click @OnButton_Main_Close:main\nuntil-window main\n"
                "click @OnButton_FreeCoin\nuntil-window free_coin_alert\n"
                "expect-text " +
                std::string(kLadder) +
                "Gauge/Count/Label 0/5\n"
                "click @OnButton_FreeCoin_Video\nuntil-window free_coin_reward\n"
                "expect-text " +
                std::string(kFreeGift) + "Gifts/Gift_0/Amount 10\n"))
      << lobby.err;
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kFreeCoin), 1);
  EXPECT_EQ(keys::Read(lobby.Prefs(), keys::kFreeCoinDay), 17);
}

}  // namespace
