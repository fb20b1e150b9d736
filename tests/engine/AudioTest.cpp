/*
 * Checks sound output at three levels: a real mixer on SDL's dummy driver, the silent base class,
 * and a double that records requests. The fixture writes a small sine clip into a temporary folder
 * and opens the device before each test; the tests then load the folder and play the clip by its
 * name without the extension. The SDL driver is chosen through an environment variable that the
 * whole process shares, so it must be set before a device is opened and put back after a test
 * changes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

#include "engine/RecordingAudio.h"
#include "engine/SdlAudio.h"

namespace {

namespace fs = std::filesystem;

// Writes the value's bytes as they lie in memory. The explicit type at each call fixes the field
// width, which the header layout depends on.
template <class T>
void Put(std::ofstream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);  // the machine is little-endian
}

// A mono 16-bit sine, long enough to still sound while the test looks at the channels.
void WriteSine(const fs::path& file, double seconds) {
  // For 2 seconds this gives 44,100 samples, so 88,200 data bytes, and a RIFF size of 36 + 88,200
  // = 88,236, because that size leaves out the first eight bytes.
  const uint32_t rate = 22050;
  const auto samples = static_cast<uint32_t>(rate * seconds);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  Put<uint32_t>(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  Put<uint32_t>(out, 16);
  Put<uint16_t>(out, 1);  // PCM
  Put<uint16_t>(out, 1);  // mono
  Put<uint32_t>(out, rate);
  Put<uint32_t>(out, rate * 2);
  Put<uint16_t>(out, 2);
  Put<uint16_t>(out, 16);
  out.write("data", 4);
  Put<uint32_t>(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    Put<int16_t>(out, static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate)));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  // The last argument of 0 keeps a driver that is already set, so the environment can still choose
  // another one.
  static void SetUpTestSuite() {
    // CTest only passes the first of the test environment variables on: make sure of this one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder,
    // which TearDown deletes.
    folder_ = fs::temp_directory_path() / ("plinkwhirl-audio-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    WriteSine(folder_ / "pop.wav", 2.0);
    // A second file that is not a clip, so a loader that counted every file would return 2 instead
    // of 1.
    std::ofstream(folder_ / "notes.txt") << "not a clip";
    ASSERT_TRUE(audio_.Open()) << "SDL_AUDIODRIVER=dummy should give a device";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  engine::SdlAudio audio_;  // opened after SetUpTestSuite chose the driver
};

TEST_F(SdlAudioTest, LoadsClipsByFileName) {
  EXPECT_EQ(audio_.LoadClips(folder_), 1);
  EXPECT_EQ(audio_.LoadClips(folder_ / "missing"), 0);
}

TEST_F(SdlAudioTest, EffectsOverlapAndMuteSilencesThem) {
  audio_.LoadClips(folder_);
  audio_.PlayEffect("pop");
  audio_.PlayEffect("pop", 0.5f);
  EXPECT_EQ(audio_.EffectsPlaying(), 2);

  audio_.SetEffectsMuted(true);
  EXPECT_TRUE(audio_.EffectsMuted());
  audio_.PlayEffect("pop");
  // The two effects started earlier still count as playing, so muting silences them without
  // stopping them.
  EXPECT_EQ(audio_.EffectsPlaying(), 2) << "a muted channel starts nothing new";
  audio_.SetEffectsMuted(false);
  EXPECT_FALSE(audio_.EffectsMuted());
}

TEST_F(SdlAudioTest, MusicLoopsOnceAndKeepsPlayingWhenMuted) {
  audio_.LoadClips(folder_);
  audio_.PlayMusic("pop");
  audio_.PlayMusic("pop");
  EXPECT_EQ(audio_.CurrentMusic(), "pop");
  audio_.SetMusicMuted(true);
  EXPECT_TRUE(audio_.MusicMuted());
  // Muting leaves the current track in place; StopMusic is what clears the name.
  EXPECT_EQ(audio_.CurrentMusic(), "pop");
  audio_.StopMusic();
  EXPECT_EQ(audio_.CurrentMusic(), "");
}

// Effects and music share the memory of names already warned about: three requests for ghost, two
// as effects and one as music, give one line, while another name gets its own.
TEST_F(SdlAudioTest, UnknownClipWarnsOncePerName) {
  testing::internal::CaptureStderr();
  audio_.PlayEffect("ghost");
  audio_.PlayEffect("ghost");
  audio_.PlayMusic("ghost");
  audio_.PlayEffect("other");
  std::string log = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& needle) {
    int n = 0;
    for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("unknown clip \"ghost\""), 1);
  EXPECT_EQ(count("unknown clip \"other\""), 1);
  EXPECT_EQ(audio_.EffectsPlaying(), 0);
}

TEST(Audio, NoDeviceFallsBackToSilence) {
  const char* before = getenv("SDL_AUDIODRIVER");
  // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
  std::string saved = before ? before : "dummy";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner scope destroys this object before the driver variable is restored. Calls after a
    // failed Open must do nothing.
    engine::SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    audio.PlayEffect("pop");
    audio.PlayMusic("bgm");
    audio.SetMusicMuted(true);
    EXPECT_EQ(audio.EffectsPlaying(), 0);
  }
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

// The base class plays nothing but still remembers both mute settings.
TEST(Audio, SilentBackendIsSafeToCall) {
  engine::Audio audio;
  EXPECT_EQ(audio.LoadClips("/nowhere"), 0);
  audio.PlayEffect("pop");
  audio.PlayMusic("bgm");
  audio.StopMusic();
  audio.SetMusicMuted(true);
  audio.SetEffectsMuted(true);
  EXPECT_TRUE(audio.MusicMuted());
  EXPECT_TRUE(audio.EffectsMuted());
}

TEST(Audio, RecordingDoubleRecordsRequests) {
  engine::RecordingAudio audio;
  audio.PlayEffect("pop");
  audio.SetEffectsMuted(true);
  audio.PlayEffect("shoot", 0.4f);
  audio.PlayMusic("bgm");
  EXPECT_EQ(audio.EffectClips(), (std::vector<std::string>{"pop", "shoot"}));
  // The double keeps a request made while muted and stores the mute state of that moment along
  // with the volume.
  EXPECT_EQ(audio.effects[1], (engine::RecordingAudio::Effect{"shoot", 0.4f, true}));
  EXPECT_EQ(audio.currentMusic, "bgm");
}

}  // namespace
