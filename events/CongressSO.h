#pragma once

#include "core/SerializedBaseData.h"

// A congress vote.
class CongressSO : public SerializedBaseData {
  TOLVARIS_ASSET(CongressSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
