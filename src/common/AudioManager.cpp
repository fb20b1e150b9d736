/*
 * Turns each named sound call into a request to the engine's audio. Effects go through Play, which
 * passes on the clip name and a volume, full unless given; the music has its own engine call.
 * Sounds picked by number are checked against their array first, so a bad number is silent.
 */
#include "common/AudioManager.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

namespace game {

void AudioManager::Play(const std::string& clip, float volume) {
  engine().GetAudio().PlayEffect(clip, volume);
}

void AudioManager::ScrollSoundPlay() {
  Play(scrollSound);
}
void AudioManager::PopSoundPlay() {
  Play(popSound);
}
void AudioManager::BubbleSoundPlay() {
  Play(bubbleSound);
}
void AudioManager::ShootSoundPlay() {
  Play(shootSound);
}
void AudioManager::SpecialBubbleSoundPlay(int num) {
  // Size is cast to int to keep the comparison signed; num is the array position, so 3 plays the
  // last of the four clips.
  if (num >= 0 && num < static_cast<int>(specialBubbleSound.size())) Play(specialBubbleSound[num]);
}
void AudioManager::StarSoundPlay(int num) {
  if (num >= 0 && num < static_cast<int>(starSound.size())) Play(starSound[num]);
}
void AudioManager::BubbleRotateSoundPlay() {
  Play(bubbleRotateSound);
}
void AudioManager::ChainSoundPlay() {
  Play(chainSound);
}
void AudioManager::IceSoundPlay() {
  Play(iceSound);
}
void AudioManager::CloudSoundPlay() {
  Play(cloudSound);
}
void AudioManager::GlueSoundPlay() {
  Play(glueSound);
}
void AudioManager::BlackHoleSoundPlay() {
  Play(blackHoleSound);
}
void AudioManager::BS3_SoundPlay(int index) {
  // One check covers both arrays because clip and volume share the index and both have seven
  // entries; lengthen them together.
  if (index >= 0 && index < static_cast<int>(bubbleShooter3_SFX.size()))
    Play(bubbleShooter3_SFX[index], bubble3Volume[index]);
}
void AudioManager::ErrorSoundPlay() {
  Play(errorSound);
}
void AudioManager::OutshotSoundPlay() {
  Play(outshotSound);
}
void AudioManager::FailSoundPlay() {
  Play(failSound);
}
void AudioManager::CleerLogoSoundPlay() {
  Play(cleerLogoSound);
}
void AudioManager::CleerFireSoundPlay() {
  Play(cleerFireSound);
}
void AudioManager::ClickSoundPlay() {
  Play(clickSound);
}
void AudioManager::GetSoundPlay() {
  Play(getSound);
}
void AudioManager::RewardopenSoundPlay() {
  Play(rewardopenSound);
}
void AudioManager::RewardclaimSoundPlay() {
  Play(rewardclaimSound);
}
void AudioManager::BGMSoundPlay() {
  // Bypasses Play, so the music is not an effect and takes no volume here.
  engine().GetAudio().PlayMusic(bgmSound);
}

}  // namespace game
