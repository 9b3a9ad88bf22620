#pragma once

#include "core/SerializedBaseData.h"

// A United Nations resolution vote.
class UnitedNationsSO : public SerializedBaseData {
  TOLVARIS_ASSET(UnitedNationsSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
