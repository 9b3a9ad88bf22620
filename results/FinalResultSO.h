#pragma once

#include "core/SerializedBaseData.h"

// The final result of the game.
class FinalResultSO : public SerializedBaseData {
  TOLVARIS_ASSET(FinalResultSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
