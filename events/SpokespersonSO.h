#pragma once

#include "core/SerializedBaseData.h"

// The government spokesperson's questions.
class SpokespersonSO : public SerializedBaseData {
  TOLVARIS_ASSET(SpokespersonSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
