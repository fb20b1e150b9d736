// The settings page: the four stored switches with their indicators, sounds and channels, the
// music that is only ever muted, and the outside links.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/AudioManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"
#include "session/GameManager.h"
#include "ui/MainButtonManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace {

using game::UIManager;

// Builds a bare scene with audio, game and UI managers, then drives the settings page through
// direct UIManager calls. Each test stores prefs, calls OptionSet or a switch, and reads the
// outcome from recording doubles: audio for mutes and clips, haptics for vibrations, the URL
// opener for links, and `agreed` for the push consent. Nothing here needs a layout, because the
// indicator lists are filled by hand.
class SettingsTest : public testing::Test {
 protected:
  SettingsTest() {
    auto sound = std::make_unique<engine::RecordingAudio>();
    // The raw pointer has to be taken before the move: the engine owns the recorder afterwards,
    // and the tests only look at it through `audio`.
    audio = sound.get();
    engine.SetAudio(std::move(sound));
    engine.Scenes().Register("02.GameScene", [](engine::Scene&) {});
    engine::Node& root = engine.Scenes().LoadScene("02.GameScene")->Root();
    audioManager = context.audio =
        &root.AddChild("AudioManager").AddComponent<game::AudioManager>();
    context.gameManager = &root.AddChild("GameManager").AddComponent<game::GameManager>();
    engine.Step();  // the scene start

    ui = &root.AddChild("UIManager").AddComponent<UIManager>(context);
    ui->pushAgree = [this](bool agree) { agreed.push_back(agree); };
    // Each list holds one real node, which the tests read at index 0, and one null that OptionSet
    // and the switches have to pass over.
    for (auto* list : {&ui->soundOnObject, &ui->soundOffObject, &ui->bgmOnObject, &ui->bgmOffObject,
                       &ui->vibrationOnObject, &ui->vibrationOffObject, &ui->notificationOnObject,
                       &ui->notificationOffObject})
      *list = {&root.AddChild("Indicator"), nullptr};  // a missing indicator is skipped
  }

  engine::PrefsStore& Prefs() { return engine.Prefs(); }
  // The casts here and in the two helpers below are unchecked, so they hold only while the
  // engine's services are the test implementations.
  engine::TestHaptics& Haptics() {
    return static_cast<engine::TestHaptics&>(*engine.Services().haptics);
  }
  engine::DeviceFacts& Device() {
    return static_cast<engine::TestDeviceInfo&>(*engine.Services().device).facts;
  }
  const std::vector<std::string>& Opened() {
    return static_cast<engine::TestUrlOpener&>(*engine.Services().urls).opened;
  }

  // Members are destroyed in reverse order, so `context` must stay declared above `engine`.
  game::SceneContext context;  // outlives the scene that keeps it
  engine::Engine engine;
  engine::RecordingAudio* audio = nullptr;
  game::AudioManager* audioManager = nullptr;
  UIManager* ui = nullptr;
  std::vector<bool> agreed;
};

/// A switch as the settings page sees it.
struct SwitchCase {
  const char* key;
  // Pointers to members let one loop run the same checks on any switch through `ui->*`.
  bool UIManager::*mirror;
  std::vector<engine::Node*> UIManager::*onObjects;
  std::vector<engine::Node*> UIManager::*offObjects;
  void (UIManager::*flip)();
};

// A switch tested by key below needs a row here, because the lookup by key dereferences its result
// without checking for a miss.
const SwitchCase kSwitches[] = {
    {"SOUND_ON", &UIManager::soundOn, &UIManager::soundOnObject, &UIManager::soundOffObject,
     &UIManager::SoundOnOff},
    {"MUSIC_ON", &UIManager::bgmOn, &UIManager::bgmOnObject, &UIManager::bgmOffObject,
     &UIManager::MusicOnOff},
    {"VIBRATION_ON", &UIManager::vibrationOn, &UIManager::vibrationOnObject,
     &UIManager::vibrationOffObject, &UIManager::VibrationOnOff},
    {"NOTIFICATION_ON", &UIManager::notificationOn, &UIManager::notificationOnObject,
     &UIManager::notificationOffObject, &UIManager::NotificationOnOff},
};

