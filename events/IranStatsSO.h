#pragma once

#include "core/SerializedBaseData.h"

// A page of national statistics.
class IranStatsSO : public SerializedBaseData {
  TOLVARIS_ASSET(IranStatsSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
