#pragma once
// The game's sounds: one play operation per clip. Each field holds the clip's name (the file
// data/sound/<name>.wav); every operation plays its clip once on the effects channel, so muting
// the effects silences them all.

#include <array>
#include <string>

#include "engine/Component.h"

namespace game {

class AudioManager : public engine::Component {
 public:
  std::string scrollSound = "scrollSound";
  std::string popSound = "popSound";
  std::string bubbleSound = "bubbleSound";
  std::string shootSound = "shootSound";
  /// By item number: 0 bomb, 1 rainbow, 2 lightning, 3 laser.
  std::array<std::string, 4> specialBubbleSound{"specialBubbleSound_0", "specialBubbleSound_1",
                                                "specialBubbleSound_2", "specialBubbleSound_3"};
  /// By star: the k-th star shown.
  std::array<std::string, 3> starSound{"starSound_0", "starSound_1", "starSound_2"};
  std::string bubbleRotateSound = "bubbleRotateSound";
  std::string chainSound = "chainSound";
  std::string iceSound = "iceSound";
  std::string cloudSound = "cloudSound";
  std::string glueSound = "glueSound";
  std::string blackHoleSound = "blackHoleSound";
  /// Special-bubble changes: 0 curtain, 1 mask, 2 and 5 colour change, 4 turning to glue, 6 UFO.
  std::array<std::string, 7> bubbleShooter3_SFX{"bubbleShooter3_SFX_0", "bubbleShooter3_SFX_1",
                                                "bubbleShooter3_SFX_2", "bubbleShooter3_SFX_3",
                                                "bubbleShooter3_SFX_4", "bubbleShooter3_SFX_5",
                                                "bubbleShooter3_SFX_6"};
  std::array<float, 7> bubble3Volume{1, 1, 1, 1, 1, 1, 1};
  std::string errorSound = "errorSound";
  std::string outshotSound = "outshotSound";
  std::string failSound = "failSound";
  std::string cleerLogoSound = "cleerLogoSound";
  std::string cleerFireSound = "cleerFireSound";
  std::string clickSound = "clickSound";
  std::string getSound = "getSound";
  std::string rewardopenSound = "rewardopenSound";
  std::string rewardclaimSound = "rewardclaimSound";
  std::string bgmSound = "bgmSound";

  void ScrollSoundPlay();
  void PopSoundPlay();
  void BubbleSoundPlay();
  void ShootSoundPlay();
  /// The booster sound of item num; a number outside 0..3 plays nothing.
  void SpecialBubbleSoundPlay(int num);
  /// The sound of the num-th star (0..2); another number plays nothing.
  void StarSoundPlay(int num);
  void BubbleRotateSoundPlay();
  void ChainSoundPlay();
  void IceSoundPlay();
  void CloudSoundPlay();
  void GlueSoundPlay();
  void BlackHoleSoundPlay();
  /// Special-bubble change sound index at its own volume; an index outside 0..6 plays nothing.
  void BS3_SoundPlay(int index);
  void ErrorSoundPlay();
  void OutshotSoundPlay();
  void FailSoundPlay();
  void CleerLogoSoundPlay();
  void CleerFireSoundPlay();
  void ClickSoundPlay();
  void GetSoundPlay();
  void RewardopenSoundPlay();
  void RewardclaimSoundPlay();
  /// Starts the looping music; it keeps playing (muted or not) for the rest of the run.
  void BGMSoundPlay();

 private:
  void Play(const std::string& clip, float volume = 1.f);
};

}  // namespace game
