#pragma once
// A test double for game tests: records every sound request instead of playing it.

#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

class RecordingAudio : public Audio {
 public:
  struct Effect {
    std::string clip;
    float volume = 1.f;
    bool muted = false;  // the effects channel was muted when it was asked for
    bool operator==(const Effect&) const = default;
  };

  int LoadClips(const std::filesystem::path& folder) override {
    folders.push_back(folder);
    return 0;
  }
  void PlayEffect(std::string_view clip, float volume = 1.f) override {
    effects.push_back({std::string(clip), volume, EffectsMuted()});
  }
  void PlayMusic(std::string_view clip) override {
    music.emplace_back(clip);
    currentMusic = clip;
  }
  void StopMusic() override {
    ++stops;
    currentMusic.clear();
  }

  /// The effect names asked for, in order (muted ones included).
  std::vector<std::string> EffectClips() const {
    std::vector<std::string> names;
    for (const Effect& e : effects) names.push_back(e.clip);
    return names;
  }

  std::vector<std::filesystem::path> folders;
  std::vector<Effect> effects;
  std::vector<std::string> music;  // every PlayMusic request, repeats included
  std::string currentMusic;        // empty when stopped or never started
  int stops = 0;
};

}  // namespace engine
