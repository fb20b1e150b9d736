// The game's sounds: every play operation asks for its own clip, every clip ships as a file of
// its own, the music loops without a seam, and a missing clip only warns.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/AudioManager.h"
#include "common/LogLines.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/SdlAudio.h"

namespace {

namespace fs = std::filesystem;
using game::AudioManager;

const fs::path kSoundDir = fs::path(PLINKWHIRL_SOURCE_DATA_DIR) / "sound";

// An engine whose one scene holds an AudioManager, over the given sound backend.
struct Sounds {
  engine::Engine engine;
  AudioManager* audio = nullptr;

  // The backend goes in before the scene loads, so the AudioManager starts with it in place.
  // `LoadScene` runs the registered function, which sets `audio` before the constructor ends. That
  // function holds `this`, so a `Sounds` must stay where it was built.
  explicit Sounds(std::unique_ptr<engine::Audio> backend) {
    engine.SetAudio(std::move(backend));
    engine.Scenes().Register("Sounds", [this](engine::Scene& scene) {
      audio = &scene.Root().AddChild("AudioManager").AddComponent<AudioManager>();
    });
    engine.Scenes().LoadScene("Sounds");
  }
};

// Each operation of the sound table and the clip it must play.
struct Play {
  // Holds either a pointer to a member function or a lambda; `std::function` calls both with the
  // manager as the argument.
  std::function<void(AudioManager&)> run;
  std::string clip;
};

// Gives 33 entries: 19 operations with a name of their own and 4 + 3 + 7 indexed ones. A new sound
// operation needs an entry here, or neither the recording test nor the mixer test covers it. The
// background music is left out because it is recorded as music and not as an effect.
std::vector<Play> SoundTable() {
  std::vector<Play> table = {
      {&AudioManager::ScrollSoundPlay, "scrollSound"},
      {&AudioManager::PopSoundPlay, "popSound"},
      {&AudioManager::BubbleSoundPlay, "bubbleSound"},
      {&AudioManager::ShootSoundPlay, "shootSound"},
      {&AudioManager::BubbleRotateSoundPlay, "bubbleRotateSound"},
      {&AudioManager::ChainSoundPlay, "chainSound"},
      {&AudioManager::IceSoundPlay, "iceSound"},
      {&AudioManager::CloudSoundPlay, "cloudSound"},
      {&AudioManager::GlueSoundPlay, "glueSound"},
      {&AudioManager::BlackHoleSoundPlay, "blackHoleSound"},
      {&AudioManager::ErrorSoundPlay, "errorSound"},
      {&AudioManager::OutshotSoundPlay, "outshotSound"},
      {&AudioManager::FailSoundPlay, "failSound"},
      {&AudioManager::CleerLogoSoundPlay, "cleerLogoSound"},
      {&AudioManager::CleerFireSoundPlay, "cleerFireSound"},
      {&AudioManager::ClickSoundPlay, "clickSound"},
      {&AudioManager::GetSoundPlay, "getSound"},
      {&AudioManager::RewardopenSoundPlay, "rewardopenSound"},
      {&AudioManager::RewardclaimSoundPlay, "rewardclaimSound"},
  };
  // The index is captured by value, since the lambdas run long after the loop variable is gone.
  for (int k = 0; k < 4; ++k)
    table.push_back({[k](AudioManager& a) { a.SpecialBubbleSoundPlay(k); },
                     "specialBubbleSound_" + std::to_string(k)});
  for (int k = 0; k < 3; ++k)
    table.push_back(
        {[k](AudioManager& a) { a.StarSoundPlay(k); }, "starSound_" + std::to_string(k)});
  for (int k = 0; k < 7; ++k)
    table.push_back(
        {[k](AudioManager& a) { a.BS3_SoundPlay(k); }, "bubbleShooter3_SFX_" + std::to_string(k)});
  return table;
}

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so callers
// check that it exists first.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AudioManager, EveryOperationPlaysItsOwnShippedClip) {
  auto recording = std::make_unique<engine::RecordingAudio>();
  engine::RecordingAudio& heard = *recording;
  Sounds s(std::move(recording));
  std::set<std::string> files;
  for (const Play& play : SoundTable()) {
    heard.effects.clear();
    play.run(*s.audio);
    // Comparing the whole list also catches an operation that plays a second clip or plays its own
    // twice.
    EXPECT_EQ(heard.EffectClips(), std::vector<std::string>{play.clip});
    fs::path file = kSoundDir / (play.clip + ".wav");
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    // `insert` reports false when the same bytes are already in the set, so two names for one
    // copied sound fail here.
    EXPECT_TRUE(files.insert(Contents(file)).second) << play.clip << " repeats another clip";
  }
  s.audio->BGMSoundPlay();
  EXPECT_EQ(heard.music, std::vector<std::string>{"bgmSound"});
  EXPECT_TRUE(fs::is_regular_file(kSoundDir / "bgmSound.wav"));
}