TEST_F(SettingsTest, OptionSetReadsOnlyOneAsOn) {
  for (const SwitchCase& s : kSwitches) {
    for (std::optional<int> stored : {std::optional<int>{}, {1}, {0}, {7}}) {
      // Wiping the prefs leaves the other three switches absent, and therefore on, whichever row
      // ran before.
      Prefs().DeleteAll();
      if (stored) Prefs().SetInt(s.key, *stored);
      ui->OptionSet();
      // An absent key counts as on, while a stored 7 counts as off just as 0 does.
      const bool on = !stored || *stored == 1;
      SCOPED_TRACE(std::string(s.key) + " = " + (stored ? std::to_string(*stored) : "absent"));
      EXPECT_EQ(ui->*s.mirror, on);
      EXPECT_EQ((ui->*s.onObjects)[0]->ActiveSelf(), on);
      EXPECT_EQ((ui->*s.offObjects)[0]->ActiveSelf(), !on);
      // Mutes and consent are compared with the page's own mirrors, not with `on`, since the row
      // may be about another switch: with VIBRATION_ON at 0, sound and music are on and neither is
      // muted.
      EXPECT_EQ(audio->EffectsMuted(), !ui->soundOn);
      EXPECT_EQ(audio->MusicMuted(), !ui->bgmOn);
      EXPECT_EQ(agreed.back(), ui->notificationOn);
    }
  }
}

TEST_F(SettingsTest, SwitchesStoreTheFlipAndSignalOnlySwitchingOn) {
  struct Case {
    const char* key;
    int before;
    int after;
    std::vector<std::string> sounds;
    int mediumVibrations;
  };
  // Switching off is silent throughout. Switching on plays popSound for sound and notifications,
  // gives one medium vibration for vibration, and nothing for music.
  const std::vector<Case> cases = {
      {"SOUND_ON", 1, 0, {}, 0},        {"SOUND_ON", 0, 1, {"popSound"}, 0},
      {"MUSIC_ON", 1, 0, {}, 0},        {"MUSIC_ON", 0, 1, {}, 0},
      {"MUSIC_ON", 7, 1, {}, 0},  // anything but 1 is off
      {"VIBRATION_ON", 1, 0, {}, 0},    {"VIBRATION_ON", 0, 1, {}, 1},
      {"NOTIFICATION_ON", 1, 0, {}, 0}, {"NOTIFICATION_ON", 0, 1, {"popSound"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.before));
    Prefs().DeleteAll();
    Prefs().SetInt(c.key, c.before);
    ui->OptionSet();
    // Cleared after OptionSet, so only what the flip itself causes is counted.
    audio->effects.clear();
    Haptics().medium = 0;
    const SwitchCase& s =
        *std::find_if(std::begin(kSwitches), std::end(kSwitches),
                      [&](const SwitchCase& k) { return std::string_view(k.key) == c.key; });
    std::invoke(s.flip, ui);
    // The fallback of -1 matches neither 0 nor 1, so a flip that stores nothing fails here.
    EXPECT_EQ(Prefs().GetInt(c.key, -1), c.after);
    EXPECT_EQ(ui->*s.mirror, c.after == 1);
    EXPECT_EQ(audio->EffectClips(), c.sounds);
    // For SOUND_ON going from 0 to 1 this fixes an order: effects must be unmuted before popSound
    // is played.
    for (const auto& effect : audio->effects) EXPECT_FALSE(effect.muted);  // audible
    EXPECT_EQ(Haptics().medium, c.mediumVibrations);
  }
}

TEST_F(SettingsTest, MusicStartsOnceAndIsOnlyEverMuted) {
  ui->Initialize();
  audioManager->BGMSoundPlay();
  ui->MusicOnOff();
  EXPECT_TRUE(audio->MusicMuted());
  EXPECT_EQ(audio->currentMusic, "bgmSound");  // still playing, silently
  ui->MusicOnOff();
  EXPECT_FALSE(audio->MusicMuted());
  // A single entry after muting and unmuting shows that the track was not started again.
  EXPECT_EQ(audio->music, std::vector<std::string>{"bgmSound"});
  EXPECT_EQ(audio->stops, 0);
}

