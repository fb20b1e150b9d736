#pragma once
// Sound: one effects channel of overlapping one-shots and one looping music channel, each
// mutable. This base class is the silent backend (headless runs, machines without sound).
//
// Muting the music keeps it playing silently, so unmuting resumes where the music is now
// rather than restarting the loop: players switching music back on expect the tune to carry on.

#include <filesystem>
#include <string_view>

namespace engine {

class Audio {
 public:
  virtual ~Audio() = default;

  /// Indexes the .wav and .ogg files of a folder as clips named by file name without extension;
  /// returns how many were found (0 here and for a missing folder, which is logged).
  virtual int LoadClips(const std::filesystem::path& /*folder*/) { return 0; }
  /// Plays a clip once on the effects channel at volume 0..1; effects overlap. Nothing while
  /// effects are muted; an unknown clip logs one warning per name.
  virtual void PlayEffect(std::string_view /*clip*/, float /*volume*/ = 1.f) {}
  /// Loops a clip on the music channel without a gap; the clip already playing carries on.
  virtual void PlayMusic(std::string_view /*clip*/) {}
  /// Stops the music; the next PlayMusic starts from the beginning.
  virtual void StopMusic() {}

  /// Silences the effects channel, including effects that are sounding now.
  void SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    OnMuteChanged();
  }
  /// Silences the music channel; the music keeps its place (see above).
  void SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    OnMuteChanged();
  }
  bool EffectsMuted() const { return effectsMuted_; }
  bool MusicMuted() const { return musicMuted_; }

 protected:
  /// Called after either switch changed, to apply it to the device.
  virtual void OnMuteChanged() {}

 private:
  bool effectsMuted_ = false;
  bool musicMuted_ = false;
};

}  // namespace engine
