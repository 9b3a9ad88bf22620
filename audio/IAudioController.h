#pragma once

namespace engine {
class AudioClip;
}
class AudioBankSO;

// What scenes ask of the audio controller: music, effects, voice and their fades.
class IAudioController {
 public:
  virtual ~IAudioController() = default;
  virtual void PlayMusic(const engine::AudioClip* MusicToPlay, bool FadeIn, float Volume,
                         bool bLoop) = 0;
  virtual bool MusicIsPlaying() const = 0;
  virtual void FadeOutMusicMixer() = 0;
  virtual void PlayFX(const engine::AudioClip* FxToPlay, bool FadeIn) = 0;
  virtual void PlayVocal(const engine::AudioClip* VocalToPlay, bool FadeIn,
                         bool DecreaseBackMusic) = 0;
  virtual bool VocalIsPlaying() const = 0;
  virtual void StopVocal(bool FadeOut) = 0;
  virtual void PlayMusicMissionLoop(bool bLoop) = 0;
  virtual void PlayMusicLastMissionLoop(bool bLoop) = 0;
  virtual void PlayMusicFastMissionLoop(bool bLoop) = 0;
  virtual void PlayMusicNarrativeBoxLoop(bool bLoop) = 0;
  virtual void PlayMusicConsultantLoop(bool bLoop) = 0;
  virtual void StopMusic(bool FadeOut) = 0;
  // An effect on top of whatever the effect player plays.
  virtual void PlayFXOnShot(const engine::AudioClip* FxToPlay) = 0;
  virtual void StopFX(bool FadeOut) = 0;
  // The effect player's own level (0..1), apart from its mixer group.
  virtual float GetFXVolume() const = 0;
  virtual void SetFXVolume(float volume) = 0;
  // The clips scenes play by name; none when no bank is set.
  virtual const AudioBankSO* GetAudioBank() const = 0;
};
