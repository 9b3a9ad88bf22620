#pragma once

#include "core/SerializedBaseData.h"

// A situation box: a short framed message between scenes.
class SituationBoxSO : public SerializedBaseData {
  TOLVARIS_ASSET(SituationBoxSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
