#pragma once

#include "audio/AudioBankSO.h"
#include "audio/IAudioController.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// The one entry for the game's sound: music, effects and voice lines on three sources, each in
// its own mixer group. Levels change only through the groups, by one-second fades; while a voice
// line plays the music can be lowered to a third of the mission music level.
//
// Every operation runs on the main loop, from updates, routines or channel raises. The fades are
// routines of this component, so they stop (leaving the levels where they were) when it is
// disabled.
class AudioController : public engine::Component, public IAudioController {
  TOLVARIS_COMPONENT(AudioController)
 public:
  static constexpr float kFadeDuration = 1.0f;

  engine::Ref<engine::AudioSource> FXPlayer;
  engine::Ref<engine::AudioSource> MusicPlayer;
  engine::Ref<engine::AudioSource> VocalPlayer;
  // Routine handles are set when a routine starts and never cleared.
  engine::RoutineHandle VocalBackMusicVolumeModifier;
  // The engine's mixer, with the groups "FX", "Music" and "Vocal" (set up at Awake).
  engine::AudioMixer* Mixer = nullptr;
  engine::RoutineHandle MusicMixerFadeCoroutine;
  engine::RoutineHandle FXMixerFadeCoroutine;
  engine::RoutineHandle VocalMixerFadeCoroutine;
  const AudioBankSO* AudioBank = nullptr;

  template <class B>
  static void Reflect(B& b) {
    engine::Component::Reflect(b);
    b.Field("FXPlayer", &AudioController::FXPlayer);
    b.Field("MusicPlayer", &AudioController::MusicPlayer);
    b.Field("VocalPlayer", &AudioController::VocalPlayer);
    b.Field("AudioBank", &AudioController::AudioBank);
  }

  // Sets up the mixer groups and routes each source that names no group to its own.
  void Awake() override;

  // Playback.
  void PlayMusic(const engine::AudioClip* MusicToPlay, bool FadeIn, float Volume,
                 bool bLoop) override;
  void StopMusic(bool FadeOut) override;
  bool MusicIsPlaying() const override;
  void PlayFX(const engine::AudioClip* FxToPlay, bool FadeIn) override;
  void PlayFXOnShot(const engine::AudioClip* FxToPlay) override;
  void StopFX(bool FadeOut) override;
  void PlayVocal(const engine::AudioClip* VocalToPlay, bool FadeIn,
                 bool DecreaseBackMusic) override;
  void StopVocal(bool FadeOut) override;
  // True once any voice fade has started (the handle stays set), or while the voice plays.
  bool VocalIsPlaying() const override;

  // Group fades; each stops the group's running fade first.
  void FadeInMusicMixer(float TargetVolume);
  void FadeInMusicMixerFromCurrentVolume(float TargetVolume);
  void FadeOutMusicMixer() override;
  void FadeOutMusicMixer(float Target, bool StopAudioAtEnd);
  void FadeInFXMixer();
  void FadeOutFXMixer();
  void FadeInVocalMixer();
  void FadeOutVocalMixer();
  void StopMusicFadeCroutine();

  // Music shortcuts: PlayMusic(clip, true, volume, bLoop) with the bank's clip and volume.
  void PlayMusicMissionLoop(bool bLoop) override;
  void PlayMusicLastMissionLoop(bool bLoop) override;
  void PlayMusicFastMissionLoop(bool bLoop) override;
  void PlayMusicAgentGroupPage(bool bLoop);
  void PlayMusicFinalResultLoop(bool bLoop);
  void PlayMusicConsultantLoop(bool bLoop) override;
  void PlayMusicNarrativeBoxLoop(bool bLoop) override;
  void PlayMusicNoblemanLoop(bool bLoop);

  const AudioBankSO* GetAudioBank() const override { return AudioBank; }
  float GetFXVolume() const override;
  void SetFXVolume(float volume) override;

 private:
  engine::Routine ResetBackMusicVolumeAfterVocalPlayed(float VocalTime);
  engine::AudioMixer& GetMixer();
  // Stops `running` and starts `fade` in its place; the handle keeps its old value if the fade
  // cannot start (this component is not running).
  void RestartFade(engine::RoutineHandle& running, engine::Routine fade);
  // The bank's mission music level (1 without a bank).
  float MissionVolume() const;
  const AudioBankSO* Bank(const char* operation) const;
  engine::AudioSource* Player(const engine::Ref<engine::AudioSource>& player,
                              const char* name) const;
};
