#pragma once

#include "core/SerializedBaseData.h"

// The choice of party and look.
class CharacterSelectionSO : public SerializedBaseData {
  TOLVARIS_ASSET(CharacterSelectionSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
