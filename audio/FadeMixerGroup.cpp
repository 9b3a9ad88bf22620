#include "audio/FadeMixerGroup.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

float ClampVolume(float volume) {
  return std::clamp(volume, FadeMixerGroup::kMinimumVolume, 1.0f);
}

// The shared loop: from gain `from` to gain `to` over `duration`. Time is summed in double so
// that sixty frames of 1/60 s reach the end exactly at the sixtieth step.
engine::Routine Ramp(const engine::Time& frameTime, engine::AudioMixer& audioMixer,
                     std::string exposedParam, float duration, float from, float to) {
  if (duration <= 0.0f) audioMixer.SetFloat(exposedParam, engine::GainToDecibels(to));
  double elapsed = 0.0;
  while (elapsed < duration) {
    elapsed += frameTime.DeltaTime;
    const auto progress = static_cast<float>(std::min(elapsed / duration, 1.0));
    // The last step writes the target itself: from + (to - from) can miss it by a rounding.
    const float gain = progress >= 1.0f ? to : from + progress * (to - from);
    audioMixer.SetFloat(exposedParam, engine::GainToDecibels(gain));
    co_await engine::WaitFrames{1};
  }
}

void WarnIfNotExposed(const engine::AudioMixer& audioMixer, const std::string& exposedParam) {
  float ignored = 0.0f;
  if (!audioMixer.GetFloat(exposedParam, ignored))
    engine::Log::Warning("FadeMixerGroup: the mixer exposes no parameter '" + exposedParam + "'");
}

}  // namespace

float FadeMixerGroup::CurrentVolume(const engine::AudioMixer& audioMixer,
                                    const std::string& exposedParam) {
  float decibels = 0.0f;
  audioMixer.GetFloat(exposedParam, decibels);
  return engine::DecibelsToGain(decibels);
}

engine::Routine FadeMixerGroup::StartFadeIn(const engine::Time& frameTime,
                                            engine::AudioMixer& audioMixer,
                                            std::string exposedParam, float duration,
                                            float startVolume, float targetVolume,
                                            engine::Ref<engine::AudioSource> AudioToPlay) {
  WarnIfNotExposed(audioMixer, exposedParam);
  audioMixer.SetFloat(exposedParam, engine::GainToDecibels(startVolume));
  // Read back, so the ramp starts from the level as the mixer keeps it.
  const float from = CurrentVolume(audioMixer, exposedParam);
  const float to = ClampVolume(targetVolume);
  if (engine::AudioSource* source = AudioToPlay.Get()) source->Play();
  co_await Ramp(frameTime, audioMixer, exposedParam, duration, from, to);
}

engine::Routine FadeMixerGroup::StartFadeOut(const engine::Time& frameTime,
                                             engine::AudioMixer& audioMixer,
                                             std::string exposedParam, float duration,
                                             float targetVolume,
                                             engine::Ref<engine::AudioSource> AudioToStop) {
  WarnIfNotExposed(audioMixer, exposedParam);
  const bool stopAtEnd = static_cast<bool>(AudioToStop);
  const float from = CurrentVolume(audioMixer, exposedParam);
  co_await Ramp(frameTime, audioMixer, exposedParam, duration, from, ClampVolume(targetVolume));
  if (!stopAtEnd) co_return;
  // A stopped source leaves its group silent until the next fade in.
  if (engine::AudioSource* source = AudioToStop.Get()) source->Stop();
  audioMixer.SetFloat(exposedParam, engine::GainToDecibels(0.0f));
}

engine::Routine FadeMixerGroup::StartFade(const engine::Time& frameTime,
                                          engine::AudioMixer& audioMixer, std::string exposedParam,
                                          float duration, float targetVolume) {
  return StartFadeOut(frameTime, audioMixer, std::move(exposedParam), duration, targetVolume,
                      nullptr);
}
