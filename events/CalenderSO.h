/*
 * Declares a reflected asset type that adds no fields to its base.
 */
#pragma once

#include "core/SerializedBaseData.h"

// The calendar between turns.
class CalenderSO : public SerializedBaseData {
  TOLVARIS_ASSET(CalenderSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
