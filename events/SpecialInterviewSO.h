#pragma once

#include "core/SerializedBaseData.h"

// A special press interview.
class SpecialInterviewSO : public SerializedBaseData {
  TOLVARIS_ASSET(SpecialInterviewSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
