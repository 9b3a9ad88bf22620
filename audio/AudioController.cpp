/*
 * Plays music, effects and voice lines on three sources and moves the level of the mixer group
 * behind each. PlayMusic, PlayFX and PlayVocal set the source's clip, then either start it at once
 * or leave that to a fade routine. Group fades go through RestartFade with one handle per group,
 * so a new fade replaces the one before it. A voice line can also start a routine that lowers the
 * music and later raises it, through the same music handle as the other music fades. The mixer is
 * fetched on first use and kept in Mixer.
 */
#include "audio/AudioController.h"

#include <algorithm>

#include "audio/FadeMixerGroup.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
constexpr const char* kFXGroup = "FX";
constexpr const char* kMusicGroup = "Music";
constexpr const char* kVocalGroup = "Vocal";
constexpr const char* kFXVolume = "FXVolume";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kVocalVolume = "VocalVolume";
// What StopVocal without a fade leaves on the voice group: +1 dB, not 0.
constexpr float kVocalStoppedDecibels = 1.0f;
}  // namespace

void AudioController::Awake() {
  GetMixer();
  const std::pair<engine::Ref<engine::AudioSource>*, const char*> routes[] = {
      {&FXPlayer, kFXGroup}, {&MusicPlayer, kMusicGroup}, {&VocalPlayer, kVocalGroup}};
  // An unset source is skipped without a warning, and one that already names a group keeps it. The
  // fades write the levels of these three groups only, whatever group a source names.
  for (const auto& [player, group] : routes)
    if (engine::AudioSource* source = player->Get(); source && source->OutputGroup.empty())
      source->OutputGroup = group;
}

// Does its setup once, for whichever caller comes first, so a fade asked for before Awake still
// finds its group's parameter.
engine::AudioMixer& AudioController::GetMixer() {
  if (Mixer == nullptr) {
    Mixer = &GetEngine().Service<engine::AudioSystem>().Mixer();
    // Groups that exist already (from the scene before a reload) keep their levels.
    Mixer->AddGroup(kFXGroup, kFXVolume);
    Mixer->AddGroup(kMusicGroup, kMusicVolume);
    Mixer->AddGroup(kVocalGroup, kVocalVolume);
  }
  return *Mixer;
}

// The name serves only the warning. MusicIsPlaying, VocalIsPlaying and the FX volume accessors
// call Get() themselves, so asking them without a source logs nothing.
engine::AudioSource* AudioController::Player(const engine::Ref<engine::AudioSource>& player,
                                             const char* name) const {
  engine::AudioSource* source = player.Get();
  if (source == nullptr) engine::Log::Warning(std::string("AudioController: no ") + name);
  return source;
}

const AudioBankSO* AudioController::Bank(const char* operation) const {
  if (AudioBank == nullptr)
    engine::Log::Warning(std::string("AudioController: ") + operation + " needs an AudioBank");
  return AudioBank;
}

float AudioController::MissionVolume() const {
  return AudioBank != nullptr ? AudioBank->Music_Mission_Volume : 1.0f;
}

void AudioController::RestartFade(engine::RoutineHandle& running, engine::Routine fade) {
  // The old fade has to go first: two ramps on one group would both write its level in each frame.
  if (running) StopRoutine(running);
  engine::RoutineHandle started = StartRoutine(std::move(fade));
  if (started) running = started;
}

// ---------------------------------------------------------------------------------------------
// Playback

void AudioController::PlayMusic(const engine::AudioClip* MusicToPlay, bool FadeIn, float Volume,
                                bool bLoop) {
  engine::AudioSource* music = Player(MusicPlayer, "MusicPlayer");
  if (music == nullptr) return;
  music->Clip = MusicToPlay;
  music->Loop = bLoop;
  // With a fade, Play is left to the routine, which first drops the group to its minimum, so the
  // new clip does not start at the old level.
  if (FadeIn)
    FadeInMusicMixer(Volume);
  else
    music->Play();  // at the group's present level
}

void AudioController::StopMusic(bool FadeOut) {
  // The fade routine stops the source itself, but only after its ramp has ended; the other branch
  // stops it now and leaves the group's level alone.
  if (FadeOut) {
    FadeOutMusicMixer();
  } else if (engine::AudioSource* music = Player(MusicPlayer, "MusicPlayer")) {
    music->Stop();
  }
}

