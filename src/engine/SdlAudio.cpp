/*
 * Plays overlapping effects and one looping music track by clip name. LoadClips only records which
 * file a name stands for; the first play decodes it and keeps the result in a cache that later
 * plays reuse. PlayEffect and PlayMusic look the name up before they test for a device, so unknown
 * names are reported even on a silent backend. Muting acts on the mixer's volumes, and a muted
 * effect is not started at all.
 */
#include "engine/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

// Enough overlapping one-shots for a cascade of pops.
constexpr int kEffectChannels = 24;

bool IsClipFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".wav" || ext == ".ogg";
}

int MixerVolume(float volume) {
  // Values outside 0..1 are clamped first; 0.5 gives 64 of the mixer's 128 steps.
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}
void SdlAudio::MusicDeleter::operator()(Mix_Music* music) const {
  Mix_FreeMusic(music);
}

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning("Audio: no audio subsystem ({}); playing silently", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warning("Audio: no sound device ({}); playing silently", Mix_GetError());
    // Undoes the init above here, because the destructor does nothing while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kEffectChannels);
  open_ = true;
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  // Clips go before the device that plays them.
  music_.clear();
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClips(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) {
    log::Error("Audio: cannot read the clip folder {}: {}", folder.string(), error.message());
    return 0;
  }
  int count = 0;
  for (const auto& entry : it) {
    if (!entry.is_regular_file() || !IsClipFile(entry.path())) continue;
    std::string name = entry.path().stem().string();
    // Drops the old decode so that a replaced file is read again at its next play. The current
    // music keeps its decode, since freeing a playing track would stop it.
    chunks_.erase(name);
    if (name != currentMusic_) music_.erase(name);
    files_[name] = entry.path();
    ++count;
  }
  return count;
}

const std::filesystem::path* SdlAudio::Find(std::string_view clip) {
  auto it = files_.find(clip);
  if (it != files_.end()) return &it->second;
  if (warned_.emplace(clip).second) log::Warning("Audio: unknown clip \"{}\"", clip);
  return nullptr;
}

void SdlAudio::PlayEffect(std::string_view clip, float volume) {
  const std::filesystem::path* file = Find(clip);
  if (!file || !open_ || EffectsMuted()) return;
  auto it = chunks_.find(clip);
  if (it == chunks_.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) {
      log::Error("Audio: cannot decode {}: {}", file->string(), Mix_GetError());
      // Later plays of this clip now take the unknown-name path instead of decoding again each
      // time. The pointer file refers into files_, so it must not be used after this erase.
      files_.erase(files_.find(clip));
      return;
    }
    it = chunks_.emplace(std::string(clip), chunk).first;
  }
  // The chunk carries the clip's volume, so overlapping plays of one clip agree.
  Mix_VolumeChunk(it->second.get(), MixerVolume(volume));
  Mix_PlayChannel(-1, it->second.get(), 0);  // every channel busy: this one-shot is dropped
}

void SdlAudio::PlayMusic(std::string_view clip) {
  const std::filesystem::path* file = Find(clip);
  if (!file || !open_) return;
  // Asking for the track that is already running lets it run on instead of restarting it.
  if (clip == currentMusic_ && Mix_PlayingMusic()) return;
  auto it = music_.find(clip);
  if (it == music_.end()) {
    Mix_Music* music = Mix_LoadMUS(file->string().c_str());
    if (!music) {
      log::Error("Audio: cannot decode {}: {}", file->string(), Mix_GetError());
      return;
    }
    it = music_.emplace(std::string(clip), music).first;
  }
  if (Mix_PlayMusic(it->second.get(), -1) != 0) {
    log::Error("Audio: cannot play {}: {}", file->string(), Mix_GetError());
    return;
  }
  currentMusic_ = clip;
  // Applies the mute state to the new track, so music started while muted runs at volume 0.
  OnMuteChanged();
}

void SdlAudio::StopMusic() {
  if (open_) Mix_HaltMusic();
  currentMusic_.clear();
}

int SdlAudio::EffectsPlaying() const {
  return open_ ? Mix_Playing(-1) : 0;
}

void SdlAudio::OnMuteChanged() {
  if (!open_) return;
  // Channel volume multiplies with the chunk volume set in PlayEffect, so unmuting brings back
  // each clip's own level.
  Mix_Volume(-1, EffectsMuted() ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(MusicMuted() ? 0 : MIX_MAX_VOLUME);
}

}  // namespace engine
