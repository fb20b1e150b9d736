#pragma once
// Sound through SDL_mixer. Without a usable audio device it logs one warning and stays silent.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudio : public Audio {
 public:
  /// Opens the audio device; on failure the object is a silent backend (Open() is false).
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Clips are decoded on first use and kept; a later call adds to (or replaces) the names.
  int LoadClips(const std::filesystem::path& folder) override;
  void PlayEffect(std::string_view clip, float volume = 1.f) override;
  void PlayMusic(std::string_view clip) override;
  void StopMusic() override;

  /// True when the device opened and sound is heard.
  bool Open() const { return open_; }
  /// Effects sounding now (overlapping one-shots each take a channel).
  int EffectsPlaying() const;
  /// The clip looping on the music channel, empty when none.
  const std::string& CurrentMusic() const { return currentMusic_; }

 protected:
  void OnMuteChanged() override;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct MusicDeleter {
    void operator()(Mix_Music* music) const;
  };

  /// The file of a clip, or null after warning once about an unknown name.
  const std::filesystem::path* Find(std::string_view clip);

  bool open_ = false;
  std::map<std::string, std::filesystem::path, std::less<>> files_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> chunks_;
  std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>, std::less<>> music_;
  std::set<std::string, std::less<>> warned_;
  std::string currentMusic_;
};

}  // namespace engine
