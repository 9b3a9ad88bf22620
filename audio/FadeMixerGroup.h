#pragma once

#include <string>

#include "engine/Audio.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Time.h"

// Fades of an exposed mixer level. The gain moves in a straight line over `duration` seconds of
// scaled frame time, one step a frame, and is written in decibels; gains are clamped to 0.0001
// (-80 dB) to 1 (0 dB). Each function returns a routine for the caller to start on its own
// component, so the fade stops with that component.
//
// Every fade takes the running engine's frame time first: the routine reads the frame's delta
// from it at each step, as there is no clock of the whole process to ask.
class FadeMixerGroup {
 public:
  static constexpr float kMinimumVolume = 0.0001f;

  // Sets the level to `startVolume` and moves it to `targetVolume`; AudioToPlay, if given, is
  // started as the fade starts.
  static engine::Routine StartFadeIn(const engine::Time& frameTime, engine::AudioMixer& audioMixer,
                                     std::string exposedParam, float duration, float startVolume,
                                     float targetVolume,
                                     engine::Ref<engine::AudioSource> AudioToPlay);
  // Moves the level from where it is to `targetVolume`. AudioToStop, if given, is stopped at the
  // end and the level becomes silence; without it the level stays at the target.
  static engine::Routine StartFadeOut(const engine::Time& frameTime, engine::AudioMixer& audioMixer,
                                      std::string exposedParam, float duration, float targetVolume,
                                      engine::Ref<engine::AudioSource> AudioToStop);
  // Moves the level from where it is to `targetVolume`, starting and stopping nothing.
  static engine::Routine StartFade(const engine::Time& frameTime, engine::AudioMixer& audioMixer,
                                   std::string exposedParam, float duration, float targetVolume);

  // The level of an exposed parameter as a linear gain (1 when nothing exposes it).
  static float CurrentVolume(const engine::AudioMixer& audioMixer, const std::string& exposedParam);
};