bool AudioController::MusicIsPlaying() const {
  const engine::AudioSource* music = MusicPlayer.Get();
  return music != nullptr && music->IsPlaying();
}

void AudioController::PlayFX(const engine::AudioClip* FxToPlay, bool FadeIn) {
  engine::AudioSource* fx = Player(FXPlayer, "FXPlayer");
  if (fx == nullptr) return;
  fx->Clip = FxToPlay;
  if (FadeIn)
    FadeInFXMixer();
  else
    fx->Play();
}

void AudioController::PlayFXOnShot(const engine::AudioClip* FxToPlay) {
  // Clip stays as it was and no fade is started, so the effect sounds at the level the FX group
  // has at that moment.
  if (engine::AudioSource* fx = Player(FXPlayer, "FXPlayer")) fx->PlayOneShot(FxToPlay);
}

void AudioController::StopFX(bool FadeOut) {
  if (FadeOut) {
    FadeOutFXMixer();
  } else if (engine::AudioSource* fx = Player(FXPlayer, "FXPlayer")) {
    fx->Stop();
  }
}

void AudioController::PlayVocal(const engine::AudioClip* VocalToPlay, bool FadeIn,
                                bool DecreaseBackMusic) {
  engine::AudioSource* vocal = Player(VocalPlayer, "VocalPlayer");
  if (vocal == nullptr) return;
  vocal->Clip = VocalToPlay;
  if (FadeIn)
    FadeInVocalMixer();
  else
    vocal->Play();
  // Leaving here does not cancel a lowering begun by an earlier line: that routine still raises
  // the music at its own time.
  if (!DecreaseBackMusic) return;
  // Overlapping lines: the newest one's routine starts from the present level, so the music
  // stays low until the last line has ended.
  RestartFade(VocalBackMusicVolumeModifier,
              ResetBackMusicVolumeAfterVocalPlayed(VocalToPlay ? VocalToPlay->Length : 0.0f));
}

void AudioController::StopVocal(bool FadeOut) {
  if (FadeOut) {
    FadeOutVocalMixer();
    return;
  }
  if (engine::AudioSource* vocal = Player(VocalPlayer, "VocalPlayer")) vocal->Stop();
  // A fade still running would overwrite the level set below at its next step, so it is stopped
  // before the write.
  if (VocalMixerFadeCoroutine) StopRoutine(VocalMixerFadeCoroutine);
  GetMixer().SetFloat(kVocalVolume, kVocalStoppedDecibels);
}

bool AudioController::VocalIsPlaying() const {
  if (VocalMixerFadeCoroutine) return true;
  const engine::AudioSource* vocal = VocalPlayer.Get();
  return vocal != nullptr && vocal->IsPlaying();
}

// Lowers the music, waits out the line, then raises it. With a mission level of 0.6 the music
// heads for 0.2. Both moves are held in MusicMixerFadeCoroutine, so replacing this routine during
// its wait cancels the raise but not a lowering under way.
engine::Routine AudioController::ResetBackMusicVolumeAfterVocalPlayed(float VocalTime) {
  FadeOutMusicMixer(MissionVolume() / 3.0f, false);
  // Counted from the start of the lowering, which is the start of the line.
  co_await engine::WaitForSeconds{VocalTime};
  // A line shorter than the fade cuts the lowering off. Going from 0.6 to 0.2, a 0.4 s line gets
  // down to about 0.44, and the raise then takes a full second from there. The end level is the
  // mission level, not the one the music had before the line.
  FadeInMusicMixerFromCurrentVolume(MissionVolume());
}

// ---------------------------------------------------------------------------------------------
// Group fades

void AudioController::FadeInMusicMixer(float TargetVolume) {
  // The routine sets the group to 0.0001 (-80 dB), starts the source, then ramps the gain. With a
  // target of 0.5 the gain is about 0.25 (-12 dB) after half a second.
  RestartFade(
      MusicMixerFadeCoroutine,
      FadeMixerGroup::StartFadeIn(GetEngine().GetTime(), GetMixer(), kMusicVolume, kFadeDuration,
                                  FadeMixerGroup::kMinimumVolume, TargetVolume, MusicPlayer));
}

// Unlike FadeInMusicMixer, this neither drops the level first nor calls Play, so music that is
// already playing carries on without a gap or a restart.
void AudioController::FadeInMusicMixerFromCurrentVolume(float TargetVolume) {
  RestartFade(MusicMixerFadeCoroutine,
              FadeMixerGroup::StartFade(GetEngine().GetTime(), GetMixer(), kMusicVolume,
                                        kFadeDuration, TargetVolume));
}

