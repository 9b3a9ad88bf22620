#pragma once

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"

// A narrative box: a host speaking typed lines.
class NarrativeBoxSO : public SerializedBaseData {
  TOLVARIS_ASSET(NarrativeBoxSO)
 public:
  // Music played when the box is entered, not looping, at this linear volume.
  const engine::AudioClip* OnNarrativeLoadMusic = nullptr;
  float OnNarrativeLoadMusicVolume = 1.0f;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("OnNarrativeLoadMusic", &NarrativeBoxSO::OnNarrativeLoadMusic);
    b.Field("OnNarrativeLoadMusicVolume", &NarrativeBoxSO::OnNarrativeLoadMusicVolume);
  }
};
