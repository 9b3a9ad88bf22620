/*
 * Finds the scene's audio controller anew on each call, follows it to a clip in its bank, and
 * plays that clip on the effect player.
 */
#include "audio/BankSounds.h"

#include "core/GameInstance.h"

IAudioController* SceneAudio() {
  return GameInstance::Locate<IAudioController>();
}

const engine::AudioClip* BankClip(BankClipField clip) {
  IAudioController* audio = SceneAudio();
  const AudioBankSO* bank = audio ? audio->GetAudioBank() : nullptr;
  return bank ? bank->*clip : nullptr;
}

void PlayBankFX(BankClipField clip, bool FadeIn) {
  // A clip was found, so SceneAudio() has just returned a controller and is used without a second
  // null check.
  if (const engine::AudioClip* sound = BankClip(clip)) SceneAudio()->PlayFX(sound, FadeIn);
}

void PlayBankFXOnce(BankClipField clip) {
  if (const engine::AudioClip* sound = BankClip(clip)) SceneAudio()->PlayFXOnShot(sound);
}
