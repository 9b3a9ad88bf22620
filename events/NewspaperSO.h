#pragma once

#include "core/SerializedBaseData.h"

// A newspaper.
class NewspaperSO : public SerializedBaseData {
  TOLVARIS_ASSET(NewspaperSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};

// The financial newspaper of a mission.
class NewspaperFinancialSO : public SerializedBaseData {
  TOLVARIS_ASSET(NewspaperFinancialSO)
 public:
  template <class B>
  static void Reflect(B& b) {
    SerializedBaseData::Reflect(b);
  }
};
