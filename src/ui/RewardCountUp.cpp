#include "ui/RewardCountUp.h"

#include <cstdint>

#include "common/AudioManager.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

namespace game {

std::string WithNumber(const std::string& format, int number) {
  std::string text = format;
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

engine::Routine Co_CountUp(engine::Text& label, int from, int to, std::string format,
                           AudioManager* audio) {
  // One value a frame, taken from the real time gone by: frames are fixed steps, so the count
  // ends on the last frame of its time whatever the amount.
  const int frames = static_cast<int>(kCountUpSeconds / engine::Time::kFrameSeconds + 0.5);
  for (int frame = 1; frame <= frames; ++frame) {
    co_await engine::NextFrame{};
    const int64_t value = from + (int64_t{to} - from) * frame / frames;
    label.SetText(WithNumber(format, static_cast<int>(value)));
  }
  if (audio) audio->RewardclaimSoundPlay();
}

}  // namespace game
