#pragma once
// Sound: one effects channel of overlapping one-shots and one looping music channel.
// (Placeholder: the SDL_mixer audio replaces this.)

#include <string_view>

namespace engine {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void PlayEffect(std::string_view /*clip*/) {}
  virtual void PlayMusic(std::string_view /*clip*/) {}
};

}  // namespace engine
