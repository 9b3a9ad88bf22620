#pragma once

#include <string>

#include "core/SerializedBaseData.h"
#include "engine/AudioClip.h"

// A situation box: one typed message with an optional picture and voice.
class SituationBoxSO : public SerializedBaseData {
  TOLVARIS_ASSET(SituationBoxSO)
 public:
  std::string Description;
  // A sprite name of the baked atlases; empty for none.
  std::string Icon;
  const engine::AudioClip* DescriptionVoice = nullptr;
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
    b.Field("Description", &SituationBoxSO::Description);
    b.Field("Icon", &SituationBoxSO::Icon);
    b.Field("DescriptionVoice", &SituationBoxSO::DescriptionVoice);
  }
};