TEST_F(SettingsTest, LinksOpenTheStoreAndTheLegalPagesInTheDevicesLanguage) {
  struct Case {
    const char* device;
    void (UIManager::*open)();
    std::string url;
  };
  // Korean gets its own legal pages, while a Japanese device falls back to the English ones.
  const std::vector<Case> cases = {
      {"en", &UIManager::ReviewURLOpen,
       "https://plinkwhirl.example/store/details?id=com.plinkwhirl.game"},
      {"ko", &UIManager::OpenTermsOfService, "https://plinkwhirl.example/ko/terms"},
      {"ja", &UIManager::OpenTermsOfService, "https://plinkwhirl.example/en/terms"},
      {"ko", &UIManager::OpenPrivacyPolicy, "https://plinkwhirl.example/ko/privacy"},
      {"", &UIManager::OpenPrivacyPolicy, "https://plinkwhirl.example/en/privacy"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Device().language = cases[i].device;
    std::invoke(cases[i].open, ui);
    // The opener's list grows by one per case, so case i leaves i + 1 entries. The assert also
    // keeps back() from running on an empty list.
    ASSERT_EQ(Opened().size(), i + 1) << cases[i].device;
    EXPECT_EQ(Opened().back(), cases[i].url) << cases[i].device;
  }
}

// Every link of the settings page and the rate popup, and the maker's page: when the system
// cannot open it, the player is told for a while; when it opens, nothing shows.
TEST_F(SettingsTest, ALinkThatCannotBeOpenedShowsTheNoticeForAWhile) {
  engine::Node& notice = engine.Scenes().GetActiveScene()->Root().AddChild("LinkNotice");
  notice.AddChild("Popup");
  notice.SetActive(false);
  ui->linkNotice = &notice;
  game::SceneContext context;
  // The button manager gets the same UIManager through this context, so its link raises the same
  // notice as the settings links.
  context.ui = ui;
  auto& buttons = notice.AddChild("Buttons").AddComponent<game::MainButtonManager>(context);
  const std::vector<std::pair<const char*, std::function<void()>>> links = {
      {"review", [this] { ui->ReviewURLOpen(); }},
      {"terms", [this] { ui->OpenTermsOfService(); }},
      {"privacy", [this] { ui->OpenPrivacyPolicy(); }},
      {"feedback", [this] { ui->SendMail(); }},
      {"more games", [&buttons] { buttons.OnButton_MoreGames(); }},
  };
  auto& opener = static_cast<engine::TestUrlOpener&>(*engine.Services().urls);
  for (const auto& [name, open] : links) {
    SCOPED_TRACE(name);
    opener.opens = true;
    open();
    // One frame passes before the check, so a notice raised a frame late would be caught too.
    engine.Step();
    EXPECT_FALSE(notice.ActiveSelf());
    opener.opens = false;
    open();
    EXPECT_TRUE(notice.ActiveSelf());
    // The two runs bracket the limit: 0.1 s before linkNoticeSeconds the notice still shows, and
    // 0.1 s after it is gone.
    engine.RunSeconds(ui->linkNoticeSeconds - 0.1);
    EXPECT_TRUE(notice.ActiveSelf());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(notice.ActiveSelf());
  }
  // Refused links are recorded as well: five links, each tried once with success and once without,
  // make ten entries.
  EXPECT_EQ(Opened().size(), 2 * links.size());
}

TEST_F(SettingsTest, FeedbackMailNamesDeviceSystemVersionAndGroup) {
  Device().model = "Pixel 9";
  Device().operatingSystem = "Android 15";
  Device().appVersion = "1.2.3";
  // The expected text stops right before the group letter, so the version reads "v1.2.3-A" or
  // "v1.2.3-B". Line breaks are CR LF pairs, written %0D%0A.
  const std::string start =
      "mailto:support@plinkwhirl.example?subject=Plinkwhirl%20CS%20Report&body="
      "Please%20write%20your%20questions.%0D%0A%0D%0A%0D%0A%0D%0ADevice%20%3A%20Pixel%209"
      "%0D%0AOS%20%3A%20Android%2015%0D%0AVersion%20%3A%20v1.2.3-";
  // No group is stored yet, and the mail then names group A.
  ui->SendMail();
  Prefs().SetString("AB_TEST_GROUP", "");
  ui->SendMail();
  Prefs().SetString("AB_TEST_GROUP", "B");
  ui->SendMail();
  EXPECT_EQ(Opened(), (std::vector<std::string>{start + "A", start + "A", start + "B"}));
}

TEST(EscapeURL, EscapesAllButUnreservedAndSpacesAsPercent20) {
  // Text outside ASCII is escaped byte by byte in UTF-8: é gives two escapes and 한 gives three. A
  // literal plus becomes %2B, so it cannot be read as a space.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},           {"Az09-_.~", "Az09-_.~"},
      {"a b", "a%20b"},  // never "+"
      {"a+b", "a%2Bb"},   {"?&=#%/:@", "%3F%26%3D%23%25%2F%3A%40"},
      {"\r\n", "%0D%0A"}, {"é한", "%C3%A9%ED%95%9C"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UIManager::EscapeURL(in), out) << in;
}

}  // namespace
