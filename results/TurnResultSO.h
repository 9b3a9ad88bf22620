#pragma once

#include "core/SerializedBaseData.h"

// The result of a turn.
class TurnResultSO : public SerializedBaseData {
  TOLVARIS_ASSET(TurnResultSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