TEST(AudioManager, IndexesOutsideTheTablePlayNothing) {
  auto recording = std::make_unique<engine::RecordingAudio>();
  engine::RecordingAudio& heard = *recording;
  Sounds s(std::move(recording));
  // Each pair tests the index just below the table and the one just past its end: special sounds
  // run from 0 to 3, stars from 0 to 2 and the last group from 0 to 6.
  for (int k : {-1, 4}) s.audio->SpecialBubbleSoundPlay(k);
  for (int k : {-1, 3}) s.audio->StarSoundPlay(k);
  for (int k : {-1, 7}) s.audio->BS3_SoundPlay(k);
  EXPECT_TRUE(heard.effects.empty());
  // Each index has its own volume, read when the sound is played, so a change made after the scene
  // started still takes effect.
  s.audio->bubble3Volume[4] = 0.4f;
  s.audio->BS3_SoundPlay(4);
  ASSERT_EQ(heard.effects.size(), 1u);
  EXPECT_FLOAT_EQ(heard.effects[0].volume, 0.4f);
}

class ShippedSoundTest : public ::testing::Test {
 protected:
  // The dummy driver lets the mixer open on a machine without a sound device. The last argument,
  // 0, keeps a driver already chosen in the environment. It has to be set before `Open` reads it.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// Decodes on the real mixer: an error log means a clip would be silent in the game.
TEST_F(ShippedSoundTest, EveryClipDecodesAndTheMusicLoops) {
  auto backend = std::make_unique<engine::SdlAudio>();
  // Moving the `unique_ptr` hands over ownership but leaves the object in place, so this reference
  // stays good while the engine holds the backend.
  engine::SdlAudio& mixer = *backend;
  ASSERT_TRUE(mixer.Open());
  Sounds s(std::move(backend));
  mixer.LoadClips(kSoundDir);
  LogLines log;
  for (const Play& play : SoundTable()) play.run(*s.audio);
  s.audio->BGMSoundPlay();
  EXPECT_EQ(mixer.CurrentMusic(), "bgmSound");
  EXPECT_EQ(log.Count(engine::log::Level::Error), 0);
  // A clip the mixer does not know gives a warning and not an error, as the end of this test
  // shows, so both counts must be zero.
  EXPECT_EQ(log.Count(engine::log::Level::Warning), 0);

  // This comes after the counts because it causes a warning on purpose.
  s.audio->clickSound = "noSuchClip";
  s.audio->ClickSoundPlay();
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "unknown clip \"noSuchClip\""));
}

// The music is 20 to 40 s of mono 16-bit sound whose last sample steps into its first no
// further than neighbours inside it do: the loop has no click.
TEST_F(ShippedSoundTest, TheMusicJoinsItsEndToItsStart) {
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ASSERT_TRUE(SDL_LoadWAV((kSoundDir / "bgmSound.wav").c_str(), &format, &data, &bytes))
      << SDL_GetError();
  // SDL allocates the samples, and they must go back through `SDL_FreeWAV`. Owning them here frees
  // them even when one of the assertions below ends the test early.
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, SDL_FreeWAV);
  // Format and channel count must be settled before the cast: only for 16-bit mono is a sample two
  // bytes and `bytes / 2` the number of frames.
  ASSERT_EQ(format.format, AUDIO_S16LSB);
  ASSERT_EQ(format.channels, 1);
  const auto* samples = reinterpret_cast<const Sint16*>(data);
  const size_t count = bytes / 2;
  double seconds = static_cast<double>(count) / format.freq;
  EXPECT_GE(seconds, 20);
  EXPECT_LE(seconds, 40);
  int largestStep = 0;
  // The samples are promoted to `int` before the subtraction, so even a full swing from -32768 to
  // 32767 gives 65535 without overflow.
  for (size_t i = 1; i < count; ++i)
    largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
  int seam = std::abs(samples[0] - samples[count - 1]);
  // The bound is a quarter of the largest step inside the music: if that is 4000, the seam must be
  // below 1000.
  EXPECT_LT(seam, largestStep / 4) << "seam step " << seam << ", largest inside " << largestStep;
}

}  // namespace