void AudioController::FadeOutMusicMixer() {
  RestartFade(MusicMixerFadeCoroutine,
              FadeMixerGroup::StartFadeOut(GetEngine().GetTime(), GetMixer(), kMusicVolume,
                                           kFadeDuration, 0.0f, MusicPlayer));
}

// An empty reference tells StartFadeOut to end after its ramp, which leaves the source playing and
// the level at Target. The version without arguments passes MusicPlayer, so the source stops and
// the group goes silent.
void AudioController::FadeOutMusicMixer(float Target, bool StopAudioAtEnd) {
  RestartFade(MusicMixerFadeCoroutine,
              FadeMixerGroup::StartFadeOut(
                  GetEngine().GetTime(), GetMixer(), kMusicVolume, kFadeDuration, Target,
                  StopAudioAtEnd ? MusicPlayer : engine::Ref<engine::AudioSource>()));
}

void AudioController::FadeInFXMixer() {
  RestartFade(FXMixerFadeCoroutine, FadeMixerGroup::StartFadeIn(
                                        GetEngine().GetTime(), GetMixer(), kFXVolume, kFadeDuration,
                                        FadeMixerGroup::kMinimumVolume, 1.0f, FXPlayer));
}

void AudioController::FadeOutFXMixer() {
  RestartFade(FXMixerFadeCoroutine,
              FadeMixerGroup::StartFadeOut(GetEngine().GetTime(), GetMixer(), kFXVolume,
                                           kFadeDuration, 0.0f, FXPlayer));
}

void AudioController::FadeInVocalMixer() {
  RestartFade(
      VocalMixerFadeCoroutine,
      FadeMixerGroup::StartFadeIn(GetEngine().GetTime(), GetMixer(), kVocalVolume, kFadeDuration,
                                  FadeMixerGroup::kMinimumVolume, 1.0f, VocalPlayer));
}

void AudioController::FadeOutVocalMixer() {
  RestartFade(VocalMixerFadeCoroutine,
              FadeMixerGroup::StartFadeOut(GetEngine().GetTime(), GetMixer(), kVocalVolume,
                                           kFadeDuration, 0.0f, VocalPlayer));
}

void AudioController::StopMusicFadeCroutine() {
  if (MusicMixerFadeCoroutine) StopRoutine(MusicMixerFadeCoroutine);
}

// ---------------------------------------------------------------------------------------------
// Music shortcuts

#define TOLVARIS_MUSIC_SHORTCUT(Operation, ClipField, VolumeField) \
  void AudioController::Operation(bool bLoop) {                    \
    if (const AudioBankSO* bank = Bank(#Operation))                \
      PlayMusic(bank->ClipField, true, bank->VolumeField, bLoop);  \
  }

// Each shortcut fades in. Without a bank it only logs its own name, and the present music goes on.
// The first five share the mission level, the consultant has its own, and the last two share the
// narrative box level.
TOLVARIS_MUSIC_SHORTCUT(PlayMusicMissionLoop, Music_Mission_Loop, Music_Mission_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicLastMissionLoop, Music_LastLevel_Loop, Music_Mission_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicFastMissionLoop, Music_FastLevel_Loop, Music_Mission_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicAgentGroupPage, Music_Suspension_Loop, Music_Mission_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicFinalResultLoop, Music_FinalResult_Back, Music_Mission_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicConsultantLoop, Consultant_Music_Loop, Music_Consultant_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicNarrativeBoxLoop, Music_NarrativeBox_Back,
                        Music_NarrativeBox_Volume)
TOLVARIS_MUSIC_SHORTCUT(PlayMusicNoblemanLoop, Music_Nobleman_Back, Music_NarrativeBox_Volume)

#undef TOLVARIS_MUSIC_SHORTCUT

float AudioController::GetFXVolume() const {
  engine::AudioSource* fx = FXPlayer.Get();
  return fx ? fx->Volume : 1.0f;
}

void AudioController::SetFXVolume(float volume) {
  // Values outside the range are pinned, so 1.5 becomes 1 and -0.2 becomes 0. Without an effect
  // player the value is dropped, and GetFXVolume goes on returning 1.
  if (engine::AudioSource* fx = FXPlayer.Get()) fx->Volume = std::clamp(volume, 0.0f, 1.0f);
}
