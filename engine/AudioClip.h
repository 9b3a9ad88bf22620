#pragma once

#include <string>

#include "engine/Asset.h"

// A sound: a WAV file of the content pack and its length in seconds.
namespace engine {
class AudioClip : public Asset {
  TOLVARIS_ASSET(AudioClip)
 public:
  std::string File;
  float Length = 0.0f;
  template <class B>
  static void Reflect(B& b) {
    Asset::Reflect(b);
    b.Field("File", &AudioClip::File);
    b.Field("Length", &AudioClip::Length);
  }
};
}  // namespace engine
